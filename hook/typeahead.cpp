#include "hook/typeahead.h"

#include "hook/send_keys.h"

namespace {

// kVkPacket, a character without a key: its lParam carries the character instead of a
// scan code and the release bit, and it cannot be typed again from its key
// event. kVkQueueMark, the mark before a question, is the release of a key
// no keyboard has; the hook discards it whenever it comes back.

// Is this event the oldest key sent? The hook synthesises every key with
// scan code 0 or kResultScanCode, which a keyboard never sends: that tells
// a key sent from the same key typed again by the user.
bool IsOldestSent(const TypeAheadRecord& record, const KeyStroke& key) {
    const SentKey& oldest = record.Sent[record.SentFirst];
    if (oldest.VirtualKey != key.VirtualKey) return false;
    if (key.VirtualKey == kVkPacket) return true;
    return !key.FromKeyboard && (oldest.Release != 0) == key.Release;
}

bool CanTypeAgain(uint32_t virtualKey) { return virtualKey != 0 && virtualKey < 0xFF && virtualKey != kVkPacket; }

// The oldest sent key has come back: true when it is to be dropped, a press
// of a result whose window no longer has the keyboard. Releases always pass,
// so that no key stays down.
bool TakeOldestSent(TypeAheadRecord& record, const HookPlatform& platform, uint32_t now) {
    const SentKey key = record.Sent[record.SentFirst];
    record.SentFirst = static_cast<uint16_t>((record.SentFirst + 1) % kSentKeyCapacity);
    --record.SentCount;
    record.LastProgressMs = now;
    if (key.Starts != kContinuesBatch) {
        record.InResult = key.Starts == kStartsResult;
        record.Abandoned = 0;
    }
    record.TypedAgain = !record.InResult;
    if (key.VirtualKey == kVkQueueMark) return true;
    if (key.Release) return false;
    if (record.InResult && !record.Abandoned && !HasKeyboard(platform, record.ResultWindow)) record.Abandoned = 1;
    return record.Abandoned != 0;
}

void ForgetSent(TypeAheadRecord& record) {
    record.SentFirst = 0;
    record.SentCount = 0;
    record.SentOverflow = 0;
    record.InResult = 0;
    record.Abandoned = 0;
}

// Types the held keys again, oldest first, up to and including the next
// press of the euro key: that press may type a result, which must come back
// before the keys typed after it are typed again.
void ReplayUpToTheEuroKey(HookState& state, const HookPlatform& platform) {
    TypeAheadRecord& record = state.TypeAhead;
    while (record.HeldCount > 0) {
        const HeldKey key = record.HeldKeys[record.HeldFirst];
        record.HeldFirst = static_cast<uint16_t>((record.HeldFirst + 1) % kHeldKeyCapacity);
        --record.HeldCount;
        SendAgain(record, platform, key);
        if (!key.Release && key.VirtualKey == state.Settings.EuroKey) break;
    }
    SendBatch(record, platform);
}

void Hold(TypeAheadRecord& record, const KeyStroke& key) {
    HeldKey& held = record.HeldKeys[(record.HeldFirst + record.HeldCount) % kHeldKeyCapacity];
    held.VirtualKey = static_cast<uint8_t>(key.VirtualKey);
    held.Extended = key.Extended;
    held.Release = key.Release;
    ++record.HeldCount;
}

bool LatestHeldIsPress(const TypeAheadRecord& record, uint32_t virtualKey) {
    for (int i = record.HeldCount - 1; i >= 0; --i) {
        const HeldKey& key = record.HeldKeys[(record.HeldFirst + i) % kHeldKeyCapacity];
        if (key.VirtualKey == virtualKey) return key.Release == 0;
    }
    return false;
}

}  // namespace

void MarkQueueBeforeQuestion(HookState& state, const HookPlatform& platform) {
    SendQueueMark(state.TypeAhead, platform);
    SendBatch(state.TypeAhead, platform);
    state.TypeAhead.Asking = 1;
}

bool HoldAheadOfQuestion(HookState& state, const HookPlatform& platform, const KeyStroke& key) {
    TypeAheadRecord& record = state.TypeAhead;
    if (record.Asking == 0 || !CanTypeAgain(key.VirtualKey) || record.HeldCount == kHeldKeyCapacity) return false;
    const uint32_t now = Milliseconds(platform);
    if (record.Asking == 1 && key.VirtualKey == kVkQueueMark && key.Release && !key.FromKeyboard) {
        // The mark was the latest key sent: whatever was sent before it and
        // has not come back never will.
        ForgetSent(record);
        record.Asking = 2;
        record.LastHeldMs = now;
        return true;
    }
    // After the mark, presses that still come in the burst of the presses
    // held (Wine reads the keys typed ahead from its X server only once the
    // box runs), and the release of a key whose press is held, so that no
    // key stays down.
    if (record.Asking == 2) {
        if (key.Release ? !LatestHeldIsPress(record, key.VirtualKey) : now - record.LastHeldMs >= kQuestionGraceMs)
            return false;
    }
    if (!key.Release) record.LastHeldMs = now;
    Hold(record, key);
    return true;
}

bool HoldTypedAhead(HookState& state, const HookPlatform& platform, const KeyStroke& key) {
    TypeAheadRecord& record = state.TypeAhead;
    if (record.SentCount == 0 && record.HeldCount == 0) return false;
    const uint32_t now = Milliseconds(platform);
    if (record.SentOverflow) ForgetSent(record);
    // A key sent is never late, however long the application took.
    if (record.SentCount > 0 && IsOldestSent(record, key)) return TakeOldestSent(record, platform, now);
    // A batch arrives whole and in order: once part of it came back, any
    // other key means the rest never will (another program took it).
    while (record.SentCount > 0 && record.Sent[record.SentFirst].Starts == kContinuesBatch) {
        record.SentFirst = static_cast<uint16_t>((record.SentFirst + 1) % kSentKeyCapacity);
        --record.SentCount;
    }
    // Before a batch starts coming back, keys queued ahead of it may still
    // be on their way: the patience runs only while the application takes
    // no key at all, so that keys never come back do not hold the keyboard.
    if (record.SentCount > 0 && now - record.LastProgressMs >= kTypeAheadPatienceMs) ForgetSent(record);
    record.LastProgressMs = now;
    // Held keys came before this one: they are typed again first.
    if (record.SentCount == 0) ReplayUpToTheEuroKey(state, platform);
    if (record.SentCount == 0) return false;
    if (IsOldestSent(record, key)) return TakeOldestSent(record, platform, now);
    if (!CanTypeAgain(key.VirtualKey)) return false;
    if (record.HeldCount == kHeldKeyCapacity) {
        // No room: stop waiting and type the oldest held keys again now.
        ForgetSent(record);
        ReplayUpToTheEuroKey(state, platform);
    }
    Hold(record, key);
    return true;
}

bool IsStrayResultPress(const TypeAheadRecord& record, const KeyStroke& key) {
    // Releases pass, as in the result's own window, so that no key stays
    // down. After an overflow the record cannot tell.
    if (!key.ResultKey || key.Release || record.SentOverflow) return false;
    return record.SentCount == 0 || !IsOldestSent(record, key);
}

void ReplayHeldKeys(HookState& state, const HookPlatform& platform) {
    TypeAheadRecord& record = state.TypeAhead;
    if (record.SentOverflow) ForgetSent(record);
    if (record.SentCount == 0 && record.HeldCount > 0) ReplayUpToTheEuroKey(state, platform);
}
