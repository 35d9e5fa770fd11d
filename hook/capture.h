// Following a typed amount key by key in AmountBuffer.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"

inline constexpr uint32_t kVkBack = 0x08;
inline constexpr uint32_t kVkOemComma = 0xBC;
inline constexpr uint32_t kVkOemPeriod = 0xBE;
inline constexpr uint32_t kVkDecimal = 0x6E;

bool ISDIGITKEY(uint32_t virtualKey);
bool ISDECIMALKEY(uint32_t virtualKey);

void ONDIGIT(HookState& state, uint8_t virtualKey);
void ONDECIMAL(HookState& state);
void ONBACKSPACE(HookState& state);
// Ends every conversion and follows every key the capture does not take.
void RESETCAPTURE(HookState& state);
