// Turning the captured amount into the converted one, in integers only, so
// the interrupted thread's floating-point state is never touched.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"

// The conversion codes: below kFirstFromEuroCode into euro, from it on out
// of euro; from kFirstWithoutCentsCode on, a result without cents.
inline constexpr uint8_t kFirstFromEuroCode = 10;
inline constexpr uint8_t kFirstWithoutCentsCode = 16;

uint8_t DIGITVALUE(uint8_t keyCode);
// The digit a slot's key code (a main-row or a keypad digit) stands for, as its character.
char DigitCharacter(uint8_t keyCode);
// Adds value * 10^power to AmountAccumulator.
void ADDDIGIT(HookState& state, uint8_t value, uint16_t power);

// Reads the amount from the 18 slots, converts it with the snapshot's
// ConversionCode, Scale and Rate, and rewrites the slots as the result in
// keypad keys, setting FirstDigit. Returns false, leaving the result
// unwritten, when the conversion is refused: Scale or Rate outside 1..2^31-1,
// a Scale that is not a multiple of 100 out of euro with cents, a slot that
// holds no digit key, or a whole part of more than 16 digits.
bool CONVERTAMOUNT(HookState& state);
