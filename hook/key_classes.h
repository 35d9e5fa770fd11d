// The classes of keys the hook tells apart by their virtual-key codes alone.
#pragma once

#include <cstdint>

#include "shared/virtual_keys.h"

// The digit keys of the main row and of the keypad.
bool ISDIGITKEY(uint32_t virtualKey);
bool IsKeypadDigitKey(uint32_t virtualKey);
bool IsDecimalKey(uint32_t virtualKey);
// A digit or decimal key: what it types decides what it does to the capture.
bool IsNumberKey(uint32_t virtualKey);
// Keys that type no character and move no caret (Ctrl, Alt, Delete, Insert,
// Escape, Clear, the function keys...), or that may type a digit the capture
// cannot see: after them a number before the caret may go on.
bool IsSilentKey(uint32_t virtualKey);
// Page Up, Page Down, End, Home and the arrows.
bool IsCaretMoveKey(uint32_t virtualKey);
// Either Ctrl, either Alt, either Windows key.
bool IsModifierKey(uint32_t virtualKey);
// A character that belongs to a number on screen: a digit, "." or ",".
bool IsNumberCharacter(uint16_t character);
