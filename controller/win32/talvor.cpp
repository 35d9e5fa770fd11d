// TALVOR.exe: start-up and the message loop, the window procedure with the
// notification icon, the painting and the quit sequence, and the controller's
// seam over Win32. The decisions live in controller/*.cpp; this file only
// makes the calls, in their order.
#include <windows.h>
#include <shellapi.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "controller/command_ids.h"
#include "controller/build_check.h"
#include "controller/commands.h"
#include "controller/controller_state.h"
#include "controller/helper_watch.h"
#include "controller/platform.h"
#include "controller/publish.h"
#include "controller/rates_download.h"
#include "controller/startup.h"
#include "controller/user_rate.h"
#include "controller/win32/glue.h"
#include "helper/command_line.h"
#include "kambrelix_build_id.h"
#include "shared/settings_block.h"
#include "shared/virtual_keys.h"
#include "shared/win32/owned.h"
#include "shared/win32/wide_text.h"
#include "tools/eurorate/system_files.h"

extern "C" {
LRESULT CALLBACK TALVORPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
}

namespace {

constexpr char kClassName[] = "KAMBRELIX";
// In the session's own namespace, beside the block, under a name of its own:
// the block's name is taken by the block.
constexpr char kInstanceMutexName[] = "Local\\KAMBRELIX.TALVOR";
constexpr char kWindowTitle[] = "KAMBRELIX 3.1";
constexpr char kTip[] = "KAMBRELIX 3.1";
constexpr char kFontPath[] = "C:\\WINDOWS\\SYSTEM\\EURO.FOT";
constexpr UINT kIconMessage = ICON_MESSAGE;

static_assert(NOTIFYICONDATAA_V1_SIZE == 88, "the notification record is the platform's first, 88-byte layout");

// The platform's values that the portable code states as its own numbers.
static_assert(kVkBack == VK_BACK && kVkReturn == VK_RETURN && kVkShift == VK_SHIFT && kVkControl == VK_CONTROL &&
              kVkMenu == VK_MENU && kVkCapital == VK_CAPITAL && kVkSpace == VK_SPACE && kVkEnd == VK_END &&
              kVkHome == VK_HOME && kVkLeft == VK_LEFT && kVkRight == VK_RIGHT && kVkInsert == VK_INSERT &&
              kVkDelete == VK_DELETE && kVkE == 'E' && kVkNumpad0 == VK_NUMPAD0 && kVkDecimal == VK_DECIMAL &&
              kVkF12 == VK_F12 && kVkNumLock == VK_NUMLOCK && kVkOemSemicolon == VK_OEM_1 &&
              kVkOemComma == VK_OEM_COMMA && kVkOemPeriod == VK_OEM_PERIOD && kVkOemQuote == VK_OEM_7 &&
              kVkPacket == VK_PACKET);
static_assert(kMenuUnchecked == MF_UNCHECKED && kMenuChecked == MF_CHECKED);
static_assert(kMbIconInformation == (MB_OK | MB_ICONINFORMATION) && kMbIconExclamation == (MB_OK | MB_ICONEXCLAMATION));
static_assert(kLanguageFrenchFrance == MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH) &&
              kLanguageFrenchBelgium == MAKELANGID(LANG_FRENCH, SUBLANG_FRENCH_BELGIAN));

void UnmapView(uint8_t* view) { UnmapViewOfFile(view); }
void DeleteBitmap(HBITMAP bitmap) { DeleteObject(bitmap); }
// Waits for no callback still running before the handle it waits on goes.
void StopWaiting(HANDLE wait) { UnregisterWaitEx(wait, INVALID_HANDLE_VALUE); }
using OwnedHandle = Owned<HANDLE, CloseHandle>;
using OwnedLibrary = Owned<HMODULE, FreeLibrary>;

HINSTANCE ModuleInstance = nullptr;
HWND MainWindow = nullptr;
HMENU MenuHandle = nullptr;
HICON ClassIcon = nullptr;
// Held until the process ends: a second controller finds it taken.
OwnedHandle InstanceMutex;
Owned<HBITMAP, DeleteBitmap> Picture;
OwnedHandle Block;
Owned<uint8_t*, UnmapView> SettingsView;  // empty whenever the block is not mapped: nothing is stored then
OwnedLibrary HookLibrary;
bool HookInstalled = false;
bool FontAdded = false;
// From MERVINTA.dll beside the program, bound by name at start-up: loaded
// by the program itself, not by the system's loader, so that a missing or
// foreign library is told to the user instead of failing in silence.
HHOOK(WINAPI* INSTALLHOOK)() = nullptr;
BOOL(WINAPI* UNINSTALLHOOK)() = nullptr;
OwnedHandle HelperProcess;  // TALVOR64.exe, while it runs for this controller
DWORD HelperThreadId = 0;
bool QuitDone = false;  // the quit sequence runs once, whichever way the program ends
NOTIFYICONDATAA NotifyRecord = {};
ControllerState State = InitialControllerState();

// The seam.

void Store(void*, BlockField field, uint32_t value) {
    if (SettingsView) StoreField(SettingsView.Get(), field, value);
}

uint32_t Load(void*, BlockField field) { return SettingsView ? LoadField(SettingsView.Get(), field) : 0; }

void StoreRateText(void*, const char* text) {
    if (SettingsView) StoreUserRateText(SettingsView.Get(), text);
}

void LoadRateText(void*, char* out) {
    out[0] = '\0';
    if (SettingsView) LoadUserRateText(SettingsView.Get(), out);
}

void SetMenuMark(void*, uint32_t item, uint32_t check) { CheckMenuItem(MenuHandle, item, MF_BYCOMMAND | check); }

void GrayMenuItem(void*, uint32_t item) { EnableMenuItem(MenuHandle, item, MF_BYCOMMAND | MF_GRAYED); }

void PostCommand(void*, uint32_t command) { PostMessageA(MainWindow, WM_COMMAND, command, 0); }

void QuitSequence();
void Quit(void*) { QuitSequence(); }

void ShowMessage(void*, uintptr_t owner, const char* text, const char* caption, uint32_t style) {
    MessageBoxA(reinterpret_cast<HWND>(owner), text, caption, style);
}

// The program is found along the path the system's way and shown maximised;
// the command line is the fixed text of the controller, never a user's.
bool RunCommandLine(void*, const char* commandLine) {
    static wchar_t wide[kWideTextSize];
    if (MultiByteToWideChar(CP_ACP, 0, commandLine, -1, wide, kWideTextSize) == 0) return false;
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMAXIMIZED;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(nullptr, wide, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) return false;
    const OwnedHandle process(started.hProcess);
    const OwnedHandle thread(started.hThread);
    return true;
}

// The page is handed to the shell as a file, never put into a command line,
// so no folder name can add words to a command. Wide calls: the folder may
// have any name.
PageOpening OpenShippedPage(void*, const char* page, char* shownPath, std::size_t shownSize) {
    static wchar_t path[kWideTextSize];
    const DWORD length = GetModuleFileNameW(nullptr, path, kWideTextSize);
    if (length == 0 || length >= kWideTextSize) return PageOpening::NotShipped;
    DWORD end = length;
    while (end > 0 && path[end - 1] != L'\\' && path[end - 1] != L'/') --end;
    const wchar_t folder[] = L"web\\";
    constexpr std::size_t kFolderLength = sizeof folder / sizeof folder[0] - 1;
    std::size_t pageLength = 0;
    while (page[pageLength] != '\0') ++pageLength;
    if (end + kFolderLength + pageLength >= kWideTextSize) return PageOpening::NotShipped;
    for (std::size_t i = 0; i < kFolderLength; ++i) path[end++] = folder[i];
    for (std::size_t i = 0; i < pageLength; ++i) path[end++] = static_cast<wchar_t>(page[i]);
    path[end] = L'\0';
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return PageOpening::NotShipped;
    }
    // Shown to the user if nothing opens it: in the system's code page, as
    // the message box takes it.
    shownPath[0] = '\0';
    if (WideCharToMultiByte(CP_ACP, 0, path, -1, shownPath, static_cast<int>(shownSize), nullptr, nullptr) == 0) {
        shownPath[0] = '\0';
    }
    // More than 32: a program took the page. No program for the file's type
    // (or none that starts) gives 32 or less.
    const auto opened =
        reinterpret_cast<INT_PTR>(ShellExecuteW(MainWindow, L"open", path, nullptr, nullptr, SW_SHOWMAXIMIZED));
    return opened > 32 ? PageOpening::Opened : PageOpening::NoProgram;
}

bool FindUserRatesFile(void*, char* path, std::size_t size) {
    const std::string file = UserRatesFilePath();
    if (file.empty() || file.size() + 1 > size) return false;
    const DWORD attributes = GetFileAttributesA(file.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    std::memcpy(path, file.c_str(), file.size() + 1);
    return true;
}

bool StartRatesDownload(void*) { return StartRatesDownloadThread(MainWindow); }

bool AskYesNo(void*, uintptr_t owner, const char* text, const char* caption) {
    return MessageBoxA(reinterpret_cast<HWND>(owner), text, caption, MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

int32_t RunUserRateDialog(void*) {
    return static_cast<int32_t>(DialogBoxParamA(ModuleInstance, "BOITE_1", MainWindow, USERDEFINEDPROC, 0));
}

HWND DialogOf(uintptr_t dialog) { return reinterpret_cast<HWND>(dialog); }

void PlaceDialog(void*, uintptr_t dialog) {
    RECT main;
    GetWindowRect(MainWindow, &main);
    MoveWindow(DialogOf(dialog), main.left + 45, main.top + 22, 240, 240, TRUE);
}

void CheckRadio(void*, uintptr_t dialog, uint32_t first, uint32_t last, uint32_t checked) {
    CheckRadioButton(DialogOf(dialog), first, last, checked);
}

void SetCheckBox(void*, uintptr_t dialog, uint32_t item, uint32_t checked) {
    CheckDlgButton(DialogOf(dialog), item, checked);
}

void SetItemText(void*, uintptr_t dialog, uint32_t item, const char* text) {
    SetDlgItemTextA(DialogOf(dialog), item, text);
}

void GetItemText(void*, uintptr_t dialog, uint32_t item, char* buffer, std::size_t size) {
    buffer[0] = '\0';
    GetDlgItemTextA(DialogOf(dialog), item, buffer, static_cast<int>(size));
}

void FinishDialog(void*, uintptr_t dialog, int32_t result) { EndDialog(DialogOf(dialog), result); }

void BringToFront(void*, uintptr_t window) { SetForegroundWindow(GetLastActivePopup(reinterpret_cast<HWND>(window))); }

std::size_t ReadProfileString(void*, const char* section, const char* key, const char* defaultText, char* buffer,
                              std::size_t size, const char* file) {
    return GetPrivateProfileStringA(section, key, defaultText, buffer, static_cast<DWORD>(size), file);
}

// WM_NEXTDLGCTL moves the focus the dialog's way: the edit box's text comes
// selected, ready to be typed over.
void FocusItem(void*, uintptr_t dialog, uint32_t item) {
    SetActiveWindow(DialogOf(dialog));
    SendMessageA(DialogOf(dialog), WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(DialogOf(dialog), item)), TRUE);
}

const ControllerPlatform Platform = {
    .Context = nullptr,
    .Store = Store,
    .Load = Load,
    .StoreRateText = StoreRateText,
    .LoadRateText = LoadRateText,
    .SetMenuMark = SetMenuMark,
    .GrayMenuItem = GrayMenuItem,
    .PostCommand = PostCommand,
    .Quit = Quit,
    .ShowMessage = ShowMessage,
    .RunCommandLine = RunCommandLine,
    .RunUserRateDialog = RunUserRateDialog,
    .PlaceDialog = PlaceDialog,
    .CheckRadio = CheckRadio,
    .SetCheckBox = SetCheckBox,
    .SetItemText = SetItemText,
    .GetItemText = GetItemText,
    .FinishDialog = FinishDialog,
    .ReadProfileString = ReadProfileString,
    .FocusItem = FocusItem,
    .OpenShippedPage = OpenShippedPage,
    .FindUserRatesFile = FindUserRatesFile,
    .StartRatesDownload = StartRatesDownload,
    .AskYesNo = AskYesNo,
    .BringToFront = BringToFront,
};

// The 64-bit helper.

// A 32-bit hook library cannot be loaded into a 64-bit process: on 64-bit
// Windows the helper beside this program hooks those. Without it, or when it
// fails, 32-bit programs still convert.
bool IsOn64BitWindows() {
    using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
    // Looked up, not imported, so that the program still loads on 32-bit
    // systems that lack it.
    const auto isWow64Process = reinterpret_cast<IsWow64ProcessFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process")));
    BOOL wow64 = FALSE;
    return isWow64Process != nullptr && isWow64Process(GetCurrentProcess(), &wow64) && wow64;
}

// Posted from the thread pool when the helper's process has ended.
constexpr UINT kHelperEndedMessage = WM_APP + 2;
constexpr UINT kHelperNotStartedMessage = WM_APP + 3;
Owned<HANDLE, StopWaiting> HelperWait;
HelperWatch HelperWatchState = {};

void CALLBACK OnHelperProcessSignalled(void*, BOOLEAN) { PostMessageA(MainWindow, kHelperEndedMessage, 0, 0); }

// Wide calls: the folder may have any name. The helper is watched through
// its process handle, never its id, which the system may give to another
// process once it has ended.
bool StartHelper() {
    static wchar_t ownPath[kWideTextSize];
    static wchar_t helperPath[kWideTextSize];
    static wchar_t commandLine[kWideTextSize + kHelperCommandLineExtra];
    const DWORD length = GetModuleFileNameW(nullptr, ownPath, kWideTextSize);
    if (length == 0 || length >= kWideTextSize) return false;
    if (!PathBeside(ownPath, kHelperFileName, helperPath, kWideTextSize)) return false;
    if (!FormatHelperCommandLine(helperPath, GetCurrentProcessId(), commandLine,
                                 kWideTextSize + kHelperCommandLineExtra)) {
        return false;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started = {};
    if (!CreateProcessW(helperPath, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        return false;
    }
    const OwnedHandle thread(started.hThread);
    HelperProcess.Reset(started.hProcess);
    HelperThreadId = started.dwThreadId;
    HANDLE wait = nullptr;
    if (RegisterWaitForSingleObject(&wait, HelperProcess.Get(), OnHelperProcessSignalled, nullptr, INFINITE,
                                    WT_EXECUTEONLYONCE)) {
        HelperWait.Reset(wait);
    }
    return true;
}

uint64_t MillisecondsRun(HANDLE process) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) return 0;
    const uint64_t start = (static_cast<uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
    const uint64_t end = (static_cast<uint64_t>(exited.dwHighDateTime) << 32) | exited.dwLowDateTime;
    return end > start ? (end - start) / 10000 : 0;  // 100 ns units
}

// The helper ended while the controller runs: started again, or, after a
// few tries, given up on with one message.
void HelperEndedWhileRunning() {
    if (!HelperProcess) return;  // ended by the quit sequence
    HelperWait.Reset();
    uint64_t ran = MillisecondsRun(HelperProcess.Get());
    HelperProcess.Reset();
    HelperThreadId = 0;
    for (;;) {
        switch (OnHelperEnded(HelperWatchState, ran, QuitDone)) {
            case HelperEnded::Restart:
                if (StartHelper()) return;
                ran = 0;  // not started: as if it ended at once
                continue;
            case HelperEnded::GiveUp:
                MessageBoxA(MainWindow, kHelperGivenUpText, "KAMBRELIX", MB_OK | MB_ICONEXCLAMATION);
                return;
            case HelperEnded::Ignore:
                return;
        }
    }
}

// Asks the helper to remove its hooks and end, and waits for it a little;
// one that does not end in time is ended.
void EndHelper() {
    if (!HelperProcess) return;
    HelperWait.Reset();
    PostThreadMessageA(HelperThreadId, WM_QUIT, 0, 0);
    if (WaitForSingleObject(HelperProcess.Get(), 3000) != WAIT_OBJECT_0) {
        TerminateProcess(HelperProcess.Get(), 1);
        WaitForSingleObject(HelperProcess.Get(), 1000);
    }
    HelperProcess.Reset();
    HelperThreadId = 0;
}

// The window.

// What the controller acquired, released the same way whether start-up
// fails or the program quits; each owner releases only what it holds. The
// hooks go before the block, so that no hook procedure reads the block after
// it is released, and before their library.
void ReleaseAll() {
    if (HookInstalled) UNINSTALLHOOK();
    HookInstalled = false;
    INSTALLHOOK = nullptr;
    UNINSTALLHOOK = nullptr;
    HookLibrary.Reset();
    EndHelper();
    SettingsView.Reset();
    Block.Reset();
    Picture.Reset();
    if (FontAdded && RemoveFontResourceA(kFontPath) != 0) SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
    FontAdded = false;
    if (NotifyRecord.cbSize != 0) Shell_NotifyIconA(NIM_DELETE, &NotifyRecord);
}

void QuitSequence() {
    if (QuitDone) return;
    QuitDone = true;
    PostQuitMessage(0);
    ReleaseAll();
}

void HideIntoTray(HWND window) {
    NotifyRecord = {};
    NotifyRecord.cbSize = NOTIFYICONDATAA_V1_SIZE;
    NotifyRecord.hWnd = window;
    NotifyRecord.uID = 0;
    NotifyRecord.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    NotifyRecord.uCallbackMessage = kIconMessage;
    NotifyRecord.hIcon = ClassIcon;
    lstrcpyA(NotifyRecord.szTip, kTip);
    ShowWindow(window, SW_HIDE);
    Shell_NotifyIconA(NIM_ADD, &NotifyRecord);
}

void RestoreFromTray(HWND window) {
    Shell_NotifyIconA(NIM_DELETE, &NotifyRecord);
    ShowWindow(window, SW_SHOWNORMAL);
}

// The whole picture at every paint, whatever part is invalid; 200 rows are
// copied from the 182 of the bitmap. The client area is larger than the
// picture (by two pixels under Wine, more once the window is resized): the
// rest takes the picture's own background, the colour of its bottom-left
// pixel, so no strip of another colour shows beside it.
void PaintPicture(HWND window) {
    PAINTSTRUCT paint;
    HDC windowContext = BeginPaint(window, &paint);
    HDC memoryContext = CreateCompatibleDC(windowContext);
    HGDIOBJ previous = SelectObject(memoryContext, Picture.Get());
    BitBlt(windowContext, 0, 0, 320, 200, memoryContext, 0, 0, SRCCOPY);
    const COLORREF background = GetPixel(memoryContext, 0, 181);
    SelectObject(memoryContext, previous);
    DeleteDC(memoryContext);
    RECT client;
    GetClientRect(window, &client);
    if (background != CLR_INVALID) {
        HBRUSH brush = CreateSolidBrush(background);
        const RECT right = {320, 0, client.right, client.bottom};
        const RECT below = {0, 182, 320, client.bottom};
        if (right.right > right.left) FillRect(windowContext, &right, brush);
        if (below.bottom > below.top) FillRect(windowContext, &below, brush);
        DeleteObject(brush);
    }
    EndPaint(window, &paint);
}

// A controller that cannot work does not run half-working: it releases what
// it acquired, says why, and ends with a nonzero code.
[[noreturn]] void FailStart(const char* reason, DWORD error) {
    QuitDone = true;  // the window's destruction below must not run the quit sequence
    ReleaseAll();
    if (MainWindow != nullptr) {
        DestroyWindow(MainWindow);
        MainWindow = nullptr;
    }
    char text[1024];
    if (error != 0) {
        wsprintfA(text, "The euro converter could not start: %s\r(System error %lu.)", reason,
                  static_cast<unsigned long>(error));
    } else {
        wsprintfA(text, "The euro converter could not start: %s", reason);
    }
    MessageBoxA(nullptr, text, "KAMBRELIX", MB_OK | MB_ICONERROR);
    ExitProcess(1);
}

// The state of a file beside the program, by the build mark among its
// resources (read as data: a file of either width, never run).
BesideFileState BesideFile(const wchar_t* fileName, wchar_t* path, std::size_t size) {
    static wchar_t ownPath[kWideTextSize];
    const DWORD length = GetModuleFileNameW(nullptr, ownPath, kWideTextSize);
    if (length == 0 || length >= kWideTextSize || !PathBeside(ownPath, fileName, path, size)) {
        return BesideFileState::Unreadable;
    }
    const DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return BesideFileState::Missing;
    const OwnedLibrary library(LoadLibraryExW(path, nullptr, LOAD_LIBRARY_AS_DATAFILE));
    if (!library) return BesideFileState::Unreadable;
    const HMODULE module = library.Get();
    BesideFileState state = BesideFileState::OtherBuild;
    const char own[] = KAMBRELIX_BUILD_ID;
    if (HRSRC mark = FindResourceW(module, L"KAMBRELIX_BUILD", MAKEINTRESOURCEW(10))) {  // RT_RCDATA
        HGLOBAL loaded = LoadResource(module, mark);
        const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
        if (bytes != nullptr && SizeofResource(module, mark) == sizeof own - 1 &&
            std::memcmp(bytes, own, sizeof own - 1) == 0) {
            state = BesideFileState::SameBuild;
        }
    }
    return state;
}

// Stops start-up, with the reason, when a file beside the program is not of
// its build; the hook library must be there. Its path goes into path.
void CheckBesideFile(const wchar_t* fileName, const char* shownName, bool required, wchar_t* path) {
    char reason[512];
    if (StartRefusal(shownName, BesideFile(fileName, path, kWideTextSize), required, reason, sizeof reason)) {
        FailStart(reason, 0);
    }
}

// The hook library beside the program, and nowhere else along the path.
void LoadHookLibrary() {
    static wchar_t path[kWideTextSize];
    CheckBesideFile(L"MERVINTA.dll", "MERVINTA.dll", true, path);
    HookLibrary.Reset(LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
    if (!HookLibrary) FailStart("its library MERVINTA.dll could not be loaded.", GetLastError());
    INSTALLHOOK =
        reinterpret_cast<HHOOK(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(HookLibrary.Get(), "INSTALLHOOK")));
    UNINSTALLHOOK =
        reinterpret_cast<BOOL(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(HookLibrary.Get(), "UNINSTALLHOOK")));
    if (INSTALLHOOK == nullptr || UNINSTALLHOOK == nullptr) {
        FailStart("its library MERVINTA.dll lacks the keyboard hook.", GetLastError());
    }
}

// The download's one message, unless the controller has quit meanwhile.
void FinishRatesDownload(DownloadReport* report) {
    static const DownloadReport noMemory = {
        false, std::string("Download Rates failed: out of memory.") + kDownloadFailedQuestion};
    if (!QuitDone) RatesDownloadFinished(State, Platform, report != nullptr ? *report : noMemory);
    delete report;
}

}  // namespace

ControllerState& TalvorState() { return State; }
const ControllerPlatform& TalvorPlatform() { return Platform; }

extern "C" LRESULT CALLBACK TALVORPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_DESTROY:
            QuitSequence();
            return 0;
        case WM_PAINT:
            PaintPicture(window);
            return 0;
        case WM_SIZE:
            if (wParam == SIZE_MINIMIZED) HideIntoTray(window);
            return 0;
        case kIconMessage:
            if (wParam == 0 && lParam == WM_LBUTTONDBLCLK) RestoreFromTray(window);
            return 0;
        case WM_COMMAND:
            // Once quit, a command still in the queue finds nothing to act on.
            if (!QuitDone) HandleCommand(State, Platform, static_cast<uint32_t>(wParam), static_cast<uint32_t>(lParam));
            return 0;
        case kHelperEndedMessage:
            HelperEndedWhileRunning();
            return 0;
        case kHelperNotStartedMessage:
            if (!QuitDone) MessageBoxA(window, kHelperNotStartedText, "KAMBRELIX", MB_OK | MB_ICONEXCLAMATION);
            return 0;
        case kRatesDownloadMessage:
            FinishRatesDownload(reinterpret_cast<DownloadReport*>(lParam));
            return 0;
        case WM_LBUTTONDOWN:
        case WM_CHAR:
            return 0;
        default:
            return DefWindowProcA(window, message, wParam, lParam);
    }
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // One controller per desktop; a second start leaves the first untouched.
    // Decided before anything is made, by a named mutex that the process
    // holds until it ends: taking it is atomic, where a look for the window
    // lets two starts close together both pass before either window exists.
    // The look stays for a controller that holds no such mutex.
    InstanceMutex.Reset(CreateMutexA(nullptr, FALSE, kInstanceMutexName));
    if (InstanceMutex && GetLastError() == ERROR_ALREADY_EXISTS) {
        ExitProcess(0);
    }
    if (FindWindowA(kClassName, nullptr) != nullptr) ExitProcess(0);

    ModuleInstance = GetModuleHandleA(nullptr);

    // Nothing of another build beside the program: the 64-bit pair, when
    // there, is checked as well on a system that would run it.
    LoadHookLibrary();
    if (IsOn64BitWindows()) {
        static wchar_t path[kWideTextSize];
        CheckBesideFile(kHelperFileName, "TALVOR64.exe", false, path);
        CheckBesideFile(kHelperLibraryFileName, "MERVINTA64.dll", false, path);
    }

    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = TALVORPROC;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = ModuleInstance;
    ClassIcon = LoadIconA(ModuleInstance, "ICON_1");
    windowClass.hIcon = ClassIcon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_SCROLLBAR + 1);
    windowClass.lpszMenuName = "KAMBRELIX";
    windowClass.lpszClassName = kClassName;
    Picture.Reset(LoadBitmapA(ModuleInstance, "DESSIN_1"));
    RegisterClassA(&windowClass);

    MainWindow = CreateWindowExA(0, kClassName, kWindowTitle, WS_OVERLAPPEDWINDOW, 150, 0, 330, 230, nullptr, nullptr,
                                 ModuleInstance, nullptr);
    if (MainWindow == nullptr) FailStart("its window could not be created.", GetLastError());
    State.MainWindow = reinterpret_cast<uintptr_t>(MainWindow);

    // The minimise turns the window into the notification icon at once.
    ShowWindow(MainWindow, SW_SHOWMINIMIZED);
    UpdateWindow(MainWindow);
    MenuHandle = GetMenu(MainWindow);

    Block.Reset(CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBlockSize, kBlockName));
    if (!Block) FailStart("the shared settings block could not be created.", GetLastError());
    SettingsView.Reset(static_cast<uint8_t*>(MapViewOfFile(Block.Get(), FILE_MAP_ALL_ACCESS, 0, 0, kBlockSize)));
    if (!SettingsView) FailStart("the shared settings block could not be mapped.", GetLastError());
    ClearBlock(Platform);

    const uint16_t languageId = GetSystemDefaultLangID();
    State.Settings.LanguageId = languageId;
    PublishLanguageId(Platform, languageId);  // right after the block is mapped
    ApplyLanguageRules(Platform, languageId);

    if (INSTALLHOOK() == nullptr) FailStart("the keyboard hook could not be installed.", GetLastError());
    HookInstalled = true;
    // Told from the message loop, once start-up is done.
    if (IsOn64BitWindows() && !StartHelper()) PostMessageA(MainWindow, kHelperNotStartedMessage, 0, 0);

    // A buffer of two keeps only the first character of the separator.
    GetProfileStringA("intl", "sDecimal", ",", State.DecimalSeparatorText, sizeof State.DecimalSeparatorText);
    State.Settings.DecimalKey = DecimalKeyFor(State.DecimalSeparatorText, languageId);

    FontAdded = AddFontResourceA(kFontPath) != 0;
    if (FontAdded) SendMessageA(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);

    PublishInitialSettings(Platform, State.Settings);

    // The commands posted above run from here, after the initial settings.
    MSG message = {};
    while (GetMessageA(&message, nullptr, 0, 0) != 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    ExitProcess(static_cast<UINT>(message.wParam));
}
