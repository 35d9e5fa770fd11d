// kbx_probe: the end-to-end suite's eyes and hands inside the Wine desktop.
// Each subcommand does one thing it is told and reports what it saw; it never
// answers a dialog or decides anything on its own. Waits poll with a timeout
// so the suite never depends on fixed sleeps.
//
// Exit codes: 0 done or matched, 1 timed out or did not match, 2 the window or
// block asked about does not exist, 64 bad usage.
#include <windows.h>
#include <tlhelp32.h>

#include <fcntl.h>
#include <io.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kExitMismatch = 1;
constexpr int kExitAbsent = 2;
constexpr int kExitUsage = 64;
constexpr DWORD kDefaultTimeoutMs = 10000;
constexpr DWORD kPollMs = 25;

constexpr char kBlockName[] = "KAMBRELIX";
constexpr DWORD kBlockSize = 4096;
constexpr char kControllerClass[] = "KAMBRELIX";
constexpr char kKeylogClass[] = "KBXKEYLOG";
constexpr char kHostClass[] = "KBXHOST";
constexpr char kHolderClass[] = "KBXHOLD";

// ---------------------------------------------------------------- helpers

int Fail(int code, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vfprintf(stderr, format, args);
    va_end(args);
    std::fputc('\n', stderr);
    return code;
}

unsigned long ParseNumber(const char* text) { return std::strtoul(text, nullptr, 0); }

// Prints bytes so that every one of them is visible: printable ASCII as is,
// the backslash doubled, everything else as \r, \n, \t or \xHH.
void PrintEscaped(const char* text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\\') std::fputs("\\\\", stdout);
        else if (c == '\r') std::fputs("\\r", stdout);
        else if (c == '\n') std::fputs("\\n", stdout);
        else if (c == '\t') std::fputs("\\t", stdout);
        else if (c >= 0x20 && c < 0x7F) std::fputc(c, stdout);
        else std::printf("\\x%02X", c);
    }
    std::fputc('\n', stdout);
}

// The reverse of PrintEscaped, so texts with line ends or 8-bit bytes can be
// given on a command line. Writes at most size-1 bytes and a zero byte.
void Unescape(const char* in, char* out, std::size_t size) {
    std::size_t n = 0;
    while (*in != '\0' && n + 1 < size) {
        if (*in == '\\' && in[1] != '\0') {
            ++in;
            char c = *in++;
            if (c == 'r') out[n++] = '\r';
            else if (c == 'n') out[n++] = '\n';
            else if (c == 't') out[n++] = '\t';
            else if (c == 'x' && in[0] != '\0' && in[1] != '\0') {
                char hex[3] = {in[0], in[1], '\0'};
                out[n++] = static_cast<char>(std::strtoul(hex, nullptr, 16));
                in += 2;
            } else out[n++] = c;
        } else {
            out[n++] = *in++;
        }
    }
    out[n] = '\0';
}

// Runs check every kPollMs until it holds or timeoutMs has passed; checks once
// more at the end so a slow machine gets the benefit of the last moment.
template <typename Check>
bool PollUntil(DWORD timeoutMs, Check check) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (check()) return true;
        if (GetTickCount() - start >= timeoutMs) return check();
        Sleep(kPollMs);
    }
}

DWORD TimeoutArg(int argc, char** argv, int index) {
    return index < argc ? static_cast<DWORD>(ParseNumber(argv[index])) : kDefaultTimeoutMs;
}

struct ProcessWindowSearch {
    const char* ClassName;
    DWORD ProcessId;
    HWND Found;
};

BOOL CALLBACK MatchProcessWindow(HWND window, LPARAM context) {
    ProcessWindowSearch* search = reinterpret_cast<ProcessWindowSearch*>(context);
    char className[256];
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId != search->ProcessId) return TRUE;
    if (GetClassNameA(window, className, sizeof className) == 0 || std::strcmp(className, search->ClassName) != 0)
        return TRUE;
    search->Found = window;
    return FALSE;
}

// With two Notepads open, KBX_NOTEPAD_PID (a Windows process id) says which
// one the Notepad commands mean; without it, the first one found.
DWORD ChosenNotepadProcess() {
    char text[32];
    const DWORD length = GetEnvironmentVariableA("KBX_NOTEPAD_PID", text, sizeof text);
    if (length == 0 || length >= sizeof text) return 0;
    return static_cast<DWORD>(ParseNumber(text));
}

// A top-level window by class and, when title is not empty, by title.
HWND FindTopLevel(const char* className, const char* title) {
    const DWORD notepadProcess = std::strcmp(className, "Notepad") == 0 ? ChosenNotepadProcess() : 0;
    if (notepadProcess != 0) {
        ProcessWindowSearch search = {className, notepadProcess, nullptr};
        EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&search));
        return search.Found;
    }
    return FindWindowA(className, (title != nullptr && title[0] != '\0') ? title : nullptr);
}

// ---------------------------------------------------------------- Notepad

// KBX_EDITOR=wordpad makes the Notepad commands mean WordPad's rich edit
// control instead of Notepad's edit control; KBX_EDITOR=field the edit
// control of "field copy" below.
HWND NotepadEdit() {
    char editor[16];
    const DWORD length = GetEnvironmentVariableA("KBX_EDITOR", editor, sizeof editor);
    const bool known = length > 0 && length < sizeof editor;
    const bool wordpad = known && std::strcmp(editor, "wordpad") == 0;
    const bool field = known && std::strcmp(editor, "field") == 0;
    HWND top = wordpad ? FindWindowA("WORDPADTOP", nullptr)
               : field ? FindWindowA("KBXFIELD", nullptr)
                       : FindTopLevel("Notepad", nullptr);
    if (top == nullptr) return nullptr;
    return FindWindowExA(top, nullptr, wordpad ? "RichEdit20W" : field ? "KbxCopyEdit" : "Edit", nullptr);
}

// Reads the whole text of the edit control; false when there is no Notepad.
bool ReadNotepadText(char* out, std::size_t size, std::size_t* length) {
    HWND edit = NotepadEdit();
    if (edit == nullptr) return false;
    LRESULT n = SendMessageA(edit, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(out));
    if (n < 0) n = 0;
    if (static_cast<std::size_t>(n) >= size) n = static_cast<LRESULT>(size - 1);
    out[n] = '\0';
    *length = static_cast<std::size_t>(n);
    return true;
}

int CmdNotepadText() {
    static char text[65536];
    std::size_t length = 0;
    if (!ReadNotepadText(text, sizeof text, &length)) return Fail(kExitAbsent, "no Notepad edit control");
    PrintEscaped(text, length);
    return 0;
}

int CmdSetNotepadText(const char* escaped) {
    static char text[65536];
    Unescape(escaped, text, sizeof text);
    HWND edit = NotepadEdit();
    if (edit == nullptr) return Fail(kExitAbsent, "no Notepad edit control");
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    return 0;
}

int CmdWaitNotepadText(const char* escaped, DWORD timeoutMs) {
    static char expected[65536];
    static char text[65536];
    Unescape(escaped, expected, sizeof expected);
    std::size_t length = 0;
    bool present = false;
    const bool matched = PollUntil(timeoutMs, [&] {
        present = ReadNotepadText(text, sizeof text, &length);
        return present && std::strcmp(text, expected) == 0;
    });
    if (!present) return Fail(kExitAbsent, "no Notepad edit control");
    PrintEscaped(text, length);
    return matched ? 0 : kExitMismatch;
}

int CmdNotepadSelect(const char* start, const char* end) {
    HWND edit = NotepadEdit();
    if (edit == nullptr) return Fail(kExitAbsent, "no Notepad edit control");
    SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(std::strtol(start, nullptr, 0)),
                 static_cast<LPARAM>(std::strtol(end, nullptr, 0)));
    return 0;
}

int CmdNotepadSelection() {
    HWND edit = NotepadEdit();
    if (edit == nullptr) return Fail(kExitAbsent, "no Notepad edit control");
    DWORD start = 0, end = 0;
    SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    std::printf("%lu %lu\n", static_cast<unsigned long>(start), static_cast<unsigned long>(end));
    return 0;
}

// notepad-char-point N: a screen point where a click puts the caret just
// before character N of the first line (after the last one for N = length).
int CmdNotepadCharPoint(const char* indexText) {
    HWND edit = NotepadEdit();
    if (edit == nullptr) return Fail(kExitAbsent, "no Notepad edit control");
    const long index = std::strtol(indexText, nullptr, 0);
    LRESULT at = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0);
    int extra = 1;  // just right of the character's left edge
    if (at == -1 && index > 0) {
        // Past the last character: well right of the one before it.
        at = SendMessageA(edit, EM_POSFROMCHAR, static_cast<WPARAM>(index - 1), 0);
        extra = 40;
    }
    if (at == -1) return Fail(kExitMismatch, "no position for character %ld", index);
    POINT point = {static_cast<short>(LOWORD(at)) + extra, static_cast<short>(HIWORD(at)) + 6};
    ClientToScreen(edit, &point);
    std::printf("%ld %ld\n", static_cast<long>(point.x), static_cast<long>(point.y));
    return 0;
}

// ---------------------------------------------------------------- the block

// The published layout, read here independently of the deliverables' own
// definition so that a wrong offset on their side shows up as a difference.
struct BlockField {
    const char* Name;
    DWORD Offset;
    int Width;  // 1, 2 or 4 bytes, little-endian; 0 for the rate text
    bool Hex;
};

const BlockField kFields[] = {
    {"SeparatorOn", 4, 4, false},     {"ConfirmOn", 8, 4, false},     {"AppendSymbolOn", 16, 4, false},
    {"ConversionCode", 20, 1, false}, {"EuroKey", 21, 1, true},       {"DecimalKey", 22, 1, true},
    {"Scale", 23, 4, false},          {"Rate", 27, 4, false},         {"UserNoCents", 31, 1, false},
    {"UserFromEuro", 32, 1, false},   {"UserRateText", 33, 0, false}, {"LanguageId", 50, 2, true},
    {"Reserved52", 52, 2, false},
};

unsigned long FieldValue(const unsigned char* view, const BlockField& field) {
    unsigned long value = 0;
    for (int i = field.Width - 1; i >= 0; --i) value = (value << 8) | view[field.Offset + i];
    return value;
}

// The rate text field as it stands, up to its zero byte or its 17 bytes.
std::size_t RateTextLength(const unsigned char* view) {
    std::size_t n = 0;
    while (n < 17 && view[33 + n] != 0) ++n;
    return n;
}

// 1 when every byte that no one may write (0-3, 12-15, 54-4095) is zero.
int ReservedZero(const unsigned char* view) {
    for (DWORD i = 0; i < kBlockSize; ++i) {
        const bool reserved = i < 4 || (i >= 12 && i < 16) || i >= 54;
        if (reserved && view[i] != 0) return 0;
    }
    return 1;
}

// Copies the whole block; false when no block of that name exists.
bool ReadBlock(unsigned char* copy) {
    HANDLE block = OpenFileMappingA(FILE_MAP_READ, FALSE, kBlockName);
    if (block == nullptr) return false;
    const void* view = MapViewOfFile(block, FILE_MAP_READ, 0, 0, kBlockSize);
    if (view == nullptr) {
        CloseHandle(block);
        return false;
    }
    std::memcpy(copy, view, kBlockSize);
    UnmapViewOfFile(view);
    CloseHandle(block);
    return true;
}

void PrintBlock(const unsigned char* view) {
    for (const BlockField& field : kFields) {
        std::printf("%s=", field.Name);
        if (field.Width == 0) {
            PrintEscaped(reinterpret_cast<const char*>(view + field.Offset), RateTextLength(view));
        } else if (field.Hex) {
            std::printf("0x%0*lX\n", field.Width * 2, FieldValue(view, field));
        } else {
            std::printf("%lu\n", FieldValue(view, field));
        }
    }
    std::printf("ReservedZero=%d\n", ReservedZero(view));
}

// Does one NAME=VALUE condition hold for this copy of the block? Numbers
// compare by value in any base; the rate text compares as escaped text.
bool ConditionHolds(const unsigned char* view, const char* condition, bool* known) {
    const char* equals = std::strchr(condition, '=');
    *known = false;
    if (equals == nullptr) return false;
    const std::size_t nameLength = static_cast<std::size_t>(equals - condition);
    const char* wanted = equals + 1;
    if (nameLength == 12 && std::strncmp(condition, "ReservedZero", 12) == 0) {
        *known = true;
        return static_cast<unsigned long>(ReservedZero(view)) == ParseNumber(wanted);
    }
    for (const BlockField& field : kFields) {
        if (std::strlen(field.Name) != nameLength || std::strncmp(field.Name, condition, nameLength) != 0) continue;
        *known = true;
        if (field.Width == 0) {
            char text[64];
            Unescape(wanted, text, sizeof text);
            const std::size_t length = RateTextLength(view);
            return std::strlen(text) == length && std::memcmp(text, view + field.Offset, length) == 0;
        }
        return FieldValue(view, field) == ParseNumber(wanted);
    }
    return false;
}

int CmdBlock() {
    static unsigned char copy[kBlockSize];
    if (!ReadBlock(copy)) return Fail(kExitAbsent, "no block named %s", kBlockName);
    PrintBlock(copy);
    return 0;
}

bool IsNumber(const char* text) {
    if (*text == '\0') return false;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') return false;
    }
    return true;
}

// wait-block NAME=VALUE... [MS]: waits until the block exists and every
// condition holds, then prints it. Prints what it last saw on timeout.
int CmdWaitBlock(int argc, char** argv) {
    DWORD timeoutMs = kDefaultTimeoutMs;
    if (argc >= 1 && IsNumber(argv[argc - 1])) timeoutMs = static_cast<DWORD>(ParseNumber(argv[--argc]));
    static unsigned char copy[kBlockSize];
    for (int i = 0; i < argc; ++i) {
        bool known = false;
        std::memset(copy, 0, sizeof copy);
        ConditionHolds(copy, argv[i], &known);
        if (!known) return Fail(kExitUsage, "unknown condition %s", argv[i]);
    }
    bool present = false;
    const bool matched = PollUntil(timeoutMs, [&] {
        present = ReadBlock(copy);
        if (!present) return false;
        for (int i = 0; i < argc; ++i) {
            bool known = false;
            if (!ConditionHolds(copy, argv[i], &known)) return false;
        }
        return true;
    });
    if (!present) return Fail(kExitAbsent, "no block named %s", kBlockName);
    PrintBlock(copy);
    return matched ? 0 : kExitMismatch;
}

int CmdWaitNoBlock(DWORD timeoutMs) {
    static unsigned char copy[kBlockSize];
    return PollUntil(timeoutMs, [&] { return !ReadBlock(copy); }) ? 0 : Fail(kExitMismatch, "the block still exists");
}

// ---------------------------------------------------------------- windows

int CmdPost(int argc, char** argv) {
    HWND controller = FindWindowA(kControllerClass, nullptr);
    if (controller == nullptr) return Fail(kExitAbsent, "no window of class %s", kControllerClass);
    const WPARAM id = static_cast<WPARAM>(ParseNumber(argv[0]));
    const LPARAM lParam = argc > 1 ? static_cast<LPARAM>(ParseNumber(argv[1])) : 0;
    if (!PostMessageA(controller, WM_COMMAND, id, lParam)) return Fail(kExitMismatch, "PostMessageA failed");
    return 0;
}

int CmdClose(const char* className) {
    HWND window = FindTopLevel(className, nullptr);
    if (window == nullptr) return Fail(kExitAbsent, "no window of class %s", className);
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
}

int CmdWaitWindow(const char* className, const char* title, DWORD timeoutMs) {
    return PollUntil(timeoutMs, [&] { return FindTopLevel(className, title) != nullptr; })
               ? 0
               : Fail(kExitMismatch, "no window of class %s appeared", className);
}

// wait-visible CLASS [TITLE [MS]]: a dialog box, say, is shown only once
// its WM_INITDIALOG has run.
int CmdWaitVisible(const char* className, const char* title, DWORD timeoutMs) {
    return PollUntil(timeoutMs,
                     [&] {
                         HWND window = FindTopLevel(className, title);
                         return window != nullptr && IsWindowVisible(window);
                     })
               ? 0
               : Fail(kExitMismatch, "no visible window of class %s", className);
}

// move-window CLASS X Y W H: places a top-level window, for a picture in
// which two windows do not cover each other.
int CmdMoveWindow(int argc, char** argv) {
    HWND window = FindWindowA(argv[0], nullptr);
    if (window == nullptr) return Fail(kExitAbsent, "no window of class %s", argv[0]);
    int values[4];
    for (int i = 0; i < 4; ++i) values[i] = static_cast<int>(std::strtol(argv[1 + i], nullptr, 0));
    (void)argc;
    return MoveWindow(window, values[0], values[1], values[2], values[3], TRUE)
               ? 0
               : Fail(kExitMismatch, "MoveWindow failed");
}

int CmdWaitNoWindow(const char* className, const char* title, DWORD timeoutMs) {
    return PollUntil(timeoutMs, [&] { return FindTopLevel(className, title) == nullptr; })
               ? 0
               : Fail(kExitMismatch, "the window of class %s is still there", className);
}

struct WindowCount {
    const char* ClassName;
    const char* Title;  // empty: any title
    int Count;
};

BOOL CALLBACK CountWindow(HWND window, LPARAM context) {
    WindowCount* count = reinterpret_cast<WindowCount*>(context);
    char className[256], title[256];
    if (GetClassNameA(window, className, sizeof className) == 0 || std::strcmp(className, count->ClassName) != 0)
        return TRUE;
    if (count->Title[0] != '\0' &&
        (GetWindowTextA(window, title, sizeof title) == 0 || std::strcmp(title, count->Title) != 0))
        return TRUE;
    ++count->Count;
    return TRUE;
}

// window-count CLASS [TITLE]: how many top-level windows of that class (and
// title) exist.
int CmdWindowCount(const char* className, const char* title) {
    WindowCount count = {className, title, 0};
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&count));
    std::printf("%d\n", count.Count);
    return 0;
}

// Whether the window's thread handles a sent message within ms: a thread
// busy elsewhere (a download on the window's thread) does not.
int CmdResponds(const char* className, DWORD timeoutMs) {
    HWND window = FindTopLevel(className, nullptr);
    if (window == nullptr) {
        std::printf("no window of class %s\n", className);
        return 1;
    }
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) == 0) {
        std::printf("no answer within %lu ms\n", static_cast<unsigned long>(timeoutMs));
        return 1;
    }
    return 0;
}

struct ProcessList {
    const char* ClassName;
    DWORD Ids[64];
    int Count;
};

BOOL CALLBACK ListWindowProcess(HWND window, LPARAM context) {
    ProcessList* list = reinterpret_cast<ProcessList*>(context);
    char className[256];
    if (GetClassNameA(window, className, sizeof className) == 0 || std::strcmp(className, list->ClassName) != 0)
        return TRUE;
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    for (int i = 0; i < list->Count; ++i) {
        if (list->Ids[i] == processId) return TRUE;
    }
    if (list->Count < 64) list->Ids[list->Count++] = processId;
    return TRUE;
}

// process-info CLASS: for each process with a top-level window of CLASS, its
// id, whether it runs under WoW64 (a 32-bit process on 64-bit Windows) and
// the path of its image, one line each. Exit 2 when there is none.
int CmdProcessInfo(const char* className) {
    ProcessList list = {};
    list.ClassName = className;
    EnumWindows(ListWindowProcess, reinterpret_cast<LPARAM>(&list));
    if (list.Count == 0) return Fail(kExitAbsent, "no window of class %s", className);
    for (int i = 0; i < list.Count; ++i) {
        HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, list.Ids[i]);
        BOOL wow64 = FALSE;
        char image[MAX_PATH] = "?";
        DWORD size = sizeof image;
        int wow64Known = -1;
        if (process != nullptr) {
            if (IsWow64Process(process, &wow64)) wow64Known = wow64 ? 1 : 0;
            if (!QueryFullProcessImageNameA(process, 0, image, &size)) std::strcpy(image, "?");
            CloseHandle(process);
        }
        std::printf("pid=%lu wow64=%d image=%s\n", static_cast<unsigned long>(list.Ids[i]), wow64Known, image);
    }
    return 0;
}

// How many processes run the image of that file name (case-insensitive).
int ProcessCount(const char* imageName) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    int count = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, imageName) == 0) ++count;
    }
    CloseHandle(snapshot);
    return count;
}

// process-ids NAME: the ids of the processes that run the image NAME, one a
// line; with end, each of them is ended as a crash would end it.
int CmdProcessIds(const char* imageName, bool end) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    PROCESSENTRY32 entry;
    entry.dwSize = sizeof entry;
    int failed = 0;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, imageName) != 0) continue;
        std::printf("%lu\n", static_cast<unsigned long>(entry.th32ProcessID));
        if (!end) continue;
        HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, entry.th32ProcessID);
        if (process == nullptr || !TerminateProcess(process, 99) ||
            WaitForSingleObject(process, 5000) != WAIT_OBJECT_0) {
            ++failed;
        }
        if (process != nullptr) CloseHandle(process);
    }
    CloseHandle(snapshot);
    return failed == 0 ? 0 : 1;
}

// wait-process-count NAME N [MS]: waits until N processes run NAME, prints
// the last count seen.
int CmdWaitProcessCount(const char* imageName, const char* wanted, DWORD timeoutMs) {
    const int target = static_cast<int>(ParseNumber(wanted));
    int count = 0;
    const bool matched = PollUntil(timeoutMs, [&] { return (count = ProcessCount(imageName)) == target; });
    std::printf("%d\n", count);
    return matched ? 0 : kExitMismatch;
}

// The user's next log-on, as far as run-once entries go: each value of the
// user's RunOnce key is deleted, then its command run as the shell runs it
// (environment strings expanded, no shell of its own), and waited for. Prints
// "NAME exit=CODE" for each; exit 1 when a command could not start or failed.
int CmdRunOnce() {
    constexpr char kKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS) return 0;
    int result = 0;
    for (;;) {
        char name[256], command[2048], expanded[4096];
        DWORD nameSize = sizeof name, commandSize = sizeof command - 1, type = 0;
        // Always the first value: the one before was deleted.
        if (RegEnumValueA(key, 0, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(command), &commandSize) !=
            ERROR_SUCCESS)
            break;
        command[commandSize] = '\0';
        RegDeleteValueA(key, name);
        if (type != REG_SZ && type != REG_EXPAND_SZ) continue;
        if (ExpandEnvironmentStringsA(command, expanded, sizeof expanded) == 0)
            lstrcpynA(expanded, command, sizeof expanded);
        STARTUPINFOA startup;
        std::memset(&startup, 0, sizeof startup);
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process;
        if (!CreateProcessA(nullptr, expanded, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
            std::printf("%s start-failed=%lu\n", name, GetLastError());
            result = kExitMismatch;
            continue;
        }
        DWORD code = STILL_ACTIVE;
        if (WaitForSingleObject(process.hProcess, 30000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        std::printf("%s exit=%lu\n", name, code);
        if (code != 0) result = kExitMismatch;
    }
    RegCloseKey(key);
    return result;
}

void ClassAndTitle(HWND window, char* className, int classSize, char* title, int titleSize) {
    className[0] = title[0] = '\0';
    if (window == nullptr) return;
    GetClassNameA(window, className, classSize);
    GetWindowTextA(window, title, titleSize);
}

// The focus window of whichever thread owns the foreground window.
HWND ForegroundFocus() {
    HWND foreground = GetForegroundWindow();
    if (foreground == nullptr) return nullptr;
    GUITHREADINFO info;
    std::memset(&info, 0, sizeof info);
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(foreground, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

int CmdForeground() {
    char className[256], title[256];
    ClassAndTitle(GetForegroundWindow(), className, sizeof className, title, sizeof title);
    std::printf("foreground=%s title=%s\n", className, title);
    ClassAndTitle(ForegroundFocus(), className, sizeof className, title, sizeof title);
    std::printf("focus=%s\n", className);
    return 0;
}

// activate CLASS [TITLE [MS]]: brings the window to the foreground and waits
// until it is there and its thread's focus lies inside it.
int CmdActivate(const char* className, const char* title, DWORD timeoutMs) {
    HWND window = FindTopLevel(className, title);
    if (window == nullptr) return Fail(kExitAbsent, "no window of class %s", className);
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    const bool done = PollUntil(timeoutMs, [&] {
        if (GetForegroundWindow() != window) {
            SetForegroundWindow(window);
            return false;
        }
        HWND focus = ForegroundFocus();
        return focus != nullptr && (focus == window || IsChild(window, focus));
    });
    if (!done) {
        CmdForeground();
        return Fail(kExitMismatch, "could not activate the window of class %s", className);
    }
    return 0;
}

struct DialogTexts {
    char Text[2048];
    std::size_t Length;
};

BOOL CALLBACK CollectStatic(HWND child, LPARAM context) {
    DialogTexts* texts = reinterpret_cast<DialogTexts*>(context);
    char className[64];
    GetClassNameA(child, className, sizeof className);
    if (lstrcmpiA(className, "Static") != 0) return TRUE;
    char text[1024];
    const int n = GetWindowTextA(child, text, sizeof text);
    if (n <= 0) return TRUE;
    if (texts->Length != 0 && texts->Length + 1 < sizeof texts->Text) texts->Text[texts->Length++] = '|';
    for (int i = 0; i < n && texts->Length + 1 < sizeof texts->Text; ++i) texts->Text[texts->Length++] = text[i];
    texts->Text[texts->Length] = '\0';
    return TRUE;
}

// dialog-text TITLE [MS]: waits for a dialog box with that caption and prints
// the texts of its static controls, joined by "|".
int CmdDialogText(const char* title, DWORD timeoutMs) {
    HWND dialog = nullptr;
    if (!PollUntil(timeoutMs, [&] { return (dialog = FindWindowA("#32770", title)) != nullptr; }))
        return Fail(kExitAbsent, "no dialog titled %s", title);
    DialogTexts texts;
    texts.Text[0] = '\0';
    texts.Length = 0;
    EnumChildWindows(dialog, CollectStatic, reinterpret_cast<LPARAM>(&texts));
    PrintEscaped(texts.Text, texts.Length);
    return 0;
}

// ---------------------------------------------------------------- dialog controls

// The control ID of the dialog box with that caption; null when either is
// missing (the reason on stderr).
HWND DialogItem(const char* title, const char* id) {
    HWND dialog = FindWindowA("#32770", title);
    if (dialog == nullptr) {
        Fail(kExitAbsent, "no dialog titled %s", title);
        return nullptr;
    }
    HWND item = GetDlgItem(dialog, static_cast<int>(ParseNumber(id)));
    if (item == nullptr) Fail(kExitAbsent, "the dialog %s has no control %s", title, id);
    return item;
}

std::size_t ItemText(HWND item, char* out, std::size_t size) {
    LRESULT n = SendMessageA(item, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(out));
    if (n < 0) n = 0;
    if (static_cast<std::size_t>(n) >= size) n = static_cast<LRESULT>(size - 1);
    out[n] = '\0';
    return static_cast<std::size_t>(n);
}

// wait-item-text TITLE ID TEXT [MS]: waits until the control shows TEXT,
// then prints what it shows.
int CmdWaitItemText(const char* title, const char* id, const char* escaped, DWORD timeoutMs) {
    char expected[1024], text[1024];
    Unescape(escaped, expected, sizeof expected);
    HWND item = nullptr;
    std::size_t length = 0;
    const bool matched = PollUntil(timeoutMs, [&] {
        HWND dialog = FindWindowA("#32770", title);
        item = dialog != nullptr ? GetDlgItem(dialog, static_cast<int>(ParseNumber(id))) : nullptr;
        if (item == nullptr) return false;
        length = ItemText(item, text, sizeof text);
        return std::strcmp(text, expected) == 0;
    });
    if (item == nullptr) return Fail(kExitAbsent, "no control %s in a dialog titled %s", id, title);
    PrintEscaped(text, length);
    return matched ? 0 : kExitMismatch;
}

// item-check TITLE ID: the check state of a button (0 clear, 1 checked).
int CmdItemCheck(const char* title, const char* id) {
    HWND item = DialogItem(title, id);
    if (item == nullptr) return kExitAbsent;
    std::printf("%ld\n", static_cast<long>(SendMessageA(item, BM_GETCHECK, 0, 0)));
    return 0;
}

// wait-item-check TITLE ID STATE [MS]: waits until the button's check state
// is STATE, then prints it.
int CmdWaitItemCheck(const char* title, const char* id, const char* state, DWORD timeoutMs) {
    const long wanted = static_cast<long>(ParseNumber(state));
    HWND item = nullptr;
    long checked = -1;
    const bool matched = PollUntil(timeoutMs, [&] {
        HWND dialog = FindWindowA("#32770", title);
        item = dialog != nullptr ? GetDlgItem(dialog, static_cast<int>(ParseNumber(id))) : nullptr;
        if (item == nullptr) return false;
        checked = static_cast<long>(SendMessageA(item, BM_GETCHECK, 0, 0));
        return checked == wanted;
    });
    if (item == nullptr) return Fail(kExitAbsent, "no control %s in a dialog titled %s", id, title);
    std::printf("%ld\n", checked);
    return matched ? 0 : kExitMismatch;
}

// item-rect TITLE ID: a control's screen rectangle, "LEFT TOP RIGHT BOTTOM",
// where real clicks and drags land on it. Exit 1 when any of it is off the
// screen, where a click would land on nothing of it.
int CmdItemRect(const char* title, const char* id) {
    HWND item = DialogItem(title, id);
    if (item == nullptr) return kExitAbsent;
    RECT rect;
    GetWindowRect(item, &rect);
    std::printf("%ld %ld %ld %ld\n", static_cast<long>(rect.left), static_cast<long>(rect.top),
                static_cast<long>(rect.right), static_cast<long>(rect.bottom));
    if (rect.left < 0 || rect.top < 0 || rect.right > GetSystemMetrics(SM_CXSCREEN) ||
        rect.bottom > GetSystemMetrics(SM_CYSCREEN))
        return Fail(kExitMismatch, "control %s lies off the screen", id);
    return 0;
}

// window-rect CLASS [TITLE]: a top-level window's screen rectangle,
// "LEFT TOP RIGHT BOTTOM".
int CmdWindowRect(const char* className, const char* title) {
    HWND window = FindTopLevel(className, title);
    if (window == nullptr) return Fail(kExitAbsent, "no window of class %s", className);
    RECT rect;
    GetWindowRect(window, &rect);
    std::printf("%ld %ld %ld %ld\n", static_cast<long>(rect.left), static_cast<long>(rect.top),
                static_cast<long>(rect.right), static_cast<long>(rect.bottom));
    return 0;
}

// window-owner CLASS [TITLE]: the class and title of a window's owner.
int CmdWindowOwner(const char* className, const char* title) {
    HWND window = FindTopLevel(className, title);
    if (window == nullptr) return Fail(kExitAbsent, "no window of class %s", className);
    char ownerClass[256], ownerTitle[256];
    ClassAndTitle(GetWindow(window, GW_OWNER), ownerClass, sizeof ownerClass, ownerTitle, sizeof ownerTitle);
    std::printf("class=%s title=%s\n", ownerClass, ownerTitle);
    return 0;
}

// post-window CLASS TITLE MESSAGE [WPARAM [LPARAM]]: posts any message to a
// top-level window (TITLE may be empty).
int CmdPostWindow(int argc, char** argv) {
    HWND window = FindTopLevel(argv[0], argv[1]);
    if (window == nullptr) return Fail(kExitAbsent, "no window of class %s", argv[0]);
    const UINT message = static_cast<UINT>(ParseNumber(argv[2]));
    const WPARAM wParam = argc > 3 ? static_cast<WPARAM>(ParseNumber(argv[3])) : 0;
    const LPARAM lParam = argc > 4 ? static_cast<LPARAM>(ParseNumber(argv[4])) : 0;
    return PostMessageA(window, message, wParam, lParam) ? 0 : Fail(kExitMismatch, "PostMessageA failed");
}

// ---------------------------------------------------------------- keys

// keystate VK: the key's state as the foreground window's thread sees it
// (the toggle of Num Lock, say), read by sharing that thread's input state.
int CmdKeyState(const char* key) {
    const int vk = static_cast<int>(ParseNumber(key));
    HWND foreground = GetForegroundWindow();
    if (foreground != nullptr)
        AttachThreadInput(GetCurrentThreadId(), GetWindowThreadProcessId(foreground, nullptr), TRUE);
    std::printf("toggled=%d down=%d\n", GetKeyState(vk) & 1, (GetAsyncKeyState(vk) & 0x8000) ? 1 : 0);
    return 0;
}

FILE* KeylogFile = nullptr;

LRESULT CALLBACK KeylogProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && KeylogFile != nullptr) {
        const KBDLLHOOKSTRUCT* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        const bool up = (key->flags & LLKHF_UP) != 0;
        const bool injected = (key->flags & LLKHF_INJECTED) != 0;
        std::fprintf(KeylogFile, "%s 0x%02lX%s\n", up ? "up" : "down", static_cast<unsigned long>(key->vkCode),
                     injected ? " injected" : "");
        std::fflush(KeylogFile);
    }
    (void)wParam;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Unix paths given by the suite are reached through Wine's Z: drive.
void WindowsPath(const char* path, char* out, std::size_t size) {
    if (path[0] == '/') std::snprintf(out, size, "Z:%s", path);
    else std::snprintf(out, size, "%s", path);
}

LRESULT CALLBACK QuitOnCloseProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A hidden window whose WM_CLOSE ends the message loop: how the suite tells
// a long-running subcommand to stop, and how it sees that one is ready.
HWND CreateMarkerWindow(const char* className) {
    WNDCLASSA windowClass;
    std::memset(&windowClass, 0, sizeof windowClass);
    windowClass.lpfnWndProc = QuitOnCloseProc;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, className, className, WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr, windowClass.hInstance,
                           nullptr);
}

void RunMessageLoop() {
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// keylog FILE: logs every key event that reaches the system's input, one
// line each ("down 0x45 injected"), until its window gets WM_CLOSE.
int CmdKeylog(const char* path) {
    char windowsPath[MAX_PATH];
    WindowsPath(path, windowsPath, sizeof windowsPath);
    KeylogFile = std::fopen(windowsPath, "wb");
    if (KeylogFile == nullptr) return Fail(kExitUsage, "cannot write %s", windowsPath);
    HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, KeylogProc, GetModuleHandleA(nullptr), 0);
    if (hook == nullptr) return Fail(kExitMismatch, "SetWindowsHookExA(WH_KEYBOARD_LL) failed");
    // The window appears only once the hook is in place, so waiting for it
    // is waiting for the log to be live.
    CreateMarkerWindow(kKeylogClass);
    RunMessageLoop();
    UnhookWindowsHookEx(hook);
    std::fclose(KeylogFile);
    return 0;
}

// switch-at-key N CLASS: takes the keyboard away while a result is sent.
// Once its low-level hook has seen the N-th synthesised key press, it brings
// the window of CLASS (KBX_NOTEPAD_PID says which Notepad) to the
// foreground, once, and prints "switched". Until its window KBXSWITCH gets
// WM_CLOSE.
unsigned SwitchAfterPresses = 1;
unsigned SwitchPressesSeen = 0;
DWORD SwitchThread = 0;
constexpr UINT kSwitchNow = WM_APP + 1;

LRESULT CALLBACK SwitchKeyProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const KBDLLHOOKSTRUCT* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        // The switch is left to the message loop: the thread that sent the
        // key waits for this procedure, and the activation sends it messages.
        if ((key->flags & LLKHF_INJECTED) != 0 && (key->flags & LLKHF_UP) == 0 &&
            ++SwitchPressesSeen == SwitchAfterPresses)
            PostThreadMessageA(SwitchThread, kSwitchNow, 0, 0);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int CmdSwitchAtKey(const char* presses, const char* className) {
    SwitchAfterPresses = static_cast<unsigned>(std::strtoul(presses, nullptr, 10));
    HWND target = FindTopLevel(className, nullptr);
    if (target == nullptr) return Fail(kExitAbsent, "no window of class %s", className);
    SwitchThread = GetCurrentThreadId();
    HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, SwitchKeyProc, GetModuleHandleA(nullptr), 0);
    if (hook == nullptr) return Fail(kExitMismatch, "SetWindowsHookExA(WH_KEYBOARD_LL) failed");
    CreateMarkerWindow("KBXSWITCH");
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == kSwitchNow) {
            SetForegroundWindow(target);
            std::puts("switched");
            std::fflush(stdout);
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    UnhookWindowsHookEx(hook);
    return 0;
}

// ---------------------------------------------------------------- clipboard

// clipboard-set TEXT [FORMAT]: FORMAT, a format of the program's own, is
// put beside the text: a clipboard that cannot be put back as it was.
int CmdClipboardSet(const char* escaped, const char* format) {
    static char text[4096];
    Unescape(escaped, text, sizeof text);
    const std::size_t size = std::strlen(text) + 1;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
    if (memory == nullptr) return Fail(kExitMismatch, "GlobalAlloc failed");
    std::memcpy(GlobalLock(memory), text, size);
    GlobalUnlock(memory);
    if (!PollUntil(kDefaultTimeoutMs, [] { return OpenClipboard(nullptr) != FALSE; }))
        return Fail(kExitMismatch, "cannot open the clipboard");
    EmptyClipboard();
    bool set = SetClipboardData(CF_TEXT, memory) != nullptr;
    if (set && format[0] != '\0') {
        HGLOBAL own = GlobalAlloc(GMEM_MOVEABLE, 4);
        set = own != nullptr && SetClipboardData(RegisterClipboardFormatA(format), own) != nullptr;
    }
    CloseClipboard();
    return set ? 0 : Fail(kExitMismatch, "SetClipboardData failed");
}

// Exit 0 when the clipboard holds FORMAT (a registered name), 2 otherwise.
int CmdClipboardHas(const char* format) {
    return IsClipboardFormatAvailable(RegisterClipboardFormatA(format)) ? 0 : kExitAbsent;
}

// field copy|list: a window of this program with one control that has the
// focus: an edit control under a class name of its own, which the hook
// cannot read but which copies its selection as any edit control does, or
// a list box, which has no caret. Until the window gets WM_CLOSE.
HWND FieldControl = nullptr;

LRESULT CALLBACK FieldProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFOCUS && FieldControl != nullptr) {
        SetFocus(FieldControl);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// A visible top-level window of class NAME that hands its focus to FieldControl.
HWND CreateFieldFrame(HINSTANCE instance, const char* name, const char* title, int at, int width, int height) {
    WNDCLASSA frame;
    std::memset(&frame, 0, sizeof frame);
    frame.lpfnWndProc = FieldProc;
    frame.hInstance = instance;
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    frame.lpszClassName = name;
    RegisterClassA(&frame);
    return CreateWindowExA(0, name, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, at, at, width, height, nullptr, nullptr,
                           instance, nullptr);
}

int CmdField(const char* kind) {
    const bool list = std::strcmp(kind, "list") == 0;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSEXA edit;
    std::memset(&edit, 0, sizeof edit);
    edit.cbSize = sizeof edit;
    if (!list) {
        if (!GetClassInfoExA(nullptr, "Edit", &edit)) return Fail(kExitMismatch, "no Edit class");
        edit.hInstance = instance;
        edit.lpszClassName = "KbxCopyEdit";
        edit.style &= ~CS_GLOBALCLASS;
        if (!RegisterClassExA(&edit)) return Fail(kExitMismatch, "cannot register KbxCopyEdit");
    }
    HWND top = CreateFieldFrame(instance, "KBXFIELD", "KBXFIELD", 80, 420, 200);
    FieldControl = CreateWindowExA(WS_EX_CLIENTEDGE, list ? "LISTBOX" : "KbxCopyEdit", "",
                                   WS_CHILD | WS_VISIBLE | (list ? LBS_NOTIFY | WS_VSCROLL : ES_AUTOHSCROLL), 10, 10,
                                   380, 120, top, nullptr, instance, nullptr);
    if (top == nullptr || FieldControl == nullptr) return Fail(kExitMismatch, "cannot create the field");
    static const char* const kItems[] = {"one", "two", "three"};
    for (const char* item : kItems)
        if (list) SendMessageA(FieldControl, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    if (list) SendMessageA(FieldControl, LB_SETCURSEL, 0, 0);
    SetFocus(FieldControl);
    RunMessageLoop();
    return 0;
}

// slow-notepad MS [EVERY]: a stand-in for an application whose keyboard
// input costs time: a window of class Notepad with an edit control, whose
// own thread hook (called before the global ones) sleeps MS on every
// EVERY-th key press it takes. Until the window gets WM_CLOSE.
DWORD SlowMs = 0;
unsigned SlowEvery = 1;
unsigned SlowPresses = 0;

LRESULT CALLBACK SlowKeyProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && (lParam & 0x80000000) == 0 && ++SlowPresses % SlowEvery == 0) Sleep(SlowMs);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int CmdSlowNotepad(const char* ms, const char* every) {
    SlowMs = static_cast<DWORD>(std::strtoul(ms, nullptr, 10));
    SlowEvery = every[0] != '\0' ? static_cast<unsigned>(std::strtoul(every, nullptr, 10)) : 1;
    if (SlowEvery == 0) SlowEvery = 1;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    HWND top = CreateFieldFrame(instance, "Notepad", "Slow - Notepad", 60, 480, 240);
    FieldControl = CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "", WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_AUTOHSCROLL,
                                   10, 10, 440, 180, top, nullptr, instance, nullptr);
    if (top == nullptr || FieldControl == nullptr) return Fail(kExitMismatch, "cannot create the window");
    if (SetWindowsHookExA(WH_KEYBOARD, SlowKeyProc, nullptr, GetCurrentThreadId()) == nullptr)
        return Fail(kExitMismatch, "cannot set the thread hook");
    SetFocus(FieldControl);
    RunMessageLoop();
    return 0;
}

// The index of the list box item of "field list" that is selected.
int CmdListSelection() {
    HWND top = FindWindowA("KBXFIELD", nullptr);
    HWND box = top ? FindWindowExA(top, nullptr, "LISTBOX", nullptr) : nullptr;
    if (box == nullptr) return Fail(kExitAbsent, "no field list");
    std::printf("%ld\n", static_cast<long>(SendMessageA(box, LB_GETCURSEL, 0, 0)));
    return 0;
}

int CmdClipboardClear() {
    if (!PollUntil(kDefaultTimeoutMs, [] { return OpenClipboard(nullptr) != FALSE; }))
        return Fail(kExitMismatch, "cannot open the clipboard");
    EmptyClipboard();
    CloseClipboard();
    return 0;
}

// Prints the clipboard's text; exit 2 when it holds none.
int CmdClipboardText() {
    if (!PollUntil(kDefaultTimeoutMs, [] { return OpenClipboard(nullptr) != FALSE; }))
        return Fail(kExitMismatch, "cannot open the clipboard");
    HANDLE data = IsClipboardFormatAvailable(CF_TEXT) ? GetClipboardData(CF_TEXT) : nullptr;
    const char* text = data != nullptr ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    int result = 0;
    if (text == nullptr) {
        result = Fail(kExitAbsent, "no text on the clipboard");
    } else {
        PrintEscaped(text, strnlen(text, GlobalSize(data)));
        GlobalUnlock(data);
    }
    CloseClipboard();
    return result;
}

// ---------------------------------------------------------------- hook host

// host-hook DLL [NAME=VALUE...]: a stand-in controller for trying the hook
// library alone. Creates the block with the start-up values (changed by the
// given fields), installs the hook and keeps both until its window gets
// WM_CLOSE; then removes the hook before it releases the block.
int CmdHostHook(int argc, char** argv) {
    HMODULE library = LoadLibraryA(argv[0]);
    if (library == nullptr) return Fail(kExitAbsent, "cannot load %s", argv[0]);
    typedef HHOOK(WINAPI * InstallHook)();
    typedef BOOL(WINAPI * UninstallHook)();
    InstallHook install =
        reinterpret_cast<InstallHook>(reinterpret_cast<void*>(GetProcAddress(library, "INSTALLHOOK")));
    UninstallHook uninstall =
        reinterpret_cast<UninstallHook>(reinterpret_cast<void*>(GetProcAddress(library, "UNINSTALLHOOK")));
    if (install == nullptr || uninstall == nullptr) return Fail(kExitAbsent, "%s lacks the hook exports", argv[0]);

    HANDLE block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBlockSize, kBlockName);
    if (block == nullptr) return Fail(kExitMismatch, "CreateFileMappingA failed");
    unsigned char* view = static_cast<unsigned char*>(MapViewOfFile(block, FILE_MAP_ALL_ACCESS, 0, 0, kBlockSize));
    if (view == nullptr) return Fail(kExitMismatch, "MapViewOfFile failed");

    struct Setting {
        const char* Name;
        unsigned long Value;
    };
    Setting settings[] = {{"SeparatorOn", 0},    {"ConfirmOn", 0},  {"AppendSymbolOn", 0},
                          {"ConversionCode", 0}, {"EuroKey", 0x23}, {"DecimalKey", 0xBC},
                          {"Scale", 1000},       {"Rate", 655957},  {"LanguageId", 0x0409}};
    for (int i = 1; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        bool found = false;
        for (Setting& setting : settings) {
            if (equals != nullptr && std::strlen(setting.Name) == static_cast<std::size_t>(equals - argv[i]) &&
                std::strncmp(setting.Name, argv[i], std::strlen(setting.Name)) == 0) {
                setting.Value = ParseNumber(equals + 1);
                found = true;
            }
        }
        if (!found) return Fail(kExitUsage, "unknown setting %s", argv[i]);
    }
    for (const Setting& setting : settings) {
        for (const BlockField& field : kFields) {
            if (std::strcmp(field.Name, setting.Name) != 0) continue;
            for (int b = 0; b < field.Width; ++b)
                view[field.Offset + b] = static_cast<unsigned char>(setting.Value >> (8 * b));
        }
    }
    if (install() == nullptr) return Fail(kExitMismatch, "INSTALLHOOK failed");
    CreateMarkerWindow(kHostClass);
    RunMessageLoop();
    uninstall();
    UnmapViewOfFile(view);
    CloseHandle(block);
    return 0;
}

// ---------------------------------------------------------------- other programs

// hold-block [N=V...]: another program that has the block open before the
// controller starts. Creates (or opens) it, fills every byte with 0x5A, then
// writes the given fields (the rate text as escaped text, zero-ended), and
// keeps it open until its window gets WM_CLOSE.
int CmdHoldBlock(int argc, char** argv) {
    HANDLE block = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kBlockSize, kBlockName);
    if (block == nullptr) return Fail(kExitMismatch, "CreateFileMappingA failed");
    unsigned char* view = static_cast<unsigned char*>(MapViewOfFile(block, FILE_MAP_ALL_ACCESS, 0, 0, kBlockSize));
    if (view == nullptr) return Fail(kExitMismatch, "MapViewOfFile failed");
    std::memset(view, 0x5A, kBlockSize);
    for (int i = 0; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        const BlockField* found = nullptr;
        for (const BlockField& field : kFields) {
            if (equals != nullptr && std::strlen(field.Name) == static_cast<std::size_t>(equals - argv[i]) &&
                std::strncmp(field.Name, argv[i], std::strlen(field.Name)) == 0)
                found = &field;
        }
        if (found == nullptr) return Fail(kExitUsage, "unknown field %s", argv[i]);
        if (found->Width == 0) {
            Unescape(equals + 1, reinterpret_cast<char*>(view + found->Offset), 17);
            continue;
        }
        const unsigned long value = ParseNumber(equals + 1);
        for (int b = 0; b < found->Width; ++b) view[found->Offset + b] = static_cast<unsigned char>(value >> (8 * b));
    }
    CreateMarkerWindow(kHolderClass);
    RunMessageLoop();
    UnmapViewOfFile(view);
    CloseHandle(block);
    return 0;
}

// block-bytes OFFSET COUNT: the block's bytes there, in hex, one line.
int CmdBlockBytes(const char* offsetText, const char* countText) {
    static unsigned char copy[kBlockSize];
    const unsigned long offset = ParseNumber(offsetText);
    const unsigned long count = ParseNumber(countText);
    if (offset > kBlockSize || count > kBlockSize - offset) return Fail(kExitUsage, "outside the block");
    if (!ReadBlock(copy)) return Fail(kExitAbsent, "no block named %s", kBlockName);
    for (unsigned long i = 0; i < count; ++i) std::printf("%02X", copy[offset + i]);
    std::fputc('\n', stdout);
    return 0;
}

// start-together N MS EXE: N processes of EXE created suspended and let go
// at the same moment, as a double start lands; then waits until at most one
// still runs, or MS ms, and prints "ID running" or "ID exited CODE" for each.
int CmdStartTogether(const char* countText, const char* timeoutText, const char* exe) {
    constexpr int kMost = 8;
    const int count = static_cast<int>(ParseNumber(countText));
    if (count < 1 || count > kMost) return Fail(kExitUsage, "between 1 and %d processes", kMost);
    char path[MAX_PATH];
    WindowsPath(exe, path, sizeof path);
    PROCESS_INFORMATION started[kMost] = {};
    for (int i = 0; i < count; ++i) {
        STARTUPINFOA startup;
        std::memset(&startup, 0, sizeof startup);
        startup.cb = sizeof startup;
        if (!CreateProcessA(path, nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr, &startup,
                            &started[i]))
            return Fail(kExitAbsent, "cannot start %s", path);
    }
    for (int i = 0; i < count; ++i) ResumeThread(started[i].hThread);
    auto running = [&] {
        int n = 0;
        for (int i = 0; i < count; ++i) n += WaitForSingleObject(started[i].hProcess, 0) == WAIT_TIMEOUT ? 1 : 0;
        return n;
    };
    PollUntil(static_cast<DWORD>(ParseNumber(timeoutText)), [&] { return running() <= 1; });
    for (int i = 0; i < count; ++i) {
        DWORD code = 0;
        GetExitCodeProcess(started[i].hProcess, &code);
        if (code == STILL_ACTIVE) std::printf("%lu running\n", static_cast<unsigned long>(started[i].dwProcessId));
        else
            std::printf("%lu exited %lu\n", static_cast<unsigned long>(started[i].dwProcessId),
                        static_cast<unsigned long>(code));
        CloseHandle(started[i].hThread);
        CloseHandle(started[i].hProcess);
    }
    return 0;
}

// ---------------------------------------------------------------- dispatch

// ---------------------------------------------------------------- menu resource

// One line per item, two spaces of indent per submenu level: the
// identifier (or "popup"), "checked", "grayed" and "right" (the help item
// at the bar's right end) where they apply, then the text.
void PrintMenu(HMENU menu, int depth) {
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
        item.dwTypeData = text;
        item.cch = sizeof text;
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &item)) continue;
        std::printf("%*s", depth * 2, "");
        if (item.hSubMenu != nullptr) std::printf("popup");
        else std::printf("%u", item.wID);
        if (item.fState & MFS_CHECKED) std::printf(" checked");
        if (item.fState & MFS_GRAYED) std::printf(" grayed");
        if (item.fType & MFT_RIGHTJUSTIFY) std::printf(" right");
        if (item.fType & MFT_SEPARATOR) std::printf(" separator");
        std::printf(" ");
        PrintEscaped(text, std::strlen(text));  // ends the line
        if (item.hSubMenu != nullptr) PrintMenu(item.hSubMenu, depth + 1);
    }
}

// The menu resource NAME of a program file as it was built, read without
// running the program.
int CmdMenuResource(const char* path, const char* name) {
    HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) return Fail(kExitAbsent, "cannot load %s", path);
    HMENU menu = LoadMenuA(module, name);
    if (menu == nullptr) {
        FreeLibrary(module);
        return Fail(kExitAbsent, "no menu %s in %s", name, path);
    }
    PrintMenu(menu, 0);
    DestroyMenu(menu);
    FreeLibrary(module);
    return 0;
}

// The arguments after the command; a missing one reads as "".
struct Args {
    int Count;
    char** Values;
    const char* operator[](int i) const { return i < Count ? Values[i] : ""; }
    DWORD Timeout(int i) const { return TimeoutArg(Count, Values, i); }
};

struct Command {
    const char* Name;
    int MinArgs;
    const char* Arguments;  // the usage text: the arguments, then what the command does
    const char* Does;
    int (*Run)(const Args& args);
};

// Every wait-* command takes its timeout in milliseconds last, optional.
const Command kCommands[] = {
    {"notepad-text", 0, "", "print the text of Notepad's edit control", [](const Args&) { return CmdNotepadText(); }},
    {"set-notepad-text", 1, "TEXT", "replace it (\\r \\n \\xHH escapes)",
     [](const Args& a) { return CmdSetNotepadText(a[0]); }},
    {"wait-notepad-text", 1, "TEXT [MS]", "wait until it equals TEXT, print it",
     [](const Args& a) { return CmdWaitNotepadText(a[0], a.Timeout(1)); }},
    {"notepad-select", 2, "START END", "select characters START..END (-1: to the end)",
     [](const Args& a) { return CmdNotepadSelect(a[0], a[1]); }},
    {"notepad-selection", 0, "", "print the selection's start and end",
     [](const Args&) { return CmdNotepadSelection(); }},
    {"notepad-char-point", 1, "N", "print a screen point before character N",
     [](const Args& a) { return CmdNotepadCharPoint(a[0]); }},
    {"block", 0, "", "print the settings block (exit 2 if absent)", [](const Args&) { return CmdBlock(); }},
    {"wait-block", 0, "N=V... [MS]", "wait until the block holds every N=V, print it",
     [](const Args& a) { return CmdWaitBlock(a.Count, a.Values); }},
    {"wait-no-block", 0, "[MS]", "wait until the block is gone",
     [](const Args& a) { return CmdWaitNoBlock(a.Timeout(0)); }},
    {"post", 1, "ID [LPARAM]", "post WM_COMMAND ID to the controller's window",
     [](const Args& a) { return CmdPost(a.Count, a.Values); }},
    {"close", 1, "CLASS", "post WM_CLOSE to a window of CLASS", [](const Args& a) { return CmdClose(a[0]); }},
    {"wait-window", 1, "CLASS [TITLE [MS]]", "wait for a top-level window",
     [](const Args& a) { return CmdWaitWindow(a[0], a[1], a.Timeout(2)); }},
    {"wait-no-window", 1, "CLASS [TITLE [MS]]", "wait until it is gone",
     [](const Args& a) { return CmdWaitNoWindow(a[0], a[1], a.Timeout(2)); }},
    {"wait-visible", 1, "CLASS [TITLE [MS]]", "wait until a window of CLASS is shown",
     [](const Args& a) { return CmdWaitVisible(a[0], a[1], a.Timeout(2)); }},
    {"move-window", 5, "CLASS X Y W H", "place a top-level window",
     [](const Args& a) { return CmdMoveWindow(a.Count, a.Values); }},
    {"window-count", 1, "CLASS [TITLE]", "print how many top-level windows of CLASS exist",
     [](const Args& a) { return CmdWindowCount(a[0], a[1]); }},
    {"responds", 1, "CLASS [MS]", "whether the window answers a sent message in time",
     [](const Args& a) { return CmdResponds(a[0], a.Timeout(1)); }},
    {"process-info", 1, "CLASS", "print id, WoW64 state and image of the windows' processes",
     [](const Args& a) { return CmdProcessInfo(a[0]); }},
    {"wait-process-count", 2, "NAME N [MS]", "wait until N processes run the image NAME",
     [](const Args& a) { return CmdWaitProcessCount(a[0], a[1], a.Timeout(2)); }},
    {"process-ids", 1, "NAME", "print the ids of the processes that run the image NAME",
     [](const Args& a) { return CmdProcessIds(a[0], false); }},
    {"end-processes", 1, "NAME", "end every process that runs the image NAME, print their ids",
     [](const Args& a) { return CmdProcessIds(a[0], true); }},
    {"run-once", 0, "", "the user's RunOnce entries, each deleted, run and waited for",
     [](const Args&) { return CmdRunOnce(); }},
    {"activate", 1, "CLASS [TITLE [MS]]", "make it the foreground window with the focus",
     [](const Args& a) { return CmdActivate(a[0], a[1], a.Timeout(2)); }},
    {"foreground", 0, "", "print the foreground window and focus classes", [](const Args&) { return CmdForeground(); }},
    {"dialog-text", 1, "TITLE [MS]", "wait for a dialog, print its static texts",
     [](const Args& a) { return CmdDialogText(a[0], a.Timeout(1)); }},
    {"wait-item-text", 3, "TITLE ID TEXT [MS]", "wait until the control shows TEXT, print it",
     [](const Args& a) { return CmdWaitItemText(a[0], a[1], a[2], a.Timeout(3)); }},
    {"item-check", 2, "TITLE ID", "print a button's check state",
     [](const Args& a) { return CmdItemCheck(a[0], a[1]); }},
    {"wait-item-check", 3, "TITLE ID S [MS]", "wait until the button's check state is S",
     [](const Args& a) { return CmdWaitItemCheck(a[0], a[1], a[2], a.Timeout(3)); }},
    {"item-rect", 2, "TITLE ID", "print a control's screen rectangle",
     [](const Args& a) { return CmdItemRect(a[0], a[1]); }},
    {"window-rect", 1, "CLASS [TITLE]", "print a window's screen rectangle",
     [](const Args& a) { return CmdWindowRect(a[0], a[1]); }},
    {"window-owner", 1, "CLASS [TITLE]", "print the class and title of a window's owner",
     [](const Args& a) { return CmdWindowOwner(a[0], a[1]); }},
    {"post-window", 3, "CLASS TITLE MSG [W [L]]", "post any message to a top-level window",
     [](const Args& a) { return CmdPostWindow(a.Count, a.Values); }},
    {"keystate", 1, "VK", "print the toggle and down state of a key", [](const Args& a) { return CmdKeyState(a[0]); }},
    {"keylog", 1, "FILE", "log key events until KBXKEYLOG gets WM_CLOSE",
     [](const Args& a) { return CmdKeylog(a[0]); }},
    {"switch-at-key", 2, "N CLASS", "activate CLASS at the N-th synthesised press, until KBXSWITCH closes",
     [](const Args& a) { return CmdSwitchAtKey(a[0], a[1]); }},
    {"clipboard-set", 1, "TEXT [FORMAT]", "put TEXT on the clipboard (escapes as above), and FORMAT",
     [](const Args& a) { return CmdClipboardSet(a[0], a[1]); }},
    {"clipboard-has", 1, "FORMAT", "exit 0 if the clipboard holds that registered format",
     [](const Args& a) { return CmdClipboardHas(a[0]); }},
    {"field", 1, "copy|list", "a window with an unreadable edit control or a list box",
     [](const Args& a) { return CmdField(a[0]); }},
    {"slow-notepad", 1, "MS [EVERY]", "a Notepad stand-in whose thread hook sleeps MS every EVERY-th press",
     [](const Args& a) { return CmdSlowNotepad(a[0], a[1]); }},
    {"list-selection", 0, "", "print the selected item of field list", [](const Args&) { return CmdListSelection(); }},
    {"clipboard-clear", 0, "", "empty the clipboard", [](const Args&) { return CmdClipboardClear(); }},
    {"clipboard-text", 0, "", "print the clipboard's text (exit 2 if none)",
     [](const Args&) { return CmdClipboardText(); }},
    {"host-hook", 1, "DLL [N=V...]", "stand-in controller: block + hook until KBXHOST closes",
     [](const Args& a) { return CmdHostHook(a.Count, a.Values); }},
    {"menu-resource", 2, "FILE NAME", "print a program file's menu resource, item by item",
     [](const Args& a) { return CmdMenuResource(a[0], a[1]); }},
    {"hold-block", 0, "[N=V...]", "hold the block open, stale, until KBXHOLD closes",
     [](const Args& a) { return CmdHoldBlock(a.Count, a.Values); }},
    {"block-bytes", 2, "OFFSET COUNT", "print the block's bytes there in hex",
     [](const Args& a) { return CmdBlockBytes(a[0], a[1]); }},
    {"start-together", 3, "N MS EXE", "start N copies at once, report who runs after",
     [](const Args& a) { return CmdStartTogether(a[0], a[1], a[2]); }},
};

int Usage() {
    std::fputs("usage: kbx_probe COMMAND [ARGS]\n", stderr);
    for (const Command& command : kCommands) {
        char synopsis[64];
        std::snprintf(synopsis, sizeof synopsis, "%s %s", command.Name, command.Arguments);
        std::fprintf(stderr, "  %-33s %s\n", synopsis, command.Does);
    }
    std::fputs("KBX_NOTEPAD_PID=ID: the Notepad commands (and CLASS Notepad) mean that process's Notepad\n", stderr);
    return kExitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    // Plain \n line ends: the suite reads the answers with Unix tools.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    if (argc < 2) return Usage();
    const Args args = {argc - 2, argv + 2};
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.Name) != 0) continue;
        if (args.Count < command.MinArgs) return Usage();
        const int result = command.Run(args);
        std::fflush(stdout);
        return result;
    }
    return Usage();
}
