#include "helper/thread_hooks.h"

namespace {

constexpr int32_t kObjIdWindow = 0;
constexpr int32_t kChildIdSelf = 0;

int FindThread(const HookedThreadTable& table, uint32_t threadId) {
    for (int i = 0; i < table.Count; ++i) {
        if (table.Entries[i].ThreadId == threadId) return i;
    }
    return -1;
}

}  // namespace

HookChoice ChooseThreadHook(const HookedThreadTable& table, const ThreadCandidate& candidate, uint32_t ownProcessId) {
    if (candidate.ProcessId == ownProcessId) return HookChoice::OwnProcess;
    if (candidate.ThreadId == 0 || candidate.CreationTime == 0) return HookChoice::CannotTell;
    const int found = FindThread(table, candidate.ThreadId);
    if (found >= 0 && table.Entries[found].CreationTime == candidate.CreationTime) return HookChoice::AlreadyHooked;
    if (candidate.Width == ProcessWidth::Unknown) return HookChoice::CannotTell;
    if (candidate.Width != ProcessWidth::Bits64) return HookChoice::Not64Bit;
    if (found < 0 && table.Count == kHookedThreadCapacity) return HookChoice::TableFull;
    return HookChoice::Hook;
}

bool RecordHookedThread(HookedThreadTable& table, uint32_t threadId, uint64_t creationTime, uintptr_t hook) {
    int index = FindThread(table, threadId);
    if (index < 0) {
        if (table.Count == kHookedThreadCapacity) return false;
        index = table.Count++;
    }
    table.Entries[index] = {threadId, creationTime, hook};
    return true;
}

int ForgetEndedThreads(HookedThreadTable& table, bool (*isRunning)(void* context, const HookedThread& entry),
                       void (*forget)(void* context, const HookedThread& entry), void* context) {
    int kept = 0;
    for (int i = 0; i < table.Count; ++i) {
        if (isRunning(context, table.Entries[i])) {
            table.Entries[kept++] = table.Entries[i];
        } else {
            forget(context, table.Entries[i]);
        }
    }
    const int dropped = table.Count - kept;
    table.Count = kept;
    return dropped;
}

bool IsThreadEvent(uint32_t event, int32_t objectId, int32_t childId) {
    if (event == kEventSystemForeground || event == kEventObjectFocus) return true;
    return event == kEventObjectCreate && objectId == kObjIdWindow && childId == kChildIdSelf;
}
