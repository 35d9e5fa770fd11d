// The 64-bit helper's decisions: which window events point at a thread worth
// hooking, whether a thread gets a keyboard hook, and the table of threads
// already hooked. A thread is known by its id together with its creation
// time, since ids are reused once a thread ends.
#pragma once

#include <cstdint>

enum class ProcessWidth : uint8_t { Unknown, Bits32, Bits64 };

struct ThreadCandidate {
    uint32_t ThreadId;
    uint64_t CreationTime;  // 0 when it could not be read
    uint32_t ProcessId;
    ProcessWidth Width;
};

enum class HookChoice : uint8_t {
    Hook,
    AlreadyHooked,
    OwnProcess,  // the helper never hooks itself
    Not64Bit,    // 32-bit processes get the controller's global hook
    CannotTell,  // the process or the thread could not be examined
    TableFull,
};

struct HookedThread {
    uint32_t ThreadId;
    uint64_t CreationTime;
    uintptr_t Hook;  // the handle to remove the hook with
};

// Far more GUI threads than one desktop holds; threads that ended are
// forgotten before the table is said to be full.
inline constexpr int kHookedThreadCapacity = 1024;

struct HookedThreadTable {
    HookedThread Entries[kHookedThreadCapacity];
    int Count;
};

HookChoice ChooseThreadHook(const HookedThreadTable& table, const ThreadCandidate& candidate, uint32_t ownProcessId);

// Records a hook just installed. A thread id already in the table with
// another creation time belonged to a thread that ended: its entry is
// replaced. False when the table is full.
bool RecordHookedThread(HookedThreadTable& table, uint32_t threadId, uint64_t creationTime, uintptr_t hook);

// Drops the entries whose thread has ended (isRunning false), handing each
// to forget first; returns how many were dropped.
int ForgetEndedThreads(HookedThreadTable& table, bool (*isRunning)(void* context, const HookedThread& entry),
                       void (*forget)(void* context, const HookedThread& entry), void* context);

// WinEvent numbers the helper listens to.
inline constexpr uint32_t kEventSystemForeground = 0x0003;
inline constexpr uint32_t kEventObjectCreate = 0x8000;
inline constexpr uint32_t kEventObjectFocus = 0x8005;

// Whether a window event may show a thread that reads keys: a window that
// came to the foreground or took the focus, or a window (not a part of one)
// that was created.
bool IsThreadEvent(uint32_t event, int32_t objectId, int32_t childId);
