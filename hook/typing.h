// Typing a converted result into the focused application, with the optional
// confirmation first.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"
#include "hook/platform.h"
#include "shared/virtual_keys.h"

inline constexpr uint16_t kEuroSign = 0x20AC;

// One key-down followed at once by its key-up.
void TAPKEY(HookState& state, const HookPlatform& platform, uint8_t virtualKey);

// Writes the result field of ConfirmText from the result in AmountBuffer.
void FillConfirmText(HookState& state);

// Types the result that CONVERTAMOUNT left in AmountBuffer (after the
// question when ConfirmOn is set) and resets the capture. Always 1: the euro
// key is swallowed whether the result was typed or declined.
int32_t TypeResult(HookState& state, const HookPlatform& platform);

// A conversion that is not typed: a beep, the capture reset, the key swallowed.
int32_t DeclineConversion(HookState& state, const HookPlatform& platform);

// The conversion of the captured amount and its typing, or its refusal.
int32_t ConvertAndType(HookState& state, const HookPlatform& platform);
