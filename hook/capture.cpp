#include "hook/capture.h"

namespace {

constexpr uint8_t kMaxKeyCount = 0xFF;

bool SameSpot(const CaretSpot& a, const CaretSpot& b) { return a.Window == b.Window && a.X == b.X && a.Y == b.Y; }

// A new amount starts only where no number goes on before the caret. Where
// the focused control can be read, the character before the caret says so;
// elsewhere the reset that came before is all there is to go by.
bool MayStartHere(HookState& state, const HookPlatform& platform) {
    uint16_t before = 0;
    switch (PeekBeforeCaret(platform, &before)) {
        case TextPeek::Read:
            if (IsNumberCharacter(before)) return false;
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

bool IsNumberCharacter(uint16_t character) {
    return (character >= '0' && character <= '9') || character == '.' || character == ',';
}

namespace {

constexpr char kNumberCharacters[kNumberCharacterCount + 1] = "0123456789.,";

// The keys whose meaning needs no layout. False for a main-row key.
bool MeaningWithoutLayout(uint32_t virtualKey, uint8_t modifiers, TypedKey* typed) {
    // With Ctrl or Alt held a key types a control character, an AltGr
    // character or a code on the keypad: nothing the capture can follow.
    if ((modifiers & (kControlHeld | kAltHeld)) != 0) *typed = {KeyMeaning::Unknown, 0};
    else if (virtualKey >= 0x60 && virtualKey <= 0x69)
        *typed = {KeyMeaning::Digit, static_cast<uint8_t>(virtualKey - 0x60)};
    else if (virtualKey == kVkDecimal) *typed = {KeyMeaning::Decimal, 0};
    else return false;
    return true;
}

// A main-row key: the character it types with the Shift held now, from
// KeyScan's answers for kNumberCharacters.
TypedKey MeaningInLayout(const int16_t* scans, uint32_t virtualKey, uint8_t modifiers) {
    const uint8_t shift = modifiers & kShiftHeld;
    char typedNow = 0;
    bool needsShift = false;
    bool typesOneWithTheOtherShift = false;
    for (int i = 0; i < kNumberCharacterCount; ++i) {
        const int16_t scan = scans[i];
        if (scan == -1 || static_cast<uint8_t>(scan & 0xFF) != virtualKey) continue;
        const uint8_t needs = static_cast<uint8_t>((scan >> 8) & 7);
        if ((needs & (kControlHeld | kAltHeld)) != 0) continue;  // only with AltGr, not held now
        if (needs == shift) {
            typedNow = kNumberCharacters[i];
            needsShift = needs != 0;
        } else {
            typesOneWithTheOtherShift = true;
        }
    }
    // Caps Lock turns Shift over for the digits of the layouts that type
    // them with Shift, and leaves the others alone; which one a layout does
    // is not known here.
    if ((modifiers & kCapsLockOn) != 0 && (needsShift || (typedNow == 0 && typesOneWithTheOtherShift))) {
        return {KeyMeaning::Unknown, 0};
    }
    if (typedNow == 0) return {KeyMeaning::Other, 0};
    if (typedNow == '.' || typedNow == ',') return {KeyMeaning::Decimal, 0};
    return {KeyMeaning::Digit, static_cast<uint8_t>(typedNow - '0')};
}

// The main-row keys of a number, 0 to 9, comma and period; -1 for any other.
int MainRowNumberKey(uint32_t virtualKey) {
    if (virtualKey >= 0x30 && virtualKey <= 0x39) return static_cast<int>(virtualKey - 0x30);
    if (virtualKey == kVkOemComma) return 10;
    if (virtualKey == kVkOemPeriod) return 11;
    return -1;
}

uint32_t MainRowVirtualKey(int key) {
    return key < 10 ? 0x30u + static_cast<uint32_t>(key) : key == 10 ? kVkOemComma : kVkOemPeriod;
}

int ShiftAndCapsIndex(uint8_t modifiers) {
    return ((modifiers & kShiftHeld) != 0 ? 1 : 0) | ((modifiers & kCapsLockOn) != 0 ? 2 : 0);
}

// Asked again only when the thread's layout changes.
NumberCharacterScans& ScansOfLayout(NumberCharacterScans& scans, const HookPlatform& platform) {
    const uintptr_t layout = KeyboardLayout(platform);
    if (scans.Filled && scans.Layout == layout) return scans;
    for (int i = 0; i < kNumberCharacterCount; ++i) scans.Scan[i] = KeyScan(platform, kNumberCharacters[i]);
    static const uint8_t kModifiersOfIndex[4] = {0, kShiftHeld, kCapsLockOn, kShiftHeld | kCapsLockOn};
    for (int key = 0; key < kNumberCharacterCount; ++key) {
        for (int index = 0; index < 4; ++index) {
            const TypedKey typed = MeaningInLayout(scans.Scan, MainRowVirtualKey(key), kModifiersOfIndex[index]);
            scans.Meaning[key][index] = static_cast<uint8_t>(static_cast<uint8_t>(typed.Meaning) << 4 | typed.Digit);
        }
    }
    scans.Layout = layout;
    scans.Filled = 1;
    return scans;
}

TypedKey MeaningOfKeyIn(HookState& state, const HookPlatform& platform, uint32_t virtualKey, uint8_t modifiers) {
    TypedKey typed{};
    if (MeaningWithoutLayout(virtualKey, modifiers, &typed)) return typed;
    const NumberCharacterScans& scans = ScansOfLayout(state.Scans, platform);
    const int key = MainRowNumberKey(virtualKey);
    if (key < 0) return MeaningInLayout(scans.Scan, virtualKey, modifiers);
    const uint8_t packed = scans.Meaning[key][ShiftAndCapsIndex(modifiers)];
    return {static_cast<KeyMeaning>(packed >> 4), static_cast<uint8_t>(packed & 0xF)};
}

}  // namespace

TypedKey MeaningOfKey(const HookPlatform& platform, uint32_t virtualKey, uint8_t modifiers) {
    TypedKey typed{};
    if (MeaningWithoutLayout(virtualKey, modifiers, &typed)) return typed;
    int16_t scans[kNumberCharacterCount];
    for (int i = 0; i < kNumberCharacterCount; ++i) scans[i] = KeyScan(platform, kNumberCharacters[i]);
    return MeaningInLayout(scans, virtualKey, modifiers);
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

void OnNumberKey(HookState& state, const HookPlatform& platform, uint32_t virtualKey, uint8_t modifiers) {
    const TypedKey typed = MeaningOfKeyIn(state, platform, virtualKey, modifiers);
    if (typed.Meaning == KeyMeaning::Other) {
        RESETCAPTURE(state);
        return;
    }
    if (typed.Meaning == KeyMeaning::Unknown || (state.Amount.KeyCount == 0 && !MayStartHere(state, platform))) {
        LoseCapture(state);
        return;
    }
    if (typed.Meaning == KeyMeaning::Digit) {
        // The code of the main-row key of the digit typed, or the keypad key as it came.
        OnDigit(state,
                static_cast<uint8_t>(virtualKey >= 0x60 && virtualKey <= 0x69 ? virtualKey : 0x30 + typed.Digit));
    } else {
        OnDecimal(state);
    }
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

void FollowCaret(HookState& state, const HookPlatform& platform) {
    const uintptr_t focus = FocusWindow(platform);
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
