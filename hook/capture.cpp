#include "hook/capture.h"

#include "hook/key_classes.h"

namespace {

constexpr uint8_t kMaxKeyCount = 0xFF;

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
        case TextPeek::ReadFailed:
            return false;
        case TextPeek::NoEditControl:
            break;
    }
    return state.Amount.Lost == 0;
}

}  // namespace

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
        OnDigit(state, static_cast<uint8_t>(IsKeypadDigitKey(virtualKey) ? virtualKey : kZeroDigit + typed.Digit));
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
    amount.Slots[kTenthsSlot] = kZeroDigit;
    amount.Slots[kHundredthsSlot] = kZeroDigit;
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
