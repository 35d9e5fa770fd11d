// The key handler: the decisions of the hook procedure for one key event.
// It refreshes the settings, calls the next hook, guards against
// re-entrance, decodes the event once into a KeyStroke, filters, and hands
// the key to its handler.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"
#include "hook/platform.h"

// The hook code of a look at the queue without removing, and the key
// event's flags (its lParam) as the platform lays them out: the scan code in
// bits 16 to 23.
inline constexpr int32_t kHcNoRemove = 3;
inline constexpr uintptr_t kReleaseFlag = 0x80000000u;
inline constexpr uintptr_t kExtendedKeyFlag = 0x01000000u;
inline constexpr int kScanCodeShift = 16;
// The scan code of a result's keys, which no key of a keyboard has; the
// keys typed again, like other programs' synthesised keys, have 0. A key
// carries it to whatever program the system gives it: one whose window got
// the keyboard while the result was sent knows it is no key of its own.
inline constexpr uint8_t kResultScanCode = 0x7F;

// Returns 1 to discard the event, 0 to let it reach the application.
int32_t HandleKeyEvent(HookState& state, const HookPlatform& platform, int32_t code, uintptr_t wParam, intptr_t lParam);
