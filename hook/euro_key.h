// The euro key, pressed alone: what it converts, or that it goes through.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"
#include "hook/key_stroke.h"
#include "hook/platform.h"

// The typed amount converted and its result typed, unless text is selected
// beside it; else the selection or the clipboard's text. 1 when the key is
// swallowed (a result typed or refused with a beep); 0 lets it through, and
// it then acts on the capture as any other key. `pressed`: the mouse was
// pressed since the key before.
int32_t OnEuroKey(HookState& state, const HookPlatform& platform, KeyStroke& key, bool pressed);
