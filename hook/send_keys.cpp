#include "hook/send_keys.h"

namespace {

void RecordSent(TypeAheadRecord& record, const HookPlatform& platform, uint8_t virtualKey, bool release,
                uint8_t starts) {
    if (record.SentCount == kSentKeyCapacity) {
        record.SentOverflow = 1;
        return;
    }
    if (record.SentCount == 0) record.LastProgressMs = Milliseconds(platform);
    record.Sent[(record.SentFirst + record.SentCount) % kSentKeyCapacity] = {
        virtualKey, static_cast<uint8_t>(release), record.BatchOpen ? kContinuesBatch : starts};
    record.BatchOpen = 1;
    ++record.SentCount;
}

}  // namespace

void SendKey(HookState& state, const HookPlatform& platform, uint8_t virtualKey, bool release) {
    RecordSent(state.TypeAhead, platform, virtualKey, release, kStartsResult);
    KeyEvent(platform, virtualKey, release);
}

void SendCharacter(HookState& state, const HookPlatform& platform, uint16_t character, bool release) {
    RecordSent(state.TypeAhead, platform, kVkPacket, release, kStartsResult);
    CharacterEvent(platform, character, release);
}

void SendAgain(TypeAheadRecord& record, const HookPlatform& platform, const HeldKey& key) {
    RecordSent(record, platform, key.VirtualKey, key.Release != 0, kStartsReplay);
    ReplayKey(platform, key.VirtualKey, key.Extended != 0, key.Release != 0);
}

void SendQueueMark(TypeAheadRecord& record, const HookPlatform& platform) {
    RecordSent(record, platform, kVkQueueMark, true, kStartsReplay);
    KeyEvent(platform, kVkQueueMark, true);
}

void SendBatch(TypeAheadRecord& record, const HookPlatform& platform) {
    SendComposed(platform);
    record.BatchOpen = 0;
}

void SendResult(HookState& state, const HookPlatform& platform, uintptr_t window) {
    state.TypeAhead.ResultWindow = window;
    SendBatch(state.TypeAhead, platform);
}
