// Renders recorded key events as short text, so expected typing reads like
// what the application receives: keypad digits as digits, "<" a backspace,
// " " a space, "," "." "d" the three decimal keys, "C" and "S" taps of Caps
// Lock and Shift, "E" the Ctrl+Alt+E euro sign, "€" the euro sign sent as a
// character, "^" a Ctrl tap, "k1" the main-row 1 key, "[.]" any other
// character sent as a character. A key event that fits none of these shows
// as "?".
#pragma once

#include <string>
#include <vector>

#include "tests/fakes/fake_hook_platform.h"

std::string KeyText(const std::vector<KeyEventRecord>& keys);
