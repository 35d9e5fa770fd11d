// Following the caret between keys: a mouse press or another focus window
// may have moved it without a key.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"
#include "hook/platform.h"

// The mouse messages of a button pressed or double-clicked, in the client
// area and outside it: the left, right, middle and X buttons.
// clang-format off
inline constexpr uint32_t kButtonPressMessages[] = {
    0x201, 0x203, 0x204, 0x206, 0x207, 0x209, 0x20B, 0x20D,
    0xA1, 0xA3, 0xA4, 0xA6, 0xA7, 0xA9, 0xAB, 0xAD,
};
// clang-format on

// At every key acted on, before its handler, with the focus window now: a
// mouse press since the latest key with the caret no longer where that key
// left it, or another focus window, is a boundary.
void FollowCaret(HookState& state, const HookPlatform& platform, uintptr_t focus);
// At a key release: the caret as the released key left it, for FollowCaret.
void NoteCaret(HookState& state, const HookPlatform& platform);
// The mouse hook's whole work: a button press may move the caret.
void OnMouseMessage(HookState& state, uint32_t message);
