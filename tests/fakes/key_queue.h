// One application thread's input queue, for the keys typed ahead of a
// result: the user's key events join it as they are typed, and what the
// hook synthesises joins its end, behind every key queued before, exactly
// as the system's input does. The thread takes one event at a time, and
// each may cost it time (an older hook further down the chain, say).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "tests/fakes/fake_hook_platform.h"

struct QueuedKey {
    uint8_t VirtualKey;
    bool Release;
    uint8_t ScanCode;  // what the hook synthesised: kResultScanCode for a result's keys, 0 typed again
    bool Extended;
    bool Replayed;
    uint16_t Character = 0;  // what a character event carries
};

// A keyboard gives every key a scan code; the hook synthesises a result's
// keys with kResultScanCode, the keys it types again with 0.
uint8_t ScanOf(uint8_t virtualKey);
bool FromKeyboard(const QueuedKey& key);

struct KeyQueue {
    std::deque<QueuedKey> Queue;
    std::size_t InjectedSeen = 0;
    // Synthesised events from this index up to DropTo go to another program.
    std::size_t DropFrom = 0, DropTo = 0;
    // What each key event costs the thread before the hook sees the next one.
    std::function<uint32_t(const QueuedKey&)> EventCost;
};

// What the hook sent since the last call joins the queue.
void QueueWhatWasSent(KeyQueue& queue, const FakeHookSystem& system);
// The oldest event, taken off the queue after its cost went on the clock.
QueuedKey TakeQueued(KeyQueue& queue, FakeHookSystem& system);
// The lParam the hook gets with the event. A character event carries its
// character where the scan code and the key flags would be, and no release bit.
intptr_t QueuedLParam(const QueuedKey& key);
