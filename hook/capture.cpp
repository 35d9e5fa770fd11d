#include "hook/capture.h"

bool ISDIGITKEY(uint32_t virtualKey) {
    return (virtualKey >= 0x30 && virtualKey <= 0x39) || (virtualKey >= 0x60 && virtualKey <= 0x69);
}

bool ISDECIMALKEY(uint32_t virtualKey) {
    return virtualKey == kVkOemComma || virtualKey == kVkOemPeriod || virtualKey == kVkDecimal;
}

void ONDIGIT(HookState& state, uint8_t virtualKey) {
    AmountBuffer& amount = state.Amount;
    if (amount.WritePosition >= kSlotCount) return;  // no slot left: the key still reaches the application
    amount.Slots[amount.WritePosition] = virtualKey;
    ++amount.WritePosition;
    ++amount.KeyCount;
}

void ONDECIMAL(HookState& state) {
    AmountBuffer& amount = state.Amount;
    amount.SavedPosition = amount.WritePosition;
    amount.WritePosition = kFirstDecimalSlot;
    ++amount.KeyCount;
}

void ONBACKSPACE(HookState& state) {
    AmountBuffer& amount = state.Amount;
    if (amount.Slots[0] == kEmptySlot || amount.WritePosition == 0) {
        RESETCAPTURE(state);
        return;
    }
    --amount.WritePosition;
    // After two decimal keys have both been erased the count can run out
    // before the digits do; it must never wrap, as the typing presses that
    // many backspaces.
    if (amount.KeyCount > 0) --amount.KeyCount;
    const uint8_t position = amount.WritePosition;
    if (position < 15) {
        amount.Slots[position] = kEmptySlot;
    } else if (position == 15) {
        if (amount.SavedPosition != kNoPosition) {
            // This backspace erased the decimal key, not a 16th digit.
            amount.WritePosition = amount.SavedPosition;
            amount.SavedPosition = kNoPosition;
        } else {
            amount.Slots[15] = kEmptySlot;
        }
    } else {
        amount.Slots[position] = kZeroDigit;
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
    for (int i = 0; i < kIntegerSlotCount; ++i) amount.Slots[i] = kEmptySlot;
    for (std::size_t i = 0; i < kResultFieldSize; ++i) state.ConfirmText[kResultFieldOffset + i] = ' ';
}
