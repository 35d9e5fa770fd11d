// kbx_bench: the Windows side of scripts/bench. It loads the hook library with
// LoadLibrary and times its procedures called directly, each beside
// procedures of this program that do only what every event needs, and it
// times the typing of a converted result into Notepad beside the same keys
// injected directly. Every figure is a median over rounds; within a round
// the procedures compared run one after the other, and the ratio is taken in
// that round, so a machine that slows down for a while shifts both sides.
//
// Output: one line per figure, "NAME key=value ...", for the script to
// tabulate. Exit codes: 0 measured, 1 a measurement could not be made (the
// reason on stderr), 64 bad usage.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shared/settings_block.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 64;
constexpr int kMaxRounds = 20001;

int Fail(const char* what, const char* detail = "") {
    std::fprintf(stderr, "kbx_bench: %s%s\n", what, detail);
    return kExitFailed;
}

// ---------------------------------------------------------------- timing

double TicksPerMicrosecond() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1e6;
}

int64_t Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double Median(double* values, int count) {
    std::sort(values, values + count);
    return count % 2 ? values[count / 2] : (values[count / 2 - 1] + values[count / 2]) / 2;
}

// ---------------------------------------------------------------- procedures

// What every keyboard event needs from the system and nothing more: the
// block opened, mapped and read the way the hook reads it, released, and
// the next hook called.
SettingsSnapshot Snapshot = kDefaultSnapshot;

LRESULT CALLBACK RequiredCallsProc(int code, WPARAM wParam, LPARAM lParam) {
    HANDLE block = OpenFileMappingA(FILE_MAP_READ, FALSE, kBlockName);
    if (block != nullptr) {
        const void* view = MapViewOfFile(block, FILE_MAP_READ, 0, 0, kBlockSize);
        if (view != nullptr) {
            READSETTINGS(static_cast<const uint8_t*>(view), &Snapshot);
            UnmapViewOfFile(view);
        }
        CloseHandle(block);
    }
    CallNextHookEx(nullptr, code, wParam, lParam);
    return 0;
}

LRESULT CALLBACK PassThroughProc(int code, WPARAM wParam, LPARAM lParam) {
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// One event kind: the calls that make it up (a digit and its backspace are
// two calls, and leave the capture as it was).
struct Call {
    WPARAM WParam;
    LPARAM LParam;
};

struct EventKind {
    const char* Name;
    Call Calls[2];
    int CallCount;
};

// A MOUSEHOOKSTRUCT for the mouse events, as the system hands one over.
MOUSEHOOKSTRUCT MouseEvent = {{100, 100}, nullptr, HTCLIENT, 0};

const EventKind kKeyboardKinds[] = {
    {"release", {{0x41, static_cast<LPARAM>(0xC01E0001u)}}, 1},  // A released: bits 31 and 30 set
    {"non_digit", {{0x41, 0x001E0001}}, 1},                      // A pressed
    {"digit_backspace", {{0x35, 0x00060001}, {0x08, 0x000E0001}}, 2},
};

const EventKind kMouseKinds[] = {
    {"move", {{WM_MOUSEMOVE, reinterpret_cast<LPARAM>(&MouseEvent)}}, 1},
    {"button_down", {{WM_LBUTTONDOWN, reinterpret_cast<LPARAM>(&MouseEvent)}}, 1},
};

// Microseconds that one event takes through `procedure`.
double TimeEvent(HOOKPROC procedure, const EventKind& kind, double ticksPerUs) {
    const int64_t start = Now();
    for (int c = 0; c < kind.CallCount; ++c) procedure(HC_ACTION, kind.Calls[c].WParam, kind.Calls[c].LParam);
    return static_cast<double>(Now() - start) / ticksPerUs;
}

// Times `procedure` beside each of `baselines` for every kind, one event of
// each per round, and prints one line per kind: the median time of one
// event in microseconds and the median of the ratios to each baseline,
// taken round by round. Single events keep a pair seconds apart from ever
// being compared, and medians leave out the events that the machine held up.
void CompareProcedures(const char* prefix, HOOKPROC procedure, const HOOKPROC* baselines,
                       const char* const* baselineNames, int baselineCount, const EventKind* kinds, int kindCount,
                       int rounds) {
    const double ticksPerUs = TicksPerMicrosecond();
    static double times[3][kMaxRounds];
    static double ratios[2][kMaxRounds];
    const HOOKPROC all[3] = {procedure, baselines[0], baselineCount > 1 ? baselines[1] : nullptr};
    const int count = baselineCount + 1;
    for (int k = 0; k < kindCount; ++k) {
        for (int r = 0; r < rounds / 10 + 1; ++r) {
            for (int p = 0; p < count; ++p) TimeEvent(all[p], kinds[k], ticksPerUs);  // warm-up
        }
        for (int r = 0; r < rounds; ++r) {
            // Each round starts with another procedure, so none always runs first.
            for (int i = 0; i < count; ++i) {
                const int p = (r + i) % count;
                times[p][r] = TimeEvent(all[p], kinds[k], ticksPerUs);
            }
            for (int b = 0; b < baselineCount; ++b) ratios[b][r] = times[0][r] / times[b + 1][r];
        }
        std::printf("%s %s rounds=%d us=%.1f", prefix, kinds[k].Name, rounds, Median(times[0], rounds));
        for (int b = 0; b < baselineCount; ++b) {
            std::printf(" %s_us=%.1f ratio_%s=%.3f", baselineNames[b], Median(times[b + 1], rounds), baselineNames[b],
                        Median(ratios[b], rounds));
        }
        std::printf("\n");
        std::fflush(stdout);
    }
}

const BYTE* ImageBase(HMODULE module) { return reinterpret_cast<const BYTE*>(module); }

const IMAGE_DATA_DIRECTORY& Directory(HMODULE module, int entry) {
    const IMAGE_DOS_HEADER* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(ImageBase(module));
    const IMAGE_NT_HEADERS* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(ImageBase(module) + dos->e_lfanew);
    return nt->OptionalHeader.DataDirectory[entry];
}

// An exported mouse procedure: any export whose name holds "MOUSE".
HOOKPROC ExportedMouseProcedure(HMODULE library, char* name, std::size_t size) {
    const IMAGE_DATA_DIRECTORY& directory = Directory(library, IMAGE_DIRECTORY_ENTRY_EXPORT);
    if (directory.Size == 0) return nullptr;
    const BYTE* base = ImageBase(library);
    const IMAGE_EXPORT_DIRECTORY* exports =
        reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + directory.VirtualAddress);
    const DWORD* names = reinterpret_cast<const DWORD*>(base + exports->AddressOfNames);
    for (DWORD i = 0; i < exports->NumberOfNames; ++i) {
        const char* exportName = reinterpret_cast<const char*>(base + names[i]);
        if (std::strstr(exportName, "MOUSE") == nullptr) continue;
        std::snprintf(name, size, "%s", exportName);
        return reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, exportName)));
    }
    return nullptr;
}

// Points the module's import of `function` from `dll` at `replacement`.
bool RedirectImport(HMODULE module, const char* dll, const char* function, void* replacement) {
    const IMAGE_DATA_DIRECTORY& directory = Directory(module, IMAGE_DIRECTORY_ENTRY_IMPORT);
    if (directory.Size == 0) return false;
    BYTE* base = const_cast<BYTE*>(ImageBase(module));
    for (const IMAGE_IMPORT_DESCRIPTOR* import =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         import->Name != 0; ++import) {
        if (_stricmp(reinterpret_cast<const char*>(base + import->Name), dll) != 0) continue;
        const DWORD lookup = import->OriginalFirstThunk != 0 ? import->OriginalFirstThunk : import->FirstThunk;
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + lookup);
        IMAGE_THUNK_DATA* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + import->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++slots) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const IMAGE_IMPORT_BY_NAME* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
            DWORD protection;
            if (!VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection))
                return false;
            slots->u1.Function = reinterpret_cast<uintptr_t>(replacement);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
            return true;
        }
    }
    return false;
}

// What INSTALLHOOK asked for, with nothing installed: the WH_MOUSE procedure
// is kept. The mouse hook gets a handle that is not 0, as if it had worked;
// the keyboard hook gets one only when FailKeyboardHook is false.
HOOKPROC SeenMouseProcedure = nullptr;
bool FailKeyboardHook = true;

HHOOK WINAPI WatchSetWindowsHookExA(int idHook, HOOKPROC procedure, HINSTANCE, DWORD) {
    if (idHook == WH_MOUSE) SeenMouseProcedure = procedure;
    if (idHook == WH_KEYBOARD && FailKeyboardHook) return nullptr;
    return reinterpret_cast<HHOOK>(static_cast<uintptr_t>(0x4000 + idHook));
}

// Loads a copy of the library apart (its data is not that of the copy the
// keyboard timings use), points its SetWindowsHookExA at the watcher and
// calls its INSTALLHOOK.
void WatchInstallHook(const char* path, const char* copyName) {
    char copy[MAX_PATH];
    const DWORD length = GetTempPathA(sizeof copy, copy);
    if (length == 0 || length > sizeof copy - 32) return;
    std::strcat(copy, copyName);
    if (!CopyFileA(path, copy, FALSE)) return;
    HMODULE library = LoadLibraryA(copy);
    if (library == nullptr) return;
    typedef HHOOK(WINAPI * InstallHook)();
    InstallHook install =
        reinterpret_cast<InstallHook>(reinterpret_cast<void*>(GetProcAddress(library, "INSTALLHOOK")));
    if (install != nullptr &&
        RedirectImport(library, "user32.dll", "SetWindowsHookExA", reinterpret_cast<void*>(WatchSetWindowsHookExA)))
        install();
}

// The mouse procedure that INSTALLHOOK installs; null when it installs none.
// First with the keyboard hook failing, so that the copy does not take
// itself for the installing process (which acts on nothing); should the
// library then install no mouse hook either, again with both succeeding.
HOOKPROC InstalledMouseProcedure(const char* path) {
    WatchInstallHook(path, "kbx_bench_watched1.dll");
    if (SeenMouseProcedure != nullptr) return SeenMouseProcedure;
    FailKeyboardHook = false;
    WatchInstallHook(path, "kbx_bench_watched2.dll");
    return SeenMouseProcedure;
}

// procs DLL ROUNDS: the keyboard procedure beside the required calls
// and a pass-through one; the mouse procedure beside a pass-through one.
int CmdProcs(const char* path, int rounds) {
    HMODULE library = LoadLibraryA(path);
    if (library == nullptr) return Fail("cannot load ", path);
    HOOKPROC keyboard = reinterpret_cast<HOOKPROC>(reinterpret_cast<void*>(GetProcAddress(library, "MERVINTAPROC")));
    if (keyboard == nullptr) return Fail("no MERVINTAPROC in ", path);
    // The hook only reads the block: without the controller's it would time
    // a failed open instead of the real work.
    HANDLE block = OpenFileMappingA(FILE_MAP_READ, FALSE, kBlockName);
    if (block == nullptr) return Fail("no settings block: is the controller running?");
    CloseHandle(block);

    const HOOKPROC keyboardBaselines[] = {RequiredCallsProc, PassThroughProc};
    const char* const keyboardNames[] = {"required", "pass"};
    CompareProcedures("keyboard", keyboard, keyboardBaselines, keyboardNames, 2, kKeyboardKinds,
                      sizeof kKeyboardKinds / sizeof kKeyboardKinds[0], rounds);

    char mouseName[96] = "";
    HOOKPROC mouse = ExportedMouseProcedure(library, mouseName, sizeof mouseName);
    if (mouse == nullptr) {
        mouse = InstalledMouseProcedure(path);
        std::snprintf(mouseName, sizeof mouseName, "INSTALLHOOK's WH_MOUSE procedure%s",
                      FailKeyboardHook ? "" : ", as in the installing process");
    }
    if (mouse == nullptr) {
        std::printf("mouse absent\n");
        return 0;
    }
    std::printf("mouse procedure=%s\n", mouseName);
    const HOOKPROC mouseBaselines[] = {PassThroughProc};
    const char* const mouseNames[] = {"pass"};
    CompareProcedures("mouse", mouse, mouseBaselines, mouseNames, 1, kMouseKinds,
                      sizeof kMouseKinds / sizeof kMouseKinds[0], rounds);
    return 0;
}

// ---------------------------------------------------------------- Notepad

constexpr DWORD kTextTimeoutMs = 15000;
constexpr std::size_t kTextSize = 256;
constexpr UINT kVkEscape = 0x1B;

HWND NotepadEdit() {
    HWND notepad = FindWindowA("Notepad", nullptr);
    return notepad != nullptr ? FindWindowExA(notepad, nullptr, "Edit", nullptr) : nullptr;
}

bool ReadText(HWND edit, char* text) {
    DWORD_PTR copied = 0;
    text[0] = '\0';
    return SendMessageTimeoutA(edit, WM_GETTEXT, kTextSize, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 2000,
                               &copied) != 0;
}

void PumpMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
}

// Polls Notepad's text without pause until it equals `expected`; the time
// it matched, or 0 on a time-out.
int64_t WaitForText(HWND edit, const char* expected) {
    char text[kTextSize];
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kTextTimeoutMs) {
        if (ReadText(edit, text) && std::strcmp(text, expected) == 0) return Now();
    }
    return 0;
}

// One key event as the converter's typing makes them, or as a keyboard
// would: a virtual-key code, or a character typed as itself.
struct KeyStroke {
    WORD VirtualKey;
    WORD Character;  // for VK_PACKET
    bool Release;
};

constexpr int kMaxStrokes = 128;
constexpr WORD kVkPacket = 0xE7;

void Inject(const KeyStroke& stroke) {
    INPUT input;
    std::memset(&input, 0, sizeof input);
    input.type = INPUT_KEYBOARD;
    if (stroke.VirtualKey == kVkPacket) {
        input.ki.wScan = stroke.Character;
        input.ki.dwFlags = KEYEVENTF_UNICODE;
    } else {
        input.ki.wVk = stroke.VirtualKey;
    }
    if (stroke.Release) input.ki.dwFlags |= KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof input);
}

void Tap(WORD virtualKey) {
    Inject({virtualKey, 0, false});
    Inject({virtualKey, 0, true});
}

WORD KeyOf(char c) {
    if (c >= '0' && c <= '9') return static_cast<WORD>(c);
    if (c == ',') return VK_OEM_COMMA;
    return VK_OEM_PERIOD;
}

// An empty Notepad, the hook's capture in it empty (Escape resets it and
// Notepad ignores it), then the amount typed and shown.
bool TypeAmount(HWND edit, const char* amount) {
    SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    Tap(kVkEscape);
    for (const char* c = amount; *c != '\0'; ++c) Tap(KeyOf(*c));
    return WaitForText(edit, amount) != 0;
}

// The keys the converter typed, seen by a low-level hook of this thread.
KeyStroke Recorded[kMaxStrokes];
int RecordedCount = 0;
bool Recording = false;
DWORD LastRecordedTick = 0;

LRESULT CALLBACK RecordProc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && Recording && RecordedCount < kMaxStrokes) {
        const KBDLLHOOKSTRUCT* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
        KeyStroke& stroke = Recorded[RecordedCount++];
        stroke.VirtualKey = static_cast<WORD>(key->vkCode);
        stroke.Character = static_cast<WORD>(key->scanCode);
        stroke.Release = (key->flags & LLKHF_UP) != 0;
        LastRecordedTick = GetTickCount();
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Presses the euro key after the amount and records what the converter
// types, until nothing more comes; leaves the result's text in `result`.
bool RecordConversion(HWND edit, const char* amount, WORD euroKey, char* result) {
    HHOOK hook = SetWindowsHookExA(WH_KEYBOARD_LL, RecordProc, GetModuleHandleA(nullptr), 0);
    if (hook == nullptr) return false;
    bool typed = TypeAmount(edit, amount);
    if (typed) {
        RecordedCount = 0;
        Recording = true;
        LastRecordedTick = GetTickCount();
        Tap(euroKey);
        // The low-level hook runs in this thread's message loop: keep it
        // turning until a while has passed with no key.
        while (GetTickCount() - LastRecordedTick < 1000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            PumpMessages();
        }
        Recording = false;
    }
    UnhookWindowsHookEx(hook);
    PumpMessages();
    // The euro key itself is this program's, not the converter's.
    int kept = 0;
    for (int i = 0; i < RecordedCount; ++i) {
        if (Recorded[i].VirtualKey != euroKey) Recorded[kept++] = Recorded[i];
    }
    RecordedCount = kept;
    return typed && ReadText(edit, result) && std::strcmp(result, amount) != 0 && RecordedCount > 0;
}

// Milliseconds from the euro key to Notepad showing the whole result.
double TimeConversion(HWND edit, const char* amount, WORD euroKey, const char* result, double ticksPerUs) {
    if (!TypeAmount(edit, amount)) return -1;
    const int64_t start = Now();
    Tap(euroKey);
    const int64_t end = WaitForText(edit, result);
    return end != 0 ? static_cast<double>(end - start) / ticksPerUs / 1000 : -1;
}

// Milliseconds from the first of the converter's keys, injected here, to
// Notepad showing the same result. With `leadKey`, a tap of that key comes
// first, in place of the euro key that Notepad also receives in a
// conversion.
double TimeDirect(HWND edit, const char* amount, const char* result, WORD leadKey, double ticksPerUs) {
    if (!TypeAmount(edit, amount)) return -1;
    const int64_t start = Now();
    if (leadKey != 0) Tap(leadKey);
    for (int i = 0; i < RecordedCount; ++i) Inject(Recorded[i]);
    const int64_t end = WaitForText(edit, result);
    return end != 0 ? static_cast<double>(end - start) / ticksPerUs / 1000 : -1;
}

// The keys still on their way (the last Ctrl of a result) land before the
// next measurement starts.
void Settle() { Sleep(150); }

// A key that neither Notepad nor the hook does anything with: the stand-in
// for the euro key, which the hook swallows in a conversion.
constexpr WORD kVkF24 = 0x87;

// Notepad's text in UTF-8 (the euro sign included), with underscores for
// spaces, which would split the output's fields.
void PrintResult(const char* text) {
    wchar_t wide[kTextSize];
    char utf8[kTextSize * 3];
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, wide, kTextSize);
    if (length == 0 || WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr) == 0)
        utf8[0] = '\0';
    for (const char* c = utf8; *c != '\0'; ++c) std::putchar(*c == ' ' ? '_' : *c);
}

// e2e LABEL AMOUNT EUROKEY ROUNDS: Notepad must be the active window, the
// controller set to the conversion wanted. Each round times the conversion,
// the result's keys injected directly, and the same preceded by a stand-in
// for the euro key, in an order that turns from round to round.
int CmdEndToEnd(const char* label, const char* amount, WORD euroKey, int rounds) {
    HWND edit = NotepadEdit();
    if (edit == nullptr) return Fail("no Notepad");
    char result[kTextSize];
    if (!RecordConversion(edit, amount, euroKey, result)) return Fail("the euro key typed no result after ", amount);
    int downs = 0;
    for (int i = 0; i < RecordedCount; ++i) downs += Recorded[i].Release ? 0 : 1;
    Settle();

    const double ticksPerUs = TicksPerMicrosecond();
    static double times[3][kMaxRounds], ratios[2][kMaxRounds];
    for (int r = 0; r < rounds; ++r) {
        for (int i = 0; i < 3; ++i) {
            const int side = (r + i) % 3;
            double& slot = times[side][r];
            if (side == 0) slot = TimeConversion(edit, amount, euroKey, result, ticksPerUs);
            else slot = TimeDirect(edit, amount, result, side == 2 ? kVkF24 : 0, ticksPerUs);
            if (slot < 0) return Fail("Notepad did not show the result ", result);
            Settle();
        }
        ratios[0][r] = times[0][r] / times[1][r];
        ratios[1][r] = times[0][r] / times[2][r];
        std::fprintf(stderr, "e2e %s round %d: converter %.2f ms, direct %.2f ms, after a stand-in %.2f ms\n", label, r,
                     times[0][r], times[1][r], times[2][r]);
    }
    std::printf("e2e %s amount=%s result=", label, amount);
    PrintResult(result);
    std::printf(" keys=%d rounds=%d converter_ms=%.2f direct_ms=%.2f ratio=%.3f lead_ms=%.2f ratio_lead=%.3f\n", downs,
                rounds, Median(times[0], rounds), Median(times[1], rounds), Median(ratios[0], rounds),
                Median(times[2], rounds), Median(ratios[1], rounds));
    return 0;
}

int RoundsArg(const char* text) { return std::max(1, std::min(kMaxRounds, std::atoi(text))); }

}  // namespace

int main(int argc, char** argv) {
    // Plain \n line ends: the script reads the answers with Unix tools.
    _setmode(_fileno(stdout), _O_BINARY);
    if (argc == 4 && std::strcmp(argv[1], "procs") == 0) return CmdProcs(argv[2], RoundsArg(argv[3]));
    if (argc == 6 && std::strcmp(argv[1], "e2e") == 0)
        return CmdEndToEnd(argv[2], argv[3], static_cast<WORD>(std::strtoul(argv[4], nullptr, 0)), RoundsArg(argv[5]));
    std::fputs(
        "usage: kbx_bench procs DLL ROUNDS              the library's procedures called directly\n"
        "       kbx_bench e2e LABEL AMOUNT EUROKEY ROUNDS  a conversion typed into the active Notepad\n",
        stderr);
    return kExitUsage;
}
