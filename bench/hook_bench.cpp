// What one key event costs the application being typed in, with the system
// calls of the hook replaced by functions that do nothing.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "hook/capture.h"
#include "hook/key_handler.h"
#include "hook/hook_state.h"
#include "hook/platform.h"
#include "shared/virtual_keys.h"

namespace {

constexpr int32_t kHcAction = 0;
constexpr int32_t kKeyRelease = static_cast<int32_t>(0xC0000001u);  // transition and previous-state bits

// Counts the synthesised key events, so that a refused conversion shows,
// and keeps the latest ones to hand back as the application would.
struct Counts {
    uint64_t KeyEvents;
    uint8_t Typed[64];
    bool TypedRelease[64];
    int TypedCount;
};

bool ReadNothing(void*, SettingsSnapshot*) { return true; }  // the snapshot set up below stays in force
void CallNothing(void*, int32_t, uintptr_t, intptr_t) {}
uintptr_t NoWindow(void*) { return 0; }
bool AnswerYes(void*, const char*) { return true; }
void RepaintNothing(void*, uintptr_t) {}
bool CapsLockOff(void*) { return false; }
void CountKeyEvent(void* context, uint8_t virtualKey, bool release) {
    Counts& counts = *static_cast<Counts*>(context);
    ++counts.KeyEvents;
    if (counts.TypedCount < 64) {
        counts.Typed[counts.TypedCount] = virtualKey;
        counts.TypedRelease[counts.TypedCount] = release;
        ++counts.TypedCount;
    }
}
// Counting only, for the conversions whose keys are not handed back: the
// benchmark's own bookkeeping stays out of the figure.
void OnlyCountKeyEvent(void* context, uint8_t, bool) { ++static_cast<Counts*>(context)->KeyEvents; }
uint32_t NoTime(void*) { return 0; }
// Never called: AppendSymbolOn stays off, so no euro sign is typed.
bool NoCtrlAltEuro(void*) { return false; }
void CharacterNothing(void*, uint16_t, bool) {}
void ReplayNothing(void*, uint8_t, bool, bool) {}
void BeepNothing(void*) {}
void CopyNothing(void*) {}
bool NoClipboardText(void*, const char**, std::size_t*) { return false; }
void CloseNothing(void*) {}
bool NoCaret(void*, CaretSpot*) { return false; }
int16_t UsKeyScan(void*, char character) {  // digits unshifted on the main row, as on a US layout
    if (character >= '0' && character <= '9') return character;
    return character == ',' ? 0xBC : character == '.' ? 0xBE : -1;
}
uint8_t NoModifiers(void*, uint8_t) { return 0; }
TextPeek NothingReadable(void*, uintptr_t, uint16_t*, uint16_t*) { return TextPeek::NoEditControl; }
TextPeek NoSelection(void*, uintptr_t, SelectionRead*) { return TextPeek::NoEditControl; }
void SelectNothing(void*, uint32_t, uint32_t) {}
bool NothingToKeep(void*) { return true; }
bool NothingChanged(void*) { return false; }
bool NumLockOn(void*) { return true; }
void SendNothing(void*) {}
bool HasTheKeyboard(void*, uintptr_t) { return true; }
uint16_t KeypadPeriod(void*) { return u'.'; }
uint16_t UsCharacter(void*, uint8_t virtualKey, uint8_t) {  // unshifted, as on a US layout
    return virtualKey == 0xBC ? ',' : virtualKey == 0xBE ? '.' : virtualKey;
}

HookPlatform NoOpPlatform(Counts& counts) {
    return HookPlatform{
        .Context = &counts,
        .TakeSettingsSnapshot = ReadNothing,
        .CallNextHook = CallNothing,
        .FocusWindow = NoWindow,
        .AskYesNo = AnswerYes,
        .Repaint = RepaintNothing,
        .IsCapsLockOn = CapsLockOff,
        .KeyEvent = CountKeyEvent,
        .LayoutTypesEuroWithCtrlAltE = NoCtrlAltEuro,
        .CharacterEvent = CharacterNothing,
        .Beep = BeepNothing,
        .CopySelection = CopyNothing,
        .OpenClipboardText = NoClipboardText,
        .EmptyAndCloseClipboard = CloseNothing,
        .CloseClipboardText = CloseNothing,
        .Milliseconds = NoTime,
        .ReplayKey = ReplayNothing,
        .CaretPosition = NoCaret,
        .KeyScan = UsKeyScan,
        .Modifiers = NoModifiers,
        .PeekAroundCaret = NothingReadable,
        .ReadSelection = NoSelection,
        .SelectRange = SelectNothing,
        .SaveClipboard = NothingToKeep,
        .ClipboardChanged = NothingChanged,
        .RestoreClipboard = NothingToKeep,
        .IsNumLockOn = NumLockOn,
        .KeypadDecimalCharacter = KeypadPeriod,
        .SendComposed = SendNothing,
        .HasKeyboard = HasTheKeyboard,
        .KeyCharacter = UsCharacter,
    };
}

HookState StateFor(uint8_t code, int32_t scale, int32_t rate) {
    HookState state = InitialHookState();
    state.Settings.ConversionCode = code;
    state.Settings.Scale = scale;
    state.Settings.Rate = rate;
    state.Settings.EuroKey = kVkEnd;
    state.Settings.ConfirmOn = 0;
    return state;
}

void DigitKeyDown(benchmark::State& run) {
    Counts counts{};
    const HookPlatform platform = NoOpPlatform(counts);
    HookState state = StateFor(0, 1000, 655957);
    int typed = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(HandleKeyEvent(state, platform, kHcAction, 0x35, 1));
        // Keep the digits landing in free slots; one reset per 16 digits.
        if (++typed == kIntegerSlotCount) {
            RESETCAPTURE(state);
            typed = 0;
        }
    }
}
BENCHMARK(DigitKeyDown);

void KeyRelease(benchmark::State& run) {
    Counts counts{};
    const HookPlatform platform = NoOpPlatform(counts);
    HookState state = StateFor(0, 1000, 655957);
    for (auto _ : run) benchmark::DoNotOptimize(HandleKeyEvent(state, platform, kHcAction, 0x35, kKeyRelease));
}
BENCHMARK(KeyRelease);

// A space, the keys 1 2 3 4 , 5 6 and the euro key: seven captured keys
// (digits right after the previous result would go on with it, so the space
// starts each amount), the conversion, the typing of the result with its
// seven backspaces, and, with keysComeBack, the typed keys coming back
// through the hook as the application retrieves them. Without, it is the
// work of the euro key alone; the hook's record of the keys on their way is
// emptied each time, as their return would empty it, so the next amount is
// not held back behind them.
void TypedConversions(benchmark::State& run, uint8_t code, int32_t scale, int32_t rate, bool keysComeBack) {
    static const uint32_t kKeys[] = {0x20, 0x31, 0x32, 0x33, 0x34, 0xBC, 0x35, 0x36};
    Counts counts{};
    HookPlatform platform = NoOpPlatform(counts);
    if (!keysComeBack) platform.KeyEvent = OnlyCountKeyEvent;
    HookState state = StateFor(code, scale, rate);
    int32_t swallowed = 0;
    for (auto _ : run) {
        for (const uint32_t key : kKeys) benchmark::DoNotOptimize(HandleKeyEvent(state, platform, kHcAction, key, 1));
        counts.TypedCount = 0;
        swallowed += HandleKeyEvent(state, platform, kHcAction, kVkEnd, 1);
        if (!keysComeBack) {
            state.TypeAhead.SentFirst = 0;
            state.TypeAhead.SentCount = 0;
            continue;
        }
        for (int i = 0; i < counts.TypedCount; ++i)
            benchmark::DoNotOptimize(
                HandleKeyEvent(state, platform, kHcAction, counts.Typed[i], counts.TypedRelease[i] ? kKeyRelease : 1));
    }
    run.counters["typed_keys_per_conversion"] =
        static_cast<double>(counts.KeyEvents) / 2 / static_cast<double>(run.iterations());
    if (swallowed != static_cast<int64_t>(run.iterations()))
        run.SkipWithError("the euro key was not swallowed every time");
}

void ConversionWithTyping(benchmark::State& run, uint8_t code, int32_t scale, int32_t rate) {
    TypedConversions(run, code, scale, rate, true);
}
BENCHMARK_CAPTURE(ConversionWithTyping, ToEuro, 0, 1000, 655957);
BENCHMARK_CAPTURE(ConversionWithTyping, FromEuroWithCents, 10, 10000000, 655957);
BENCHMARK_CAPTURE(ConversionWithTyping, FromEuroWithoutCents, 17, 10000, 193627);

void EuroKeyWithTyping(benchmark::State& run, uint8_t code, int32_t scale, int32_t rate) {
    TypedConversions(run, code, scale, rate, false);
}
BENCHMARK_CAPTURE(EuroKeyWithTyping, ToEuro, 0, 1000, 655957);
BENCHMARK_CAPTURE(EuroKeyWithTyping, FromEuroWithCents, 10, 10000000, 655957);
BENCHMARK_CAPTURE(EuroKeyWithTyping, FromEuroWithoutCents, 17, 10000, 193627);

}  // namespace

BENCHMARK_MAIN();
