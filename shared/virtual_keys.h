// The virtual-key codes the code names, as the system numbers them. One byte
// each: every code fits, and the block keeps the euro and decimal keys in a
// byte.
#pragma once

#include <cstdint>

inline constexpr uint8_t kVkBack = 0x08;
inline constexpr uint8_t kVkTab = 0x09;
inline constexpr uint8_t kVkReturn = 0x0D;
inline constexpr uint8_t kVkShift = 0x10;
inline constexpr uint8_t kVkControl = 0x11;
inline constexpr uint8_t kVkMenu = 0x12;  // Alt
inline constexpr uint8_t kVkCapital = 0x14;
inline constexpr uint8_t kVkSpace = 0x20;
inline constexpr uint8_t kVkPageUp = 0x21;  // then Page Down, End, Home and the arrows to kVkDown
inline constexpr uint8_t kVkEnd = 0x23;
inline constexpr uint8_t kVkHome = 0x24;
inline constexpr uint8_t kVkLeft = 0x25;
inline constexpr uint8_t kVkRight = 0x27;
inline constexpr uint8_t kVkDown = 0x28;
inline constexpr uint8_t kVkInsert = 0x2D;
inline constexpr uint8_t kVkDelete = 0x2E;
inline constexpr uint8_t kVk0 = 0x30;  // the main row's digits run on to 0x39
inline constexpr uint8_t kVkE = 0x45;
inline constexpr uint8_t kVkLeftWindows = 0x5B;
inline constexpr uint8_t kVkRightWindows = 0x5C;
inline constexpr uint8_t kVkNumpad0 = 0x60;   // the keypad's digits run on to 0x69
inline constexpr uint8_t kVkMultiply = 0x6A;  // the keypad's operators and decimal key run on to kVkDivide
inline constexpr uint8_t kVkDecimal = 0x6E;   // the keypad's decimal key
inline constexpr uint8_t kVkDivide = 0x6F;
inline constexpr uint8_t kVkF12 = 0x7B;
inline constexpr uint8_t kVkNumLock = 0x90;
inline constexpr uint8_t kVkLeftControl = 0xA2;   // then the right Ctrl, the left and the right Alt
inline constexpr uint8_t kVkRightMenu = 0xA5;     // the right Alt
inline constexpr uint8_t kVkOemSemicolon = 0xBA;  // VK_OEM_1
inline constexpr uint8_t kVkOemComma = 0xBC;
inline constexpr uint8_t kVkOemPeriod = 0xBE;
inline constexpr uint8_t kVkOem3 = 0xC0;      // the key left of 1 on a US keyboard
inline constexpr uint8_t kVkAbntC2 = 0xC2;    // the Brazilian keyboard's two keys follow kVkOem3
inline constexpr uint8_t kVkOem4 = 0xDB;      // the punctuation keys run on to kVkOem8
inline constexpr uint8_t kVkOemQuote = 0xDE;  // VK_OEM_7: the "²" key on a French keyboard
inline constexpr uint8_t kVkOem8 = 0xDF;
inline constexpr uint8_t kVkOemAx = 0xE1;
inline constexpr uint8_t kVkOem102 = 0xE2;  // the key beside the left Shift on European keyboards
inline constexpr uint8_t kVkPacket = 0xE7;  // a character sent without a key
// Unassigned: the hook's mark in the input before a question, never typed.
inline constexpr uint8_t kVkQueueMark = 0xE8;
