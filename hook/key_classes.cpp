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

bool IsModifierKey(uint32_t virtualKey) {
    return virtualKey == kVkControl || virtualKey == kVkMenu ||
           (virtualKey >= kVkLeftControl && virtualKey <= kVkRightMenu) || virtualKey == kVkLeftWindows ||
           virtualKey == kVkRightWindows;
}

bool IsNumberCharacter(uint16_t character) {
    return (character >= '0' && character <= '9') || character == '.' || character == ',';
}
