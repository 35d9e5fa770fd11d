// Following a typed amount key by key in AmountBuffer. The capture holds
// exactly the amount that the user's keys left just before the caret, or
// nothing: whatever it cannot follow exactly resets it.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"
#include "hook/key_stroke.h"
#include "hook/platform.h"
#include "shared/virtual_keys.h"

// The handlers of the keys that make an amount. OnDigit stores the key code
// as given (0x30..0x39 or 0x60..0x69).
void OnDigit(HookState& state, uint8_t virtualKey);
void OnDecimal(HookState& state);
void OnBackspace(HookState& state);
// A digit or decimal key as the key handler decoded it, with its meaning in the
// layout; before a new amount is started, the characters around the caret
// are read.
void OnNumberKey(HookState& state, const HookPlatform& platform, KeyStroke& key);
// Any key but Backspace, a digit or decimal key, or the euro key acting as
// one: a boundary, or a key after which a number may go on.
void OnOtherKey(HookState& state, const KeyStroke& key);

// The reset at a boundary: nothing captured, and the next digit may start an
// amount. Ends every conversion and follows every key that is not part of a number.
void RESETCAPTURE(HookState& state);
// The reset inside a number the capture cannot follow: nothing is captured
// until the next boundary.
void LoseCapture(HookState& state);
// Something is captured, or the capture is lost inside a number.
bool CaptureInUse(const HookState& state);
