// TALVOR64.exe: the 64-bit helper the controller starts on 64-bit Windows.
// A 64-bit process cannot load the controller's 32-bit hook library, so the
// helper puts MERVINTA64.dll's keyboard hook on the GUI threads of 64-bit
// processes, one thread-specific hook each: those with a window at its start
// and those that later create, bring forward or focus one. It ends when the
// controller's process ends, however it ends, or when the controller posts
// it WM_QUIT. The decisions live in helper/*.cpp; this file only makes the
// calls.
#include <windows.h>

#include <cstdint>

#include "helper/command_line.h"
#include "helper/thread_hooks.h"
#include "shared/win32/owned.h"
#include "shared/win32/wide_text.h"

// The events the portable code names, as the platform numbers them.
static_assert(kEventSystemForeground == EVENT_SYSTEM_FOREGROUND && kEventObjectCreate == EVENT_OBJECT_CREATE &&
              kEventObjectFocus == EVENT_OBJECT_FOCUS);

namespace {

// Exit codes, for whoever starts the helper by hand.
constexpr UINT kExitBadCommandLine = 2;
constexpr UINT kExitNoController = 3;
constexpr UINT kExitNoLibrary = 4;

using OwnedHandle = Owned<HANDLE, CloseHandle>;

Owned<HMODULE, FreeLibrary> HookLibrary;
HOOKPROC HookProcedure = nullptr;
DWORD OwnProcessId = 0;
HookedThreadTable Hooked = {};

uint64_t CreationTimeOf(DWORD threadId) {
    const OwnedHandle thread(OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, threadId));
    if (!thread) return 0;
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(thread.Get(), &created, &exited, &kernel, &user)) return 0;
    return (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

uint64_t CreationTimeOfProcess(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    return (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

ProcessWidth WidthOf(DWORD processId) {
    const OwnedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process) return ProcessWidth::Unknown;
    BOOL wow64 = FALSE;
    if (!IsWow64Process(process.Get(), &wow64)) return ProcessWidth::Unknown;
    return wow64 ? ProcessWidth::Bits32 : ProcessWidth::Bits64;
}

bool IsRunning(void*, const HookedThread& entry) { return CreationTimeOf(entry.ThreadId) == entry.CreationTime; }

void Unhook(void*, const HookedThread& entry) { UnhookWindowsHookEx(reinterpret_cast<HHOOK>(entry.Hook)); }

void ConsiderWindow(HWND window) {
    DWORD processId = 0;
    const DWORD threadId = GetWindowThreadProcessId(window, &processId);
    if (threadId == 0) return;
    ThreadCandidate candidate = {threadId, CreationTimeOf(threadId), processId, ProcessWidth::Unknown};
    if (processId != OwnProcessId) candidate.Width = WidthOf(processId);
    HookChoice choice = ChooseThreadHook(Hooked, candidate, OwnProcessId);
    if (choice == HookChoice::TableFull && ForgetEndedThreads(Hooked, IsRunning, Unhook, nullptr) > 0) {
        choice = ChooseThreadHook(Hooked, candidate, OwnProcessId);
    }
    if (choice != HookChoice::Hook) return;
    // A thread of a process with more rights than the helper refuses the
    // hook; it is tried again at its next event.
    HHOOK hook = SetWindowsHookExA(WH_KEYBOARD, HookProcedure, HookLibrary.Get(), threadId);
    if (hook != nullptr) {
        RecordHookedThread(Hooked, threadId, candidate.CreationTime, reinterpret_cast<uintptr_t>(hook));
    }
}

void CALLBACK OnWinEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG objectId, LONG childId, DWORD, DWORD) {
    if (window != nullptr && IsThreadEvent(event, objectId, childId)) ConsiderWindow(window);
}

BOOL CALLBACK OnTopLevelWindow(HWND window, LPARAM) {
    ConsiderWindow(window);
    return TRUE;
}

}  // namespace

// Every way out returns from here, so that each owner releases its handle;
// the hooks go before their library.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // The message queue exists from here on, so a WM_QUIT the controller
    // posts early is not lost.
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);

    uint32_t controllerId = 0;
    if (!ParseHelperCommandLine(GetCommandLineW(), &controllerId)) return kExitBadCommandLine;
    const OwnedHandle controller(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, controllerId));
    if (!controller) return kExitNoController;
    // A controller that ended before this line leaves its id to any later
    // process: one created after the helper is not the controller.
    if (!IsControllerCreationTime(CreationTimeOfProcess(controller.Get()),
                                  CreationTimeOfProcess(GetCurrentProcess()))) {
        return kExitNoController;
    }

    // Wide calls: the folder may have any name.
    static wchar_t ownPath[kWideTextSize];
    static wchar_t libraryPath[kWideTextSize];
    const DWORD length = GetModuleFileNameW(nullptr, ownPath, kWideTextSize);
    if (length == 0 || length >= kWideTextSize ||
        !PathBeside(ownPath, kHelperLibraryFileName, libraryPath, kWideTextSize)) {
        return kExitNoLibrary;
    }
    // Only the library beside the helper: never one found along the path.
    HookLibrary.Reset(LoadLibraryExW(libraryPath, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (HookLibrary) {
        HookProcedure =
            reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(HookLibrary.Get(), "MERVINTAPROC")));
    }
    if (HookProcedure == nullptr) return kExitNoLibrary;
    OwnProcessId = GetCurrentProcessId();

    // Events first, then the windows already there, so that no window falls
    // between the two.
    const DWORD flags = WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS;
    const DWORD events[] = {kEventObjectCreate, kEventSystemForeground, kEventObjectFocus};
    HWINEVENTHOOK eventHooks[3] = {};
    for (int i = 0; i < 3; ++i) eventHooks[i] = SetWinEventHook(events[i], events[i], nullptr, OnWinEvent, 0, 0, flags);
    EnumWindows(OnTopLevelWindow, 0);

    bool running = true;
    while (running) {
        const HANDLE waitedOn = controller.Get();
        const DWORD woken = MsgWaitForMultipleObjects(1, &waitedOn, FALSE, INFINITE, QS_ALLINPUT);
        if (woken != WAIT_OBJECT_0 + 1) break;  // the controller ended, or the wait failed
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                running = false;
                break;
            }
            DispatchMessageA(&message);
        }
    }

    for (HWINEVENTHOOK eventHook : eventHooks) {
        if (eventHook != nullptr) UnhookWinEvent(eventHook);
    }
    for (int i = 0; i < Hooked.Count; ++i) Unhook(nullptr, Hooked.Entries[i]);
    HookProcedure = nullptr;
    HookLibrary.Reset();
    return 0;
}
