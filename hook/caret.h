// Following the caret between keys: a mouse press or another focus window
// may have moved it without a key.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"
#include "hook/platform.h"

// At every key acted on, before its handler, with the focus window now: a
// mouse press since the latest key with the caret no longer where that key
// left it, or another focus window, is a boundary.
void FollowCaret(HookState& state, const HookPlatform& platform, uintptr_t focus);
// At a key release: the caret as the released key left it, for FollowCaret.
void NoteCaret(HookState& state, const HookPlatform& platform);
// The mouse hook's whole work: a button press may move the caret.
void OnMouseMessage(HookState& state, uint32_t message);
