#include "hook/capture.h"

namespace {

constexpr uint8_t kMaxKeyCount = 0xFF;

bool SameSpot(const CaretSpot& a, const CaretSpot& b) { return a.Window == b.Window && a.X == b.X && a.Y == b.Y; }

// A new amount starts only where no number goes on before the caret, nor
// after it (a digit typed in front of a number joins it). Where the focused
// control can be read, the characters around the caret say so; elsewhere the
// reset that came before is all there is to go by.
bool MayStartHere(HookState& state, const HookPlatform& platform, uintptr_t focus) {
    uint16_t before = 0;
    uint16_t after = 0;
    switch (PeekAroundCaret(platform, focus, &before, &after)) {
        case TextPeek::Read:
            if (IsNumberCharacter(before) || IsNumberCharacter(after)) return false;
            RESETCAPTURE(state);  // the number the capture lost is not before the caret
            return true;
        case TextPeek::Unknown:
            return false;
        case TextPeek::Unreadable:
            break;
    }
    return state.Amount.Lost == 0;
}

}  // namespace

bool ISDIGITKEY(uint32_t virtualKey) {
    return (virtualKey >= 0x30 && virtualKey <= 0x39) || (virtualKey >= 0x60 && virtualKey <= 0x69);
}

bool IsDecimalKey(uint32_t virtualKey) {
    return virtualKey == kVkOemComma || virtualKey == kVkOemPeriod || virtualKey == kVkDecimal;
}

bool IsSilentKey(uint32_t virtualKey) {
    // The keys of one kind on one line.
    // clang-format off
    switch (virtualKey) {
        case 0x11: case 0x12: case 0x5B: case 0x5C: case 0xA2: case 0xA3: case 0xA4: case 0xA5:  // Ctrl, Alt, Windows
        case 0x13: case 0x1B: case 0x2C: case 0x2D: case 0x2E: case 0x5D: case 0x90: case 0x91:  // Pause, Esc, Print, Ins, Del, Apps, locks
        case 0xE5: case 0xE7:  // an input method's key, a character sent as a packet: it may be a digit
            return true;
        default:
            return virtualKey >= 0x70 && virtualKey <= 0x87;  // function keys
    }
    // clang-format on
}

bool IsCaretMoveKey(uint32_t virtualKey) { return virtualKey >= 0x21 && virtualKey <= 0x28; }

bool IsNumberCharacter(uint16_t character) {
    return (character >= '0' && character <= '9') || character == '.' || character == ',';
}

namespace {

constexpr char kNumberCharacters[] = "0123456789.,";

TypedKey MeaningOfCharacter(uint16_t character) {
    if (character >= '0' && character <= '9') return {KeyMeaning::Digit, static_cast<uint8_t>(character - '0')};
    if (character == '.' || character == ',') return {KeyMeaning::Decimal, 0};
    return {character == 0 ? KeyMeaning::Unknown : KeyMeaning::Other, 0};
}

// With AltGr the layout is asked which number character, if any, it types
// with this key, Ctrl+Alt and the Shift held now (some layouts have their
// digits there). Anything else it may type there, a dead key say, is not
// known.
TypedKey MeaningWithAltGr(const HookPlatform& platform, uint32_t virtualKey, uint8_t modifiers) {
    const int wanted = kControlHeld | kAltHeld | (modifiers & kShiftHeld);
    for (int i = 0; kNumberCharacters[i] != 0; ++i) {
        const int16_t scan = KeyScan(platform, kNumberCharacters[i]);
        if (scan != -1 && (scan & 0xFF) == static_cast<int>(virtualKey) && ((scan >> 8) & 7) == wanted)
            return MeaningOfCharacter(static_cast<uint8_t>(kNumberCharacters[i]));
    }
    return {KeyMeaning::Unknown, 0};
}

}  // namespace

TypedKey MeaningOfKey(const HookPlatform& platform, uint32_t virtualKey, uint8_t modifiers) {
    const bool control = (modifiers & kControlHeld) != 0;
    const bool alt = (modifiers & kAltHeld) != 0;
    // Windows gives AltGr as Ctrl+Alt, Wine as the right Alt alone.
    const bool altGr = (modifiers & kRightAltHeld) != 0 || (control && alt);
    // With Ctrl, Alt or a Windows key a keypad key types a code or nothing
    // the capture can follow.
    const bool chord = control || alt || (modifiers & kWindowsHeld) != 0;
    if (virtualKey >= 0x60 && virtualKey <= 0x69) {
        return chord ? TypedKey{KeyMeaning::Unknown, 0} : TypedKey{KeyMeaning::Digit, uint8_t(virtualKey - 0x60)};
    }
    if (virtualKey == kVkDecimal) return {chord ? KeyMeaning::Unknown : KeyMeaning::Decimal, 0};
    if (altGr && (modifiers & kWindowsHeld) == 0) return MeaningWithAltGr(platform, virtualKey, modifiers);
    if (chord) return {KeyMeaning::Unknown, 0};
    // Asked at every key: the layout in force may have changed without the
    // system saying so.
    return MeaningOfCharacter(KeyCharacter(platform, static_cast<uint8_t>(virtualKey),
                                           static_cast<uint8_t>(modifiers & (kShiftHeld | kCapsLockOn))));
}

void OnDigit(HookState& state, uint8_t virtualKey) {
    AmountBuffer& amount = state.Amount;
    if (amount.Lost) return;
    // 16 integer slots, and 2 cents slots after a decimal key: a digit beyond
    // them stays on screen in front of the amount, so the amount is lost.
    const bool integerPart = amount.SavedPosition == kNoPosition;
    if ((integerPart && amount.WritePosition >= kIntegerSlotCount) || amount.WritePosition >= kSlotCount ||
        amount.KeyCount == kMaxKeyCount) {
        LoseCapture(state);
        return;
    }
    amount.Slots[amount.WritePosition] = virtualKey;
    ++amount.WritePosition;
    ++amount.KeyCount;
}

void OnDecimal(HookState& state) {
    AmountBuffer& amount = state.Amount;
    if (amount.Lost) return;
    // A second decimal key in one amount makes no amount.
    if (amount.SavedPosition != kNoPosition || amount.KeyCount == kMaxKeyCount) {
        LoseCapture(state);
        return;
    }
    amount.SavedPosition = amount.WritePosition;
    amount.WritePosition = kFirstDecimalSlot;
    ++amount.KeyCount;
}

void OnBackspace(HookState& state) {
    AmountBuffer& amount = state.Amount;
    if (amount.Lost) return;
    // With nothing captured the backspace erases a character the capture
    // never saw, perhaps one of an earlier number.
    if (amount.KeyCount == 0) {
        LoseCapture(state);
        return;
    }
    --amount.KeyCount;
    if (amount.WritePosition > kFirstDecimalSlot) {
        --amount.WritePosition;
        amount.Slots[amount.WritePosition] = kZeroDigit;
    } else if (amount.WritePosition == kFirstDecimalSlot && amount.SavedPosition != kNoPosition) {
        // The decimal key was the last key: the next digit goes where it would have gone before it.
        amount.WritePosition = amount.SavedPosition;
        amount.SavedPosition = kNoPosition;
    } else {
        --amount.WritePosition;
        amount.Slots[amount.WritePosition] = kEmptySlot;
    }
}

void OnNumberKey(HookState& state, const HookPlatform& platform, KeyStroke& key) {
    const TypedKey typed = key.Typed;
    if (typed.Meaning == KeyMeaning::Other) {
        RESETCAPTURE(state);
        return;
    }
    if (typed.Meaning == KeyMeaning::Unknown ||
        (state.Amount.KeyCount == 0 && !MayStartHere(state, platform, FocusOf(key, platform)))) {
        LoseCapture(state);
        return;
    }
    if (typed.Meaning == KeyMeaning::Digit) {
        // The code of the main-row key of the digit typed, or the keypad key as it came.
        const uint32_t virtualKey = key.VirtualKey;
        OnDigit(state,
                static_cast<uint8_t>(virtualKey >= 0x60 && virtualKey <= 0x69 ? virtualKey : 0x30 + typed.Digit));
    } else {
        OnDecimal(state);
    }
}

void OnOtherKey(HookState& state, const KeyStroke& key) {
    // Keys that leave the characters before the caret as they are, and keys
    // pressed with Ctrl or Alt: a number there may go on, so nothing is
    // captured until a boundary. The final Ctrl of a typed result is one.
    // A key that moves the caret (or recalls a console's line) tells nothing
    // of the characters around it; where the control can be read they decide
    // at the next digit.
    const bool chord = (key.Modifiers & (kControlHeld | kAltHeld)) != 0;
    if (chord || IsSilentKey(key.VirtualKey) || IsCaretMoveKey(key.VirtualKey)) LoseCapture(state);
    else RESETCAPTURE(state);
}

void RESETCAPTURE(HookState& state) {
    AmountBuffer& amount = state.Amount;
    state.AmountAccumulator = 0;
    amount.Slots[16] = kZeroDigit;
    amount.Slots[17] = kZeroDigit;
    amount.WritePosition = 0;
    amount.KeyCount = 0;
    amount.SavedPosition = kNoPosition;
    amount.Lost = 0;
    for (int i = 0; i < kIntegerSlotCount; ++i) amount.Slots[i] = kEmptySlot;
    for (std::size_t i = 0; i < kResultFieldSize; ++i) state.ConfirmText[kResultFieldOffset + i] = ' ';
}

void LoseCapture(HookState& state) {
    RESETCAPTURE(state);
    state.Amount.Lost = 1;
}

bool CaptureInUse(const HookState& state) { return state.Amount.KeyCount > 0 || state.Amount.Lost != 0; }

void FollowCaret(HookState& state, const HookPlatform& platform, uintptr_t focus) {
    if (CaptureInUse(state)) {
        bool stayed = focus == state.CaptureFocus;
        if (stayed && state.MousePressed) {
            CaretSpot now{};
            stayed = state.CaretKnown && CaretPosition(platform, &now) && SameSpot(now, state.Caret);
        }
        if (!stayed) RESETCAPTURE(state);
    }
    state.CaptureFocus = focus;
    state.MousePressed = 0;
    state.CaretKnown = 0;
}

void NoteCaret(HookState& state, const HookPlatform& platform) {
    // After a press the caret is no longer the one the key left.
    if (!CaptureInUse(state) || state.MousePressed) return;
    state.CaretKnown = CaretPosition(platform, &state.Caret) ? 1 : 0;
}

void OnMouseMessage(HookState& state, uint32_t message) {
    // The messages of one button on one line.
    // clang-format off
    switch (message) {
        case 0x201: case 0x203:  // left button down, double click
        case 0x204: case 0x206:  // right
        case 0x207: case 0x209:  // middle
        case 0x20B: case 0x20D:  // X buttons
        case 0xA1: case 0xA3: case 0xA4: case 0xA6: case 0xA7: case 0xA9: case 0xAB: case 0xAD:  // the same outside the client area
            state.MousePressed = 1;
            state.SelectionPressed = 1;
            break;
        default:
            break;
    }
    // clang-format on
}
