// MERVINTA.dll: the library entry, the four exports and the hook's seam over
// Win32. The decisions live in hook/*.cpp; this file only makes the calls.
#include <windows.h>

#include "hook/caret.h"
#include "hook/key_classes.h"
#include "hook/key_handler.h"
#include "hook/hook_state.h"
#include "hook/platform.h"
#include "shared/settings_block.h"
#include "shared/virtual_keys.h"

// The platform's values that the hook's logic states as its own numbers.
static_assert(kHcNoRemove == HC_NOREMOVE && kReleaseFlag == uintptr_t{KF_UP} << kScanCodeShift &&
              kExtendedKeyFlag == uintptr_t{KF_EXTENDED} << kScanCodeShift);
static_assert(kVkPageUp == VK_PRIOR && kVkDown == VK_DOWN && kVk0 == '0' && kVkLeftWindows == VK_LWIN &&
              kVkRightWindows == VK_RWIN && kVkLeftControl == VK_LCONTROL && kVkRightMenu == VK_RMENU &&
              VK_RCONTROL == kVkLeftControl + 1 && VK_LMENU == kVkLeftControl + 2);
static_assert(kVkTab == VK_TAB && kVkMultiply == VK_MULTIPLY && kVkDivide == VK_DIVIDE && kVkOemSemicolon == VK_OEM_1 &&
              kVkOem3 == VK_OEM_3 && kVkAbntC2 == VK_OEM_3 + 2 && kVkOem4 == VK_OEM_4 && kVkOem8 == VK_OEM_8 &&
              kVkOemAx == VK_OEM_AX && kVkOem102 == VK_OEM_102);
constexpr bool SameButtonPresses() {
    constexpr UINT platform[] = {WM_LBUTTONDOWN,   WM_LBUTTONDBLCLK,   WM_RBUTTONDOWN,   WM_RBUTTONDBLCLK,
                                 WM_MBUTTONDOWN,   WM_MBUTTONDBLCLK,   WM_XBUTTONDOWN,   WM_XBUTTONDBLCLK,
                                 WM_NCLBUTTONDOWN, WM_NCLBUTTONDBLCLK, WM_NCRBUTTONDOWN, WM_NCRBUTTONDBLCLK,
                                 WM_NCMBUTTONDOWN, WM_NCMBUTTONDBLCLK, WM_NCXBUTTONDOWN, WM_NCXBUTTONDBLCLK};
    static_assert(sizeof platform / sizeof platform[0] == sizeof kButtonPressMessages / sizeof kButtonPressMessages[0]);
    for (std::size_t i = 0; i < sizeof platform / sizeof platform[0]; ++i)
        if (platform[i] != kButtonPressMessages[i]) return false;
    return true;
}
static_assert(SameButtonPresses());

namespace {

HINSTANCE ModuleInstance = nullptr;
HHOOK HookHandle = nullptr;       // set only in the process that installed the hook
HHOOK MouseHookHandle = nullptr;  // likewise
HookState State = InitialHookState();

bool TakeSettingsSnapshot(void*, SettingsSnapshot* snapshot) {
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

// The key events of a result, composed here and sent by one SendInput: a
// key typed or a window switched meanwhile cannot come between them. Static,
// since the hook allocates nothing; a longer run is sent in parts.
constexpr UINT kComposedCapacity = 640;
INPUT Composed[kComposedCapacity];
UINT ComposedCount = 0;

void SendComposed(void*) {
    if (ComposedCount > 0) SendInput(ComposedCount, Composed, sizeof(INPUT));
    ComposedCount = 0;
}

// Scan code 0 or kResultScanCode, which no keyboard sends, so that the key
// can be told from the user's own keys.
void Compose(WORD virtualKey, WORD scan, DWORD flags) {
    if (ComposedCount == kComposedCapacity) SendComposed(nullptr);
    INPUT& input = Composed[ComposedCount++];
    input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtualKey;
    input.ki.wScan = scan;
    input.ki.dwFlags = flags;
}

void KeyEvent(void*, uint8_t virtualKey, bool release) {
    Compose(virtualKey, kResultScanCode, release ? KEYEVENTF_KEYUP : 0);
}

// VkKeyScanExW gives the key in the low byte and the shift state in the
// high one: 2 Ctrl, 4 Alt, 1 Shift; -1 when the layout has no key for it.
bool LayoutTypesEuroWithCtrlAltE(void*) {
    const SHORT key = VkKeyScanExW(0x20AC, GetKeyboardLayout(0));
    if (key == -1) return false;
    return LOBYTE(key) == 'E' && (HIBYTE(key) & 7) == 6;
}

void CharacterEvent(void*, uint16_t character, bool release) {
    Compose(0, character, KEYEVENTF_UNICODE | (release ? KEYEVENTF_KEYUP : 0));
}

void Beep(void*) { MessageBeep(MB_ICONASTERISK); }

HGLOBAL LockedClipboardData = nullptr;

void CopySelection(void*) {
    SendMessageA(GetFocus(), WM_COPY, 0, 0);
    SendMessageA(GetActiveWindow(), WM_COPY, 0, 0);
}

bool OpenClipboardText(void*, const char** text, std::size_t* size) {
    if (!OpenClipboard(GetActiveWindow())) return false;  // another program holds it open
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
    Compose(virtualKey, 0, (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (release ? KEYEVENTF_KEYUP : 0));
}

void CloseClipboardText(void*) {
    if (LockedClipboardData != nullptr) GlobalUnlock(LockedClipboardData);
    LockedClipboardData = nullptr;
    CloseClipboard();
}

bool CaretPosition(void*, CaretSpot* spot) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &info) || info.hwndCaret == nullptr) return false;
    *spot = {reinterpret_cast<uintptr_t>(info.hwndCaret), info.rcCaret.left, info.rcCaret.top};
    return true;
}

int16_t KeyScan(void*, char character) { return VkKeyScanExA(character, GetKeyboardLayout(0)); }

// One read of the thread's key state instead of four.
uint8_t Modifiers(void*, uint8_t pressedKey) {
    BYTE keys[256];
    if (!GetKeyboardState(keys)) return 0;
    uint8_t held = 0;
    const auto down = [&keys](int a, int b, int c) { return ((keys[a] | keys[b] | keys[c]) & 0x80) != 0; };
    if (down(VK_SHIFT, VK_LSHIFT, VK_RSHIFT)) held |= kShiftHeld;
    if (down(VK_CONTROL, VK_LCONTROL, VK_RCONTROL)) held |= kControlHeld;
    // Wine reports AltGr as the right Alt alone.
    if (down(VK_MENU, VK_LMENU, VK_RMENU)) held |= kAltHeld;
    if (((keys[VK_LWIN] | keys[VK_RWIN]) & 0x80) != 0) held |= kWindowsHeld;
    if ((keys[VK_RMENU] & 0x80) != 0) held |= kRightAltHeld;
    if ((keys[VK_CAPITAL] & 1) != 0) held |= kCapsLockOn;
    // The mouse buttons' codes come before VK_BACK.
    for (int key = VK_BACK; key < 256; ++key) {
        const bool known = key == pressedKey || IsModifierKey(key) || key == VK_SHIFT || key == VK_LSHIFT ||
                           key == VK_RSHIFT || key == VK_CAPITAL;
        if (!known && (keys[key] & 0x80) != 0) {
            held |= kOtherKeyHeld;
            break;
        }
    }
    return held;
}

bool IsEditClass(HWND window) {
    wchar_t name[16];
    const int length = GetClassNameW(window, name, sizeof name / sizeof name[0]);
    if (length == 4 && lstrcmpiW(name, L"Edit") == 0) return true;
    if (length < 8) return false;
    name[8] = L'\0';
    return lstrcmpiW(name, L"RichEdit") == 0;
}

// The focus window is one of this thread's, so these messages are plain
// calls of its window procedure. Edit and rich edit controls count the
// caret in characters of the line that EM_GETLINE copies.
// Not inlined: PeekAroundCaret reads the same.
__attribute__((noinline)) TextPeek ReadSelection(void*, uintptr_t window, SelectionRead* selection) {
    HWND focus = reinterpret_cast<HWND>(window);
    if (focus == nullptr || !IsEditClass(focus)) return TextPeek::NoEditControl;
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const LRESULT line = SendMessageW(focus, EM_LINEFROMCHAR, start, 0);
    const LRESULT lineStart = SendMessageW(focus, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    if (line < 0 || lineStart < 0 || static_cast<DWORD>(lineStart) > start || end < start) return TextPeek::ReadFailed;
    constexpr WORD kLineChars = 512;
    wchar_t text[kLineChars];
    text[0] = static_cast<wchar_t>(kLineChars);  // EM_GETLINE takes the buffer's size in its first word
    const LRESULT copied = SendMessageW(focus, EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text));
    const DWORD column = start - static_cast<DWORD>(lineStart);
    const DWORD endColumn = end - static_cast<DWORD>(lineStart);
    // A line that filled the buffer may go on: nothing is known after it.
    if (copied < 0 || column > static_cast<DWORD>(copied) || (copied == kLineChars && endColumn >= kLineChars))
        return TextPeek::ReadFailed;
    const DWORD lineEnd = static_cast<DWORD>(copied);
    const DWORD last = endColumn < lineEnd ? endColumn : lineEnd;
    selection->Start = start;
    selection->End = end;
    selection->Before = column > 0 ? static_cast<uint16_t>(text[column - 1]) : 0;
    selection->After = endColumn < lineEnd ? static_cast<uint16_t>(text[endColumn]) : 0;
    selection->PastLine = endColumn > lineEnd;
    selection->Length = last - column;
    for (DWORD i = 0; i < selection->Length && i < kSelectionTextSize; ++i)
        selection->Text[i] = static_cast<uint16_t>(text[column + i]);
    return TextPeek::Read;
}

TextPeek PeekAroundCaret(void* context, uintptr_t focus, uint16_t* before, uint16_t* after) {
    SelectionRead selection;
    const TextPeek peek = ReadSelection(context, focus, &selection);
    if (peek == TextPeek::Read) {
        *before = selection.Before;
        *after = selection.After;
    }
    return peek;
}

void SelectRange(void*, uint32_t start, uint32_t end) { SendMessageW(GetFocus(), EM_SETSEL, start, end); }

// What the clipboard held before a copy request: a text, kept as Unicode
// (the system makes the 8-bit forms and the locale from it again), or nothing.
constexpr SIZE_T kSavedChars = 4096;
wchar_t SavedText[kSavedChars];
SIZE_T SavedSize = 0;  // in bytes, the zero included; 0: no text
DWORD SavedSequence = 0;

bool SaveText() {
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    const wchar_t* text = data ? static_cast<const wchar_t*>(GlobalLock(data)) : nullptr;
    if (text == nullptr) return false;
    const SIZE_T chars = GlobalSize(data) / sizeof(wchar_t);
    SIZE_T length = 0;
    while (length < chars && length < kSavedChars && text[length] != 0) ++length;
    const bool fits = length < kSavedChars;
    if (fits) {
        memcpy(SavedText, text, length * sizeof(wchar_t));
        SavedText[length] = 0;
        SavedSize = (length + 1) * sizeof(wchar_t);
    }
    GlobalUnlock(data);
    return fits;
}

bool SaveClipboard(void*) {
    if (!OpenClipboard(GetActiveWindow())) return false;
    SavedSize = 0;
    bool restorable = true;
    bool hasText = false;
    for (UINT format = EnumClipboardFormats(0); format != 0; format = EnumClipboardFormats(format)) {
        if (format == CF_TEXT || format == CF_OEMTEXT || format == CF_UNICODETEXT) hasText = true;
        else if (format != CF_LOCALE) restorable = false;  // a picture, a rich text, files, a program's own format
    }
    if (restorable && hasText) restorable = SaveText();
    SavedSequence = GetClipboardSequenceNumber();
    CloseClipboard();
    return restorable;
}

bool ClipboardChanged(void*) { return GetClipboardSequenceNumber() != SavedSequence; }

bool RestoreClipboard(void*) {
    if (GetClipboardSequenceNumber() == SavedSequence) return true;
    if (!OpenClipboard(GetActiveWindow())) return false;
    bool restored = EmptyClipboard() != FALSE;
    if (restored && SavedSize != 0) {
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, SavedSize);
        void* locked = memory ? GlobalLock(memory) : nullptr;
        if (locked != nullptr) {
            memcpy(locked, SavedText, SavedSize);
            GlobalUnlock(memory);
        }
        restored = locked != nullptr && SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        if (!restored && memory) GlobalFree(memory);
    }
    CloseClipboard();
    return restored;
}

bool IsNumLockOn(void*) { return (GetKeyState(VK_NUMLOCK) & 1) != 0; }

// MapVirtualKeyExW gives a key's character without modifiers; "." where the
// layout names none.
uint16_t KeypadDecimalCharacter(void*) {
    const UINT character = MapVirtualKeyExW(VK_DECIMAL, MAPVK_VK_TO_CHAR, GetKeyboardLayout(0)) & 0xFFFF;
    return character != 0 ? static_cast<uint16_t>(character) : u'.';
}

bool HasKeyboard(void*, uintptr_t window) {
    HWND foreground = GetForegroundWindow();
    return window != 0 && reinterpret_cast<HWND>(window) == GetFocus() && foreground != nullptr &&
           GetWindowThreadProcessId(foreground, nullptr) == GetCurrentThreadId();
}

// ToUnicodeEx costs tens of microseconds under Wine; MapVirtualKeyExW well
// under one. Its answer for the key (its character without modifiers) comes
// with each answer kept, so a layout switched without a new handle, which
// changes it, asks again.
struct KeptCharacter {
    HKL Layout;
    UINT Plain;
    uint8_t VirtualKey;
    uint8_t Modifiers;
    uint16_t Character;
};
constexpr unsigned kKeptCharacterCount = 16;  // a power of two: the key and the modifiers pick one by their low bits
KeptCharacter KeptCharacters[kKeptCharacterCount];

uint16_t KeyCharacter(void*, uint8_t virtualKey, uint8_t modifiers) {
    const HKL layout = GetKeyboardLayout(0);
    // With another key held, which the kept answers do not know, the key is
    // asked with the keys held now, and the answer is not kept.
    const bool otherKeyHeld = (modifiers & kOtherKeyHeld) != 0;
    const UINT plain = otherKeyHeld ? 0 : MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_CHAR, layout);
    KeptCharacter& kept = KeptCharacters[(virtualKey ^ (modifiers << 3)) & (kKeptCharacterCount - 1)];
    if (!otherKeyHeld && kept.Layout == layout && kept.Plain == plain && kept.VirtualKey == virtualKey &&
        kept.Modifiers == modifiers)
        return kept.Character;
    BYTE keys[256] = {};
    if (otherKeyHeld) {
        if (!GetKeyboardState(keys)) return 0;
    } else {
        if ((modifiers & kShiftHeld) != 0) keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
        if ((modifiers & kCapsLockOn) != 0) keys[VK_CAPITAL] = 1;
    }
    WCHAR typed[4];
    // Flag 4: the keyboard state, a pending dead key included, stays as it is.
    const int count =
        ToUnicodeEx(virtualKey, MapVirtualKeyExW(virtualKey, MAPVK_VK_TO_VSC, layout), keys, typed, 4, 4, layout);
    const uint16_t character = count == 1 ? static_cast<uint16_t>(typed[0]) : 0;
    // A dead key pending changes the answer: only a plain one is kept.
    if (count == 1 && !otherKeyHeld) kept = {layout, plain, virtualKey, modifiers, character};
    return character;
}

const HookPlatform Win32Platform = {
    .Context = nullptr,
    .TakeSettingsSnapshot = TakeSettingsSnapshot,
    .CallNextHook = CallNextHook,
    .FocusWindow = FocusWindow,
    .AskYesNo = AskYesNo,
    .Repaint = Repaint,
    .IsCapsLockOn = IsCapsLockOn,
    .KeyEvent = KeyEvent,
    .LayoutTypesEuroWithCtrlAltE = LayoutTypesEuroWithCtrlAltE,
    .CharacterEvent = CharacterEvent,
    .Beep = Beep,
    .CopySelection = CopySelection,
    .OpenClipboardText = OpenClipboardText,
    .EmptyAndCloseClipboard = EmptyAndCloseClipboard,
    .CloseClipboardText = CloseClipboardText,
    .Milliseconds = Milliseconds,
    .ReplayKey = ReplayKey,
    .CaretPosition = CaretPosition,
    .KeyScan = KeyScan,
    .Modifiers = Modifiers,
    .PeekAroundCaret = PeekAroundCaret,
    .ReadSelection = ReadSelection,
    .SelectRange = SelectRange,
    .SaveClipboard = SaveClipboard,
    .ClipboardChanged = ClipboardChanged,
    .RestoreClipboard = RestoreClipboard,
    .IsNumLockOn = IsNumLockOn,
    .KeypadDecimalCharacter = KeypadDecimalCharacter,
    .SendComposed = SendComposed,
    .HasKeyboard = HasKeyboard,
    .KeyCharacter = KeyCharacter,
};

// Runs on every mouse message of every hooked thread: it only notes a
// button press, which may move the caret without a key.
LRESULT CALLBACK MouseProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code >= 0) OnMouseMessage(State, static_cast<uint32_t>(wParam));
    return CallNextHookEx(MouseHookHandle, code, wParam, lParam);
}

}  // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
    ModuleInstance = instance;
    return TRUE;
}

LRESULT CALLBACK MERVINTAPROC(int code, WPARAM wParam, LPARAM lParam) {
    return HandleKeyEvent(State, Win32Platform, code, wParam, lParam);
}

HHOOK WINAPI INSTALLHOOK() {
    HookHandle = SetWindowsHookExA(WH_KEYBOARD, MERVINTAPROC, ModuleInstance, 0);
    State.InInstallingProcess = HookHandle != nullptr;
    if (HookHandle != nullptr) MouseHookHandle = SetWindowsHookExA(WH_MOUSE, MouseProc, ModuleInstance, 0);
    return HookHandle;
}

BOOL WINAPI UNINSTALLHOOK() {
    if (MouseHookHandle != nullptr) UnhookWindowsHookEx(MouseHookHandle);
    MouseHookHandle = nullptr;
    return UnhookWindowsHookEx(HookHandle);
}

int WINAPI WEP(int) { return 1; }

}  // extern "C"
