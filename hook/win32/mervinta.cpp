// MERVINTA.dll: the library entry, the four exports and the hook's seam over
// Win32. The decisions live in hook/*.cpp; this file only makes the calls.
#include <windows.h>

#include "hook/frame.h"
#include "hook/hook_state.h"
#include "hook/platform.h"
#include "shared/settings_block.h"

namespace {

HINSTANCE ModuleInstance = nullptr;
HHOOK HookHandle = nullptr;  // set only in the process that installed the hook
HookState State = InitialHookState();

bool ReadSettings(void*, SettingsSnapshot* snapshot) {
    // Only ever read: a read-only, non-inheritable view is all the hook needs.
    HANDLE block = OpenFileMappingA(FILE_MAP_READ, FALSE, kBlockName);
    if (block == nullptr) return false;
    const void* view = MapViewOfFile(block, FILE_MAP_READ, 0, 0, kBlockSize);
    if (view == nullptr) {
        CloseHandle(block);
        return false;
    }
    READSETTINGS(static_cast<const uint8_t*>(view), snapshot);
    UnmapViewOfFile(view);
    CloseHandle(block);
    return true;
}

// HookHandle is null in every hooked process, and so for the 64-bit
// helper's thread hooks, whose handles only the helper holds. That is
// enough: CallNextHookEx ignores its first argument (Windows since NT, and
// Wine) and finds the next hook from the hook being called on this thread.
void CallNextHook(void*, int32_t code, uintptr_t wParam, intptr_t lParam) {
    CallNextHookEx(HookHandle, code, wParam, lParam);
}

uintptr_t FocusWindow(void*) { return reinterpret_cast<uintptr_t>(GetFocus()); }

bool AskYesNo(void*, const char* text) {
    return MessageBoxA(nullptr, text, kBlockName, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void Repaint(void*, uintptr_t window) { UpdateWindow(reinterpret_cast<HWND>(window)); }

bool IsCapsLockOn(void*) { return (GetKeyState(VK_CAPITAL) & 1) != 0; }

void KeyEvent(void*, uint8_t virtualKey, bool release) {
    keybd_event(virtualKey, 0, release ? KEYEVENTF_KEYUP : 0, 0);
}

// VkKeyScanExW gives the key in the low byte and the shift state in the
// high one: 2 Ctrl, 4 Alt, 1 Shift; -1 when the layout has no key for it.
bool LayoutTypesEuroWithCtrlAltE(void*) {
    const SHORT key = VkKeyScanExW(0x20AC, GetKeyboardLayout(0));
    if (key == -1) return false;
    return LOBYTE(key) == 'E' && (HIBYTE(key) & 7) == 6;
}

void CharacterEvent(void*, uint16_t character, bool release) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = 0;
    input.ki.wScan = character;
    input.ki.dwFlags = KEYEVENTF_UNICODE | (release ? KEYEVENTF_KEYUP : 0);
    SendInput(1, &input, sizeof input);
}

void Beep(void*) { MessageBeep(MB_ICONASTERISK); }

HGLOBAL LockedClipboardData = nullptr;

void CopySelection(void*) {
    SendMessageA(GetFocus(), WM_COPY, 0, 0);
    SendMessageA(GetActiveWindow(), WM_COPY, 0, 0);
}

bool OpenClipboardText(void*, const char** text, std::size_t* size) {
    OpenClipboard(GetActiveWindow());
    HGLOBAL data = IsClipboardFormatAvailable(CF_TEXT) ? GetClipboardData(CF_TEXT) : nullptr;
    const char* locked = data ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (locked == nullptr) {
        CloseClipboard();
        return false;
    }
    LockedClipboardData = data;
    *text = locked;
    // The parse never reads past the memory the clipboard hands over, even
    // when another program left a text without its zero byte.
    *size = GlobalSize(data);
    return true;
}

void EmptyAndCloseClipboard(void*) {
    if (LockedClipboardData != nullptr) GlobalUnlock(LockedClipboardData);
    LockedClipboardData = nullptr;
    EmptyClipboard();
    CloseClipboard();
}

uint32_t Milliseconds(void*) { return GetTickCount(); }

void ReplayKey(void*, uint8_t virtualKey, bool extended, bool release) {
    keybd_event(virtualKey, 0, (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (release ? KEYEVENTF_KEYUP : 0), 0);
}

const HookPlatform Win32Platform = {
    nullptr,      ReadSettings, CallNextHook,  FocusWindow,   AskYesNo,
    Repaint,      IsCapsLockOn, KeyEvent,      LayoutTypesEuroWithCtrlAltE, CharacterEvent,
    Beep,         CopySelection, OpenClipboardText, EmptyAndCloseClipboard, Milliseconds,
    ReplayKey,
};

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
    ModuleInstance = instance;
    return TRUE;
}

LRESULT CALLBACK MERVINTAPROC(int code, WPARAM wParam, LPARAM lParam) {
    return HANDLEKEYEVENT(State, Win32Platform, code, wParam, lParam);
}

HHOOK WINAPI INSTALLHOOK() {
    HookHandle = SetWindowsHookExA(WH_KEYBOARD, MERVINTAPROC, ModuleInstance, 0);
    State.InInstallingProcess = HookHandle != nullptr;
    return HookHandle;
}

BOOL WINAPI UNINSTALLHOOK() { return UnhookWindowsHookEx(HookHandle); }

int WINAPI WEP(int) { return 1; }

}  // extern "C"
