// Keys typed ahead of a result: held back while the result's keys are on
// their way to the application, then typed again after them.
#pragma once

#include <cstdint>

#include "hook/hook_state.h"
#include "hook/key_stroke.h"
#include "hook/platform.h"
#include "shared/virtual_keys.h"

// Nothing on its way, nothing held, nothing lost: then neither call below
// has anything to do. True for nearly every key, so the key handler tests it in
// line and pays for the calls only around a typed result.
inline bool TypeAheadIdle(const TypeAheadRecord& record) {
    return record.SentCount == 0 && record.HeldCount == 0 && record.SentOverflow == 0;
}

// Before the question: a mark sent into the input, behind the keys typed
// so far. While the question is open, HoldAheadOfQuestion takes each key
// that reaches the hook: true for a key that came before the mark, typed
// before the box appeared, which is held and must be discarded like the
// mark itself; the keys after it answer the box.
void MarkQueueBeforeQuestion(HookState& state, const HookPlatform& platform);
bool HoldAheadOfQuestion(HookState& state, const HookPlatform& platform, const KeyStroke& key);

// Called for each event the hook may act on, before anything else acts on
// it. True when the event is a key typed ahead of keys still on their way:
// it is held back and must be discarded. False when it is to be acted on as
// usual (a synthesised key coming back, or any key while nothing is on its
// way).
bool HoldTypedAhead(HookState& state, const HookPlatform& platform, const KeyStroke& key);

// A press of a result's key (kResultScanCode) that is not the key expected
// back here: its result was typed for a window that lost the keyboard while
// it was sent, and the system gave the key to the window that has it now,
// or it comes after part of its result went elsewhere. True when it must be
// discarded: a result's keys land in their own window or nowhere.
bool IsStrayResultPress(const TypeAheadRecord& record, const KeyStroke& key);

// Called at the end of each event that was acted on: once nothing is on its
// way, types the held keys again, up to and including the next euro key
// press, whose result must come back before the keys after it.
void ReplayHeldKeys(HookState& state, const HookPlatform& platform);
