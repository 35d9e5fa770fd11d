#include "tests/fakes/key_queue.h"

#include "hook/key_handler.h"

uint8_t ScanOf(uint8_t virtualKey) { return static_cast<uint8_t>(0x80 | (virtualKey & 0x7F)); }

bool FromKeyboard(const QueuedKey& key) { return key.ScanCode != 0 && key.ScanCode != kResultScanCode; }

void QueueWhatWasSent(KeyQueue& queue, const FakeHookSystem& system) {
    for (; queue.InjectedSeen < system.Injected.size(); ++queue.InjectedSeen) {
        const InjectedKey& sent = system.Injected[queue.InjectedSeen];
        if (queue.InjectedSeen >= queue.DropFrom && queue.InjectedSeen < queue.DropTo) continue;
        const uint8_t scan = sent.Replayed ? 0 : kResultScanCode;
        queue.Queue.push_back({sent.VirtualKey, sent.Release, scan, sent.Extended, sent.Replayed, sent.Character});
    }
}

QueuedKey TakeQueued(KeyQueue& queue, FakeHookSystem& system) {
    const QueuedKey key = queue.Queue.front();
    queue.Queue.pop_front();
    if (queue.EventCost) system.Clock += queue.EventCost(key);
    return key;
}

intptr_t QueuedLParam(const QueuedKey& key) {
    if (key.VirtualKey == kVkPacket) return static_cast<intptr_t>(uint32_t{key.Character} << 16 | 1u);
    return static_cast<intptr_t>(1u | uint32_t{key.ScanCode} << 16 | (key.Extended ? 1u << 24 : 0u) |
                                 (key.Release ? 0xC0000000u : 0u));
}
