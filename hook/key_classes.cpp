#include "hook/key_classes.h"

bool ISDIGITKEY(uint32_t virtualKey) {
    return (virtualKey >= kVk0 && virtualKey <= kVk0 + 9) || IsKeypadDigitKey(virtualKey);
}

bool IsKeypadDigitKey(uint32_t virtualKey) { return virtualKey >= kVkNumpad0 && virtualKey <= kVkNumpad0 + 9; }

bool IsDecimalKey(uint32_t virtualKey) {
    return virtualKey == kVkOemComma || virtualKey == kVkOemPeriod || virtualKey == kVkDecimal;
}

bool IsNumberKey(uint32_t virtualKey) { return ISDIGITKEY(virtualKey) || IsDecimalKey(virtualKey); }

bool IsSilentKey(uint32_t virtualKey) {
    // Only these keys type characters; every other one (Ctrl, Alt, Escape,
    // Insert, Delete, the function, lock, media and input method keys, the
    // keypad's 5 without Num Lock...) types none, and a number before the
    // caret may go on. A character sent as a packet may be a digit.
    const bool typing = virtualKey == kVkBack || virtualKey == kVkTab || virtualKey == kVkReturn ||
                        virtualKey == kVkSpace || ISDIGITKEY(virtualKey) || (virtualKey >= 'A' && virtualKey <= 'Z') ||
                        (virtualKey >= kVkMultiply && virtualKey <= kVkDivide) ||
                        (virtualKey >= kVkOemSemicolon && virtualKey <= kVkAbntC2) ||
                        (virtualKey >= kVkOem4 && virtualKey <= kVkOem8) || virtualKey == kVkOemAx ||
                        virtualKey == kVkOem102;
    return !typing && !IsCaretMoveKey(virtualKey);
}

bool IsCaretMoveKey(uint32_t virtualKey) { return virtualKey >= kVkPageUp && virtualKey <= kVkDown; }

bool IsModifierKey(uint32_t virtualKey) {
    return virtualKey == kVkControl || virtualKey == kVkMenu ||
           (virtualKey >= kVkLeftControl && virtualKey <= kVkRightMenu) || virtualKey == kVkLeftWindows ||
           virtualKey == kVkRightWindows;
}

bool IsNumberCharacter(uint16_t character) {
    return (character >= '0' && character <= '9') || character == '.' || character == ',';
}
