// The decisions of the hook procedure for one key event: refresh the
// settings, call the next hook, guard against re-entrance, filter, dispatch.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"
#include "hook/platform.h"

inline constexpr int32_t kHcNoRemove = 3;

// Returns 1 to discard the event, 0 to let it reach the application.
int32_t HandleKeyEvent(HookState& state, const HookPlatform& platform, int32_t code, uintptr_t wParam, intptr_t lParam);
