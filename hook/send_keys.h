// The keys the library types, for the typing of a result and for the
// type-ahead alike. Every key event the hook synthesises goes through here:
// it is recorded in the type-ahead's record as expected back, with the
// virtual-key code it will come back with, then composed through the seam;
// a batch composed is sent in one go.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"
#include "hook/platform.h"
#include "shared/virtual_keys.h"

// A key of a result.
void SendKey(HookState& state, const HookPlatform& platform, uint8_t virtualKey, bool release);
// A character of a result sent without a key: it comes back as VK_PACKET.
void SendCharacter(HookState& state, const HookPlatform& platform, uint16_t character, bool release);
// A key held back, typed again.
void SendAgain(TypeAheadRecord& record, const HookPlatform& platform, const HeldKey& key);
// The mark sent into the input before a question, behind the keys typed so far.
void SendQueueMark(TypeAheadRecord& record, const HookPlatform& platform);
// Sends what was composed since the last batch.
void SendBatch(TypeAheadRecord& record, const HookPlatform& platform);
// Sends the result composed in one go, typed into the window: if that
// window loses the keyboard while the keys come back, the rest of the
// result's presses are dropped, so nothing lands elsewhere.
void SendResult(HookState& state, const HookPlatform& platform, uintptr_t window);
