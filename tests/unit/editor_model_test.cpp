// A small simulated editor driven through the hook's key handler: one line of text
// and a caret per field, keys that insert, erase and move as an edit control
// does, clicks and focus changes that move the caret without a key, and the
// keys the hook types fed back to both. After every euro key the line must
// be unchanged, or hold exactly the conversion of the whole run of digits and
// separators that stood just before the caret, in its place.
#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "hook/capture.h"
#include "hook/caret.h"
#include "hook/clipboard.h"
#include "hook/key_handler.h"
#include "hook/hook_state.h"
#include "shared/virtual_keys.h"
#include "tests/fakes/clipboard_texts.h"
#include "tests/fakes/fake_hook_platform.h"
#include "tests/fakes/key_queue.h"
#include "tests/reference/exact_conversion.h"

namespace {

constexpr intptr_t kDown = 1;
constexpr intptr_t kUp = static_cast<intptr_t>(0xC0000001u);
constexpr char kEuroSign = '\x80';  // as code page 1252 has it
constexpr uint8_t kVkRightMenu = 0xA5;
constexpr uint8_t kVkUp = 0x26;
constexpr uint8_t kVkDown = 0x28;

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == ','; }

// What a key types in the model's layouts, or 0 for a key that types nothing.
// The main-row number keys type what the fake layouts say (French: digits
// with Shift or Caps Lock, "." with Shift on the semicolon key; Lithuanian:
// digits with AltGr only). AltGr is Ctrl+Alt or, as Wine gives it, the right
// Alt alone; with it any other key types nothing here (a dead key, say).
char TypedCharacter(uint8_t vk, FakeLayout layout, bool shift, bool caps, bool ctrl, bool alt, bool rightAlt = false) {
    const bool altGr = rightAlt || (ctrl && alt);
    if (altGr && vk == 'E') return kEuroSign;
    if (altGr && !shift && layout == FakeLayout::Lithuanian && vk >= '0' && vk <= '9') return static_cast<char>(vk);
    if (ctrl || alt) return 0;
    if (vk >= 0x60 && vk <= 0x69) return static_cast<char>('0' + vk - 0x60);
    if (vk == 0x6E) return layout == FakeLayout::French ? ',' : '.';
    if ((vk >= '0' && vk <= '9') || vk == 0xBC || vk == 0xBE || vk == 0xC0)
        return FakeKeyCharacter(layout, vk, shift, caps);
    if (vk == kVkOemSemicolon) return shift ? ':' : ';';
    if (vk >= 'A' && vk <= 'Z') return static_cast<char>((shift != caps) ? vk : vk + 32);
    if (vk == kVkSpace) return ' ';
    return 0;
}

constexpr std::size_t kNoSelection = std::string::npos;

struct Field {
    uintptr_t Window;
    std::string Text;
    std::size_t Caret = 0;
    // The other end of the selection, kNoSelection for none; the selection
    // made by the user (Shift with a move, Ctrl+A, a drag) since the focus came.
    std::size_t Anchor = kNoSelection;
    bool UserSelected = false;
    bool HasCaret = true;  // false for a list: nothing is edited there
    // The selection was dragged to where the latest key had typed a number
    // character: the capture knows it is part of that number.
    bool BesideTyped = false;
};

bool IsBlankChar(char c) { return c == ' ' || c == '\t'; }

struct Pair {
    uint8_t Code;
    int32_t Scale;
    int32_t Rate;
};
const Pair kPairs[] = {
    {0, 1000, 655957},     {10, 10000000, 655957},  {7, 1, 193627}, {17, 10000, 193627}, {4, 100, 137603},
    {14, 1000000, 137603}, {15, 100000000, 787564}, {0, 1000, 1},   {10, 500, 2},
};

// The exact conversion of hundredths, rounded half up; false beyond 16 digits.
bool Convert(const SettingsSnapshot& s, uint64_t amount, uint64_t* whole, uint32_t* cents) {
    const exact_conversion::Expected result = exact_conversion::Reference(
        s.ConversionCode, amount, static_cast<uint32_t>(s.Scale), static_cast<uint32_t>(s.Rate));
    *whole = result.Whole;
    *cents = result.Cents;
    return result.Accepted;
}

// The run of digits and separators as an amount in hundredths: up to 16
// integer digits, at least one, and at most one separator with up to two
// digits after it. False for anything else.
bool ReadRun(const std::string& run, uint64_t* hundredths) {
    std::size_t sep = std::string::npos;
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (run[i] == '.' || run[i] == ',') {
            if (sep != std::string::npos) return false;
            sep = i;
        }
    }
    const std::size_t integerDigits = sep == std::string::npos ? run.size() : sep;
    const std::size_t cents = sep == std::string::npos ? 0 : run.size() - sep - 1;
    if (integerDigits == 0 || integerDigits > 16 || cents > 2) return false;
    uint64_t value = 0;
    for (std::size_t i = 0; i < integerDigits; ++i) value = value * 10 + static_cast<uint64_t>(run[i] - '0');
    uint64_t c = 0;
    for (std::size_t i = 0; i < 2; ++i) c = c * 10 + (i < cents ? static_cast<uint64_t>(run[sep + 1 + i] - '0') : 0);
    *hundredths = value * 100 + c;
    return true;
}

struct EditorModel {
    FakeHookSystem system;
    HookPlatform platform = MakeFakeHookPlatform(system);
    HookState state = InitialHookState();
    SettingsSnapshot settings = kDefaultSnapshot;
    std::vector<Field> fields{{0x1234, "", 0}, {0x5678, "", 0}};
    std::size_t focus = 0;
    bool readable = true;
    bool shift = false, ctrl = false, alt = false, rightAlt = false, caps = false;
    bool numLock = true;
    int recalls = 0;
    uint16_t packetCharacter = 0;  // what a key event of the hook's that carries a character types
    FakeLayout layout = FakeLayout::Us;
    // What to do while the confirmation is open: the settings published
    // meanwhile, and the answer.
    bool changeWhileAsking = false;
    bool clipboardHoldsAmount = false;
    SettingsSnapshot changedSettings = kDefaultSnapshot;

    int euroKeys = 0;
    int converted = 0;
    std::string failure;
    std::string history;

    EditorModel() {
        system.Publish(settings);
        system.WhileAsking = [this] {
            if (changeWhileAsking) system.Publish(changedSettings);
            Event(kVkQueueMark, kUp, true);    // the mark sent before the question comes back first
            system.Clock += kQuestionGraceMs;  // the user reads the box
            Event(kVkReturn, kDown);           // answers the box; the hook only passes it on
            Event(kVkReturn, kUp);
        };
    }

    Field& Focused() { return fields[focus]; }

    void Publish(const SettingsSnapshot& s) {
        settings = s;
        system.Publish(s);
    }

    // A selection the hook narrowed (SelectRange) is the control's at once.
    uint32_t exposedStart = 0, exposedEnd = 0;
    void TakeNarrowedSelection() {
        if (system.SelectionStart == exposedStart && system.SelectionEnd == exposedEnd) return;
        Focused().Anchor = system.SelectionStart;
        Focused().Caret = system.SelectionEnd;
    }

    // The fake's view of the thread just before an event reaches the hook.
    void Expose() {
        TakeNarrowedSelection();
        system.Calls.clear();  // not looked at here; kept from growing
        system.NextHookCalls.clear();
        Field& f = Focused();
        system.Focus = f.Window;
        system.Layout = layout;
        system.CapsLock = caps;
        system.NumLock = numLock;
        system.KeypadDecimal = static_cast<uint8_t>(TypedCharacter(kVkDecimal, layout, false, false, false, false));
        system.ModifiersHeld = static_cast<uint8_t>((shift ? kShiftHeld : 0) | (ctrl ? kControlHeld : 0) |
                                                    (alt ? kAltHeld : 0) | (rightAlt ? kRightAltHeld : 0));
        // The caret's spot by line and column: on another line at the same column it has moved.
        const std::size_t lineStart = f.Caret == 0 ? 0 : f.Text.rfind('\n', f.Caret - 1) + 1;
        const auto line = std::count(f.Text.begin(), f.Text.begin() + static_cast<std::ptrdiff_t>(lineStart), '\n');
        system.Caret = {f.Window, static_cast<int32_t>(f.Caret - lineStart), static_cast<int32_t>(line)};
        system.Peek = readable ? TextPeek::Read : TextPeek::NoEditControl;
        system.HasCaret = f.HasCaret;
        system.ControlText = f.Text;
        system.SelectionStart = static_cast<uint32_t>(std::min(f.Anchor, f.Caret));
        system.SelectionEnd = static_cast<uint32_t>(f.Anchor == kNoSelection ? f.Caret : std::max(f.Anchor, f.Caret));
        system.WindowSelection =
            readable ? "" : f.Text.substr(system.SelectionStart, system.SelectionEnd - system.SelectionStart);
        // The characters around what a typed key replaces.
        system.CharacterBefore =
            system.SelectionStart > 0 ? static_cast<uint8_t>(f.Text[system.SelectionStart - 1]) : 0;
        system.CharacterAfter =
            system.SelectionEnd < f.Text.size() ? static_cast<uint8_t>(f.Text[system.SelectionEnd]) : 0;
        exposedStart = system.SelectionStart;
        exposedEnd = system.SelectionEnd;
    }

    // Keys over a selection, and the keys that make one, as an edit control
    // takes them. True when the key was taken here.
    bool ApplyToSelection(Field& f, uint8_t vk) {
        const bool moving = vk == kVkLeft || vk == kVkRight || vk == kVkHome || vk == kVkEnd;
        if ((shift && moving) || (ctrl && vk == 'A')) {
            if (f.Anchor == kNoSelection) f.Anchor = f.Caret;
            if (ctrl && !shift) f.Anchor = 0;
            f.Caret = vk == kVkLeft    ? f.Caret - (f.Caret > 0)
                      : vk == kVkRight ? f.Caret + (f.Caret < f.Text.size())
                      : vk == kVkHome  ? 0
                                       : f.Text.size();
            if (f.Anchor == f.Caret) f.Anchor = kNoSelection;
            f.UserSelected = true;
            f.BesideTyped = false;
            return true;
        }
        if (f.Anchor == kNoSelection) return false;
        const std::size_t lo = std::min(f.Anchor, f.Caret), hi = std::max(f.Anchor, f.Caret);
        if (moving || vk == 0x08 || vk == kVkDelete || vk == kVkPacket ||
            TypedCharacter(vk, layout, shift, caps, ctrl, alt, rightAlt) != 0) {
            f.Anchor = kNoSelection;
            if (vk == kVkLeft || vk == kVkRight) {
                f.Caret = vk == kVkLeft ? lo : hi;
                return true;
            }
            if (moving) return false;
            f.Text.erase(lo, hi - lo);
            f.Caret = lo;
            return vk == 0x08 || vk == kVkDelete;
        }
        return false;
    }

    // A selection the program makes, as a dialog does for the field it gives the focus.
    void SelectByProgram(std::size_t from, std::size_t to) {
        Field& f = Focused();
        f.Anchor = from == to ? kNoSelection : from;
        f.Caret = to;
        f.UserSelected = false;
        f.BesideTyped = false;
        history += " sel" + std::to_string(from) + "-" + std::to_string(to);
    }

    // A drag with the mouse.
    void SelectByMouse(std::size_t from, std::size_t to) {
        OnMouseMessage(state, 0x201);
        Notice();
        const bool besideTyped = typedNumber && to == Focused().Caret;
        Forget();
        SelectByProgram(from, to);
        Focused().UserSelected = true;
        Focused().BesideTyped = besideTyped;
    }

    // What the application does with a key that reached it; the character
    // it inserted, or 0.
    char Apply(uint8_t vk, intptr_t flags) {
        const bool down = flags == kDown;
        if (vk == kVkShift) {
            shift = down;
            return 0;
        }
        if (vk == kVkControl) {
            ctrl = down;
            return 0;
        }
        if (vk == kVkMenu) {
            alt = down;
            return 0;
        }
        if (vk == kVkRightMenu) {
            alt = rightAlt = down;
            return 0;
        }
        if (!down) return 0;
        Field& f = Focused();
        if (vk == kVkCapital) {
            caps = !caps;
            return 0;
        }
        if (vk == kVkNumLock) {
            numLock = !numLock;
            return 0;
        }
        // With Num Lock off the keypad's keys move the caret or delete, the
        // hook's as well: a keyboard sends those keys' own codes for them.
        if (!numLock && vk == kVkDecimal) vk = kVkDelete;
        if (!numLock && vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) return 0;
        if (ApplyToSelection(f, vk)) return 0;
        if (vk == 0x08 && ctrl) {  // the word before the caret
            std::size_t from = f.Caret;
            while (from > 0 && f.Text[from - 1] == ' ') --from;
            while (from > 0 && f.Text[from - 1] != ' ') --from;
            f.Text.erase(from, f.Caret - from);
            f.Caret = from;
            return 0;
        }
        if (vk == 0x08) {
            if (f.Caret > 0) f.Text.erase(--f.Caret, 1);
            return 0;
        }
        if (vk == kVkLeft) {
            if (f.Caret > 0) --f.Caret;
            return 0;
        }
        if (vk == kVkRight) {
            if (f.Caret < f.Text.size()) ++f.Caret;
            return 0;
        }
        if (vk == kVkUp || vk == kVkDown) {
            // A console recalls an earlier line; an edit control of one line keeps its caret.
            if (!readable) {
                static const char* const kRecalled[] = {"echo 25", "12", "x 40 y", ""};
                f.Text = kRecalled[recalls++ % 4];
                f.Caret = f.Text.size();
                f.Anchor = kNoSelection;
            }
            return 0;
        }
        if (vk == kVkHome) {
            f.Caret = 0;
            return 0;
        }
        if (vk == kVkEnd) {
            f.Caret = f.Text.size();
            return 0;
        }
        if (vk == kVkDelete) {
            if (f.Caret < f.Text.size()) f.Text.erase(f.Caret, 1);
            return 0;
        }
        const char c = vk == kVkPacket ? (packetCharacter == 0x20AC ? kEuroSign : static_cast<char>(packetCharacter))
                                       : TypedCharacter(vk, layout, shift, caps, ctrl, alt, rightAlt);
        if (c != 0) f.Text.insert(f.Caret++, 1, c);
        return c;
    }

    // One key event through the hook, then to the application if let through.
    // A keyboard gives every key a scan code; the keys the hook types carry
    // its own (a character sent as itself has none).
    // The lParam given, if any, is the event's as it came from the queue.
    int32_t Event(uint8_t vk, intptr_t flags, bool typedByHook = false, intptr_t lParam = 0) {
        if (flags == kDown) {
            // The latest key presses, for the message of a failure.
            char name[8];
            std::snprintf(name, sizeof name, " %02X", vk);
            history += name;
            if (history.size() > 360) history.erase(0, history.size() - 360);
        }
        Expose();
        const uint8_t scanCode = !typedByHook ? ScanOf(vk) : vk == kVkPacket ? 0 : kResultScanCode;
        const intptr_t scan = static_cast<intptr_t>(uint32_t{scanCode} << 16);
        Notice();
        const int32_t result = HandleKeyEvent(state, platform, 0, vk, lParam != 0 ? lParam : flags | scan);
        TakeNarrowedSelection();
        if (result == 0) Track(vk, flags == kDown, typedByHook, Apply(vk, flags));
        return result;
    }

    // What the capture must know, followed by the keys alone: the start of
    // a run of number characters typed one after the other by number keys
    // right after a key that typed a boundary character (or in a fresh
    // field). Anything else -- a move, a click, a backspace, a selection, a
    // key that types nothing, a modifier let go alone, a key the hook typed
    // -- forgets it. Where it is known and whole, the euro key must convert it.
    static constexpr std::size_t kUnknown = std::string::npos;
    std::size_t knownRun = kUnknown;
    bool atBoundary = true;
    bool modifierAlone = false;
    std::size_t seenFocus = 0;
    Field seen{0x1234, "", 0};

    bool typedNumber = false;  // the latest key typed a number character, and nothing changed since

    void Forget() {
        knownRun = kUnknown;
        atBoundary = false;
        typedNumber = false;
    }
    // A change the keys did not make (a click, the program, the focus).
    void Notice() {
        const Field& f = Focused();
        if (focus != seenFocus || f.Text != seen.Text || f.Caret != seen.Caret || f.Anchor != seen.Anchor) Forget();
    }
    void Track(uint8_t vk, bool down, bool typedByHook, char inserted) {
        if (typedByHook) {
            Forget();
        } else if (vk == kVkControl || vk == kVkMenu || vk == kVkRightMenu) {
            if (!down && modifierAlone) Forget();
            modifierAlone = down;
        } else if (vk != kVkShift && down) {
            modifierAlone = false;
            typedNumber = inserted != 0 && IsNumberChar(inserted);
            if (inserted != 0 && IsNumberChar(inserted)) {
                if (knownRun == kUnknown && atBoundary) knownRun = Focused().Caret - 1;
                atBoundary = false;
            } else if (inserted != 0) {
                knownRun = kUnknown;
                atBoundary = true;
            } else {
                Forget();
            }
        }
        seenFocus = focus;
        seen = Focused();
    }

    // The keys the hook typed reach the application after it returned, and
    // pass through the hook again on their way.
    void DeliverTyped() {
        // With the keys queued, the queue delivers them in their turn.
        if (queueKeys) return;
        std::vector<KeyEventRecord> typed;
        typed.swap(system.Keys);
        for (const KeyEventRecord& key : typed) {
            packetCharacter = key.Character;
            if (Event(key.VirtualKey, key.Release ? kUp : kDown, true) != 0) failure = "a typed key was swallowed";
            if (!system.Keys.empty()) failure = "a typed key started a conversion";
        }
    }

    // What the check of a euro key compares with: everything as the key came.
    struct AtEuroKey {
        uint8_t Key;
        std::size_t KnownRun;
        SettingsSnapshot Settings;
        std::vector<Field> Fields;
        std::size_t Focus;
        std::string Clipboard;
        bool ClipboardText;
    };

    // --- keys typed ahead: the application takes its key events from its
    // queue at its own pace, each costing it time, while the user types on.
    KeyQueue input;
    // The user's key events as typed, and as they reached the application
    // (or the box, or were taken by the hook for a conversion): the same.
    std::vector<std::pair<uint8_t, bool>> typedEvents, deliveredEvents;
    // The euro key whose result is on its way: checked once all its keys came.
    AtEuroKey pendingAt{};
    int32_t pendingResult = 0;
    std::size_t resultKeysLeft = 0;
    // The confirmation box: what it got, and what the user types once it shows.
    uint8_t boxGot = 0;
    std::function<void()> typeOnTheBox;  // presses the answer, and perhaps types on after it
    std::size_t answerTyped = 0;         // where its press stands among the keys typed

    // A key event from the keyboard joins the queue.
    void Queue(uint8_t vk, bool release) {
        const bool extended = (vk >= 0x21 && vk <= 0x28) || vk == kVkInsert || vk == kVkDelete;
        input.Queue.push_back({vk, release, ScanOf(vk), extended, false});
        typedEvents.push_back({vk, release});
    }
    // A key with modifiers held around it, pressed in order and let go in reverse.
    void QueueChord(const std::vector<uint8_t>& modifiers, uint8_t vk) {
        for (uint8_t m : modifiers) Queue(m, false);
        Queue(vk, false);
        Queue(vk, true);
        for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) Queue(*m, true);
    }

    void TakeQueuedEvent() {
        const QueuedKey key = TakeQueued(input, system);
        const bool user = FromKeyboard(key) || key.Replayed;
        const bool euro =
            user && !key.Release && key.VirtualKey == settings.EuroKey && !shift && !ctrl && !alt && !rightAlt;
        const AtEuroKey at = euro ? BeforeEuroKey(key.VirtualKey) : AtEuroKey{};
        const std::size_t typedBefore = system.Keys.size();
        const int beepsBefore = system.Beeps;
        const std::size_t slot = deliveredEvents.size();  // the box may take keys meanwhile, after this one
        packetCharacter = key.Character;
        const int32_t result = Event(key.VirtualKey, key.Release ? kUp : kDown, !user, QueuedLParam(key));
        QueueWhatWasSent(input, system);
        // A conversion, declined or not, beeps; a key held for later does not.
        const bool actedOn = euro && (result == 0 || system.Beeps != beepsBefore);
        if (user && (result == 0 || actedOn)) {
            if (resultKeysLeft > 0) failure = "a key of the user's landed inside a result; latest keys:" + history;
            deliveredEvents.insert(deliveredEvents.begin() + static_cast<std::ptrdiff_t>(slot),
                                   {key.VirtualKey, key.Release});
        }
        if (!user && key.VirtualKey != kVkQueueMark && resultKeysLeft > 0 && --resultKeysLeft == 0)
            CheckEuroKey(pendingAt, pendingResult);
        if (!actedOn) return;
        AfterEuroKey();
        resultKeysLeft = system.Keys.size() - typedBefore;
        if (resultKeysLeft == 0) return CheckEuroKey(at, result);
        pendingAt = at;
        pendingResult = result;
    }

    // The box's own message loop takes the keys from the same queue: those
    // queued before it showed must be held for after it; the first key
    // pressed on it answers it.
    void TakeOnTheBox(bool pressedOnTheBox) {
        const QueuedKey key = TakeQueued(input, system);
        Expose();
        if (HandleKeyEvent(state, platform, 0, key.VirtualKey, QueuedLParam(key)) != 0) return;
        // The first key pressed on it is its answer; it is no key of the text.
        const bool answer = pressedOnTheBox && !key.Release && FromKeyboard(key) && answerTyped < typedEvents.size() &&
                            typedEvents[answerTyped] == std::pair{key.VirtualKey, false};
        if (!answer) {
            failure = "a key typed before the box showed, or typed by the hook, reached it; latest keys:" + history;
            return;
        }
        typedEvents.erase(typedEvents.begin() + static_cast<std::ptrdiff_t>(answerTyped));
        boxGot = key.VirtualKey;
    }

    void AnswerFromTheQueue() {
        system.WhileAsking = [this] {
            boxGot = 0;
            QueueWhatWasSent(input, system);  // the mark
            while (!input.Queue.empty() && failure.empty()) TakeOnTheBox(false);
            system.Clock += kQuestionGraceMs;  // the user reads the box
            answerTyped = typedEvents.size();  // the answer is the first key typed on the box
            typeOnTheBox();
            while (!input.Queue.empty() && boxGot == 0 && failure.empty()) TakeOnTheBox(true);
            if (boxGot == 0 && failure.empty()) failure = "the key pressed on the box did not reach it";
            system.AnswerYes = boxGot == kVkSpace || boxGot == kVkReturn;
        };
    }

    // The application catches up: everything queued, held and typed again is taken.
    void Drain() {
        while (!input.Queue.empty() && failure.empty()) TakeQueuedEvent();
    }

    // Keys typed ahead: Key, Chord and EuroKey queue their events for the
    // application to take at its pace. The keyboard's Num Lock follows the
    // keys as they are typed, the application's as it takes them.
    bool queueKeys = false;
    bool keyboardNumLock = true;

    void Key(uint8_t vk, bool withShift = false) {
        if (!(queueKeys ? keyboardNumLock : numLock) &&
            ((vk >= kVkNumpad0 && vk <= kVkNumpad0 + 9) || vk == kVkDecimal)) {
            // Insert End Down PgDn Left Clear Right Home Up PgUp, and Delete.
            static const uint8_t kWithoutNumLock[] = {0x2D, 0x23, 0x28, 0x22, 0x25, 0x0C, 0x27, 0x24, 0x26, 0x21};
            vk = vk == kVkDecimal ? kVkDelete : kWithoutNumLock[vk - kVkNumpad0];
        }
        if (vk == settings.EuroKey && !withShift) return EuroKey();
        if (vk == kVkNumLock) keyboardNumLock = !keyboardNumLock;
        if (queueKeys) return QueueChord(withShift ? std::vector<uint8_t>{kVkShift} : std::vector<uint8_t>{}, vk);
        if (withShift) Event(kVkShift, kDown);
        Event(vk, kDown);
        DeliverTyped();
        Event(vk, kUp);
        if (withShift) Event(kVkShift, kUp);
    }

    // A key with modifier keys held around it, pressed in order and let go
    // in reverse, as a keyboard sends them.
    void Chord(const std::vector<uint8_t>& modifiers, uint8_t vk) {
        if (queueKeys) return QueueChord(modifiers, vk);
        for (uint8_t m : modifiers) Event(m, kDown);
        if (vk == settings.EuroKey) {
            EuroKey();
        } else {
            Event(vk, kDown);
            DeliverTyped();
            Event(vk, kUp);
        }
        for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) Event(*m, kUp);
    }

    void Click(std::size_t at) {
        history += " click@" + std::to_string(at);
        OnMouseMessage(state, 0x201);
        Forget();
        Focused().Caret = at;
        Focused().Anchor = kNoSelection;
        OnMouseMessage(state, 0x202);
    }

    void ClickInto(std::size_t field, std::size_t at) {
        history += " field" + std::to_string(field) + "@" + std::to_string(at);
        OnMouseMessage(state, 0x201);
        focus = field;
        Focused().Caret = at;
        Focused().Anchor = kNoSelection;
        Focused().UserSelected = false;
    }

    // The application moves the focus itself; a selection left in the field
    // is the user's only if made after the focus came.
    void FocusByProgram(std::size_t field) {
        history += " focus" + std::to_string(field);
        focus = field;
        Focused().UserSelected = false;
    }

    // Tab: the application moves the focus to the other field and selects
    // its whole text, as a dialog does.
    void TabInto(std::size_t field) {
        Event(0x09, kDown);
        DeliverTyped();
        focus = field;
        Focused().UserSelected = false;
        if (!Focused().Text.empty()) SelectByProgram(0, Focused().Text.size());
        Event(0x09, kUp);
    }

    AtEuroKey BeforeEuroKey(uint8_t key) {
        Notice();
        return {key == 0 ? settings.EuroKey : key,
                knownRun,
                settings,
                fields,
                focus,
                system.ClipboardText,
                system.ClipboardHasText};
    }
    void AfterEuroKey() {
        Forget();  // converted, declined or let through: the capture starts over
        seenFocus = focus;
        seen = Focused();
        if (changeWhileAsking) Publish(changedSettings);
        changeWhileAsking = false;
    }

    // The euro key, or the key given that stands for it.
    void EuroKey(uint8_t key = 0) {
        if (queueKeys) return QueueChord({}, key == 0 ? settings.EuroKey : key);
        const AtEuroKey at = BeforeEuroKey(key);
        const int32_t result = Event(at.Key, kDown);
        DeliverTyped();
        Event(at.Key, kUp);
        AfterEuroKey();
        CheckEuroKey(at, result);
    }

    // Once the result of the euro key, if any, has reached the application.
    void CheckEuroKey(const AtEuroKey& at, int32_t result) {
        ++euroKeys;
        const uint8_t key = at.Key;
        const std::size_t knownRunAtKey = at.KnownRun;
        const SettingsSnapshot& atKey = at.Settings;
        const std::vector<Field>& before = at.Fields;
        const std::size_t focusBefore = at.Focus;
        const std::string& text = before[focusBefore].Text;
        const std::size_t caret = before[focusBefore].Caret;
        const std::string& clipboard = at.Clipboard;
        const bool clipboardText = at.ClipboardText;
        std::size_t start = caret;
        while (start > 0 && IsNumberChar(text[start - 1])) --start;
        const std::string run = text.substr(start, caret - start);
        const Field& now = fields[focusBefore];
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (i != focusBefore && fields[i].Text != before[i].Text) failure = "another field changed";
        const Field& was = before[focusBefore];
        const bool knownWhole = knownRunAtKey == start && key == atKey.EuroKey && was.Anchor == kNoSelection &&
                                !(caret < text.size() && IsNumberChar(text[caret])) &&
                                (!atKey.ConfirmOn || system.AnswerYes);
        if (was.Anchor != kNoSelection || !was.HasCaret) {
            CheckSelection(was, now, atKey, result, clipboardText, clipboard);
            return;
        }
        if (now.Text == text) {
            if (result == 0 && (system.ClipboardText != clipboard || system.ClipboardHasText != clipboardText))
                failure = "the clipboard changed under a key let through";
            uint64_t amount = 0, whole = 0;
            uint32_t cents = 0;
            if (knownWhole && ReadRun(run, &amount) && Convert(atKey, amount, &whole, &cents) &&
                Format(atKey, whole, cents) != run)
                failure = "'" + text.substr(0, caret) + "|" + text.substr(caret) +
                          "' was left as it was, the capture knowing its amount; latest keys:" + history;
            return;
        }
        std::string expected;
        uint64_t amount = 0, whole = 0;
        uint32_t cents = 0;
        // A number that goes on after the caret is not whole; where the
        // control can be read, nothing is converted into it.
        const bool goesOn = readable && caret < text.size() && IsNumberChar(text[caret]);
        if (!goesOn && ReadRun(run, &amount) && Convert(atKey, amount, &whole, &cents)) {
            expected = Format(atKey, whole, cents);
        }
        if (expected.empty() || now.Text != text.substr(0, start) + expected + text.substr(caret) ||
            now.Caret != start + expected.size()) {
            if (clipboardText && clipboardHoldsAmount) return;  // typed at the caret: checked by its own rows
            failure =
                "'" + text.substr(0, caret) + "|" + text.substr(caret) + "' became '" + now.Text + "', expected " +
                (expected.empty() ? "no change" : "'" + text.substr(0, start) + expected + text.substr(caret) + "'") +
                "; latest keys:" + history;
            return;
        }
        ++converted;
    }

    // What a selection must become: its amount, without the spaces and tabs
    // beside it, replaced by the conversion; "" where it must stay as it is.
    // The number a selected text holds is the clipboard reading's (tested
    // on its own); what is replaced, and when, is what is checked here.
    std::string SelectionConverted(const Field& f, const SettingsSnapshot& s) const {
        if (!f.HasCaret || !f.UserSelected || (!readable && !system.ClipboardRestorable)) return "";
        const std::size_t lo = std::min(f.Anchor, f.Caret), hi = std::max(f.Anchor, f.Caret);
        std::size_t a = lo, b = hi;
        while (a < b && IsBlankChar(f.Text[a])) ++a;
        while (b > a && IsBlankChar(f.Text[b - 1])) --b;
        // Blanks are kept only where the selection can be narrowed; a number
        // on screen that goes on past it is seen only where the text is read.
        if (!readable && (a != lo || b != hi)) return "";
        if (readable && ((a > 0 && IsNumberChar(f.Text[a - 1])) || (b < f.Text.size() && IsNumberChar(f.Text[b]))))
            return "";
        HookState reading = InitialHookState();
        reading.Settings = s;
        TextAmount where{};
        const std::string selected = f.Text.substr(a, b - a);
        if (ParseClipboardText(reading, selected.data(), selected.size(), &where) != ClipboardReading::Amount)
            return "";
        if (where.LineBreak) return "";  // all of it would be typed over
        for (uint32_t named : where.Named)
            if (named != 0 && named != SourceCurrency(s)) return "";
        uint64_t amount = 0;
        for (int slot = 0; slot < kIntegerSlotCount && reading.Amount.Slots[slot] != kEmptySlot; ++slot)
            amount = amount * 10 + (reading.Amount.Slots[slot] - '0');
        amount = amount * 100 + (reading.Amount.Slots[16] - '0') * 10 + (reading.Amount.Slots[17] - '0');
        uint64_t whole = 0;
        uint32_t cents = 0;
        if (!Convert(s, amount, &whole, &cents)) return "";
        return f.Text.substr(0, a) + Format(s, whole, cents) + f.Text.substr(b);
    }

    void CheckSelection(const Field& was, const Field& now, const SettingsSnapshot& s, int32_t result,
                        bool clipboardText, const std::string& clipboard) {
        if (system.ClipboardHasText != clipboardText || system.ClipboardText != clipboard)
            failure = "the clipboard changed with a selection or no caret; latest keys:" + history;
        if (!was.HasCaret && result != 0) failure = "the euro key was taken where nothing is edited";
        const std::string expected = SelectionConverted(was, s);
        const bool declined = s.ConfirmOn && !system.AnswerYes;
        const std::size_t lo = std::min(was.Anchor, was.Caret);
        const std::size_t hi = was.Anchor == kNoSelection ? was.Caret : std::max(was.Anchor, was.Caret);
        const std::string shown = "'" + was.Text.substr(0, lo) + "[" + was.Text.substr(lo, hi - lo) + "]" +
                                  was.Text.substr(hi) + "' became '" + now.Text + "', expected ";
        if (expected.empty() || declined) {
            if (now.Text != was.Text) failure = shown + "no change; latest keys:" + history;
        } else if (was.BesideTyped && !readable && now.Text == was.Text) {
            // Unseen on screen, but the capture knows the number typed there goes on into it.
        } else if (now.Text != expected) {
            failure = shown + "'" + expected + "'; latest keys:" + history;
        } else {
            ++converted;
        }
    }

    std::string Format(const SettingsSnapshot& s, uint64_t whole, uint32_t cents) const {
        const std::string digits = std::to_string(whole);
        std::string out;
        for (std::size_t i = 0; i < digits.size(); ++i) {
            out += digits[i];
            const std::size_t after = digits.size() - 1 - i;
            if (s.SeparatorOn && after > 0 && after % 3 == 0) out += ' ';
        }
        if (s.ConversionCode < 16) {
            // The comma and period keys name their characters, whatever the layout types with them.
            out += s.DecimalKey == 0xBC   ? ','
                   : s.DecimalKey == 0xBE ? '.'
                                          : TypedCharacter(0x6E, layout, false, false, false, false);
            out += static_cast<char>('0' + cents / 10);
            out += static_cast<char>('0' + cents % 10);
        }
        if (s.AppendSymbolOn && s.ConversionCode < 10) {
            out += ' ';
            out += kEuroSign;
        }
        return out;
    }
};

// --- the faults, each a fixed row ------------------------------------------------

// Script tokens: "t:TEXT" types TEXT key by key ("$" for Shift+4 on the US
// layout, ":" Shift+semicolon, capitals with Shift), "S4" Shift with the
// main-row 4, "k4" the main-row 4 alone, "#5" keypad 5, "d" the keypad decimal
// key, "<" a backspace, "L" Left, ">" Right, "U" Up (a console recalls a
// line), "E" the euro key, "E2" the key left of 1 (0xC0) as it, "+E" Shift
// with it, "@N" a click before character N, "F@N" a click into the other field
// before character N, "x" Delete, "^" a Ctrl tap; selections: "+L", "+R", "+H"
// Shift with Left, Right, Home, "^A" Ctrl+A, "s:A-B" a drag over characters A
// to B, "P:A-B" a selection the program makes, "TAB" into the other field with
// its text selected, "list" a click into a list, "=TEXT" the text set by the
// program, "focus" the program's move of the focus to the other field; "C"
// Caps Lock, "G1" AltGr (Ctrl+Alt) with the main-row 1, "R1" the right Alt
// alone with it, "^<" Ctrl+Backspace, "L:fr" a switch to that layout that the
// system does not report; "N" Num Lock, "?y" and "?n" the confirmation on and
// answered Yes or No, "K:F12" and "K:Ins" that euro key.
void Play(EditorModel& m, const std::vector<std::string>& script) {
    for (const std::string& token : script) {
        if (token.rfind("t:", 0) == 0) {
            for (char c : token.substr(2)) {
                if (c >= '0' && c <= '9') m.Key(static_cast<uint8_t>(c), m.layout == FakeLayout::French);
                else if (c >= 'a' && c <= 'z') m.Key(static_cast<uint8_t>(c - 32));
                else if (c >= 'A' && c <= 'Z') m.Key(static_cast<uint8_t>(c), true);
                else if (c == ',') m.Key(0xBC);
                else if (c == '.') m.Key(0xBE, m.layout == FakeLayout::French);
                else if (c == ' ') m.Key(kVkSpace);
                else if (c == ':') m.Key(kVkOemSemicolon, true);
                else if (c == '$') m.Key('4', true);
            }
        } else if (token.size() == 2 && token[0] == 'S') {
            m.Key(static_cast<uint8_t>(token[1]), true);
        } else if (token.size() == 2 && token[0] == 'k') {
            m.Key(static_cast<uint8_t>(token[1]));
        } else if (token.size() == 2 && token[0] == '#') {
            m.Key(static_cast<uint8_t>(0x60 + token[1] - '0'));
        } else if (token == "d") {
            m.Key(0x6E);
        } else if (token == "<") {
            m.Key(0x08);
        } else if (token == "E") {
            m.EuroKey();
        } else if (token == "L") {
            m.Key(kVkLeft);
        } else if (token == ">") {
            m.Key(kVkRight);
        } else if (token == "U") {
            m.Key(kVkUp);
        } else if (token == "E2") {
            m.EuroKey(0xC0);
        } else if (token == "+E") {
            m.Key(m.settings.EuroKey, true);
        } else if (token == "x") {
            m.Key(kVkDelete);
        } else if (token == "^") {
            m.Key(kVkControl);
        } else if (token == "C") {
            m.Key(kVkCapital);
        } else if (token.size() == 2 && token[0] == 'G') {
            m.Chord({kVkControl, kVkMenu}, static_cast<uint8_t>(token[1]));
        } else if (token.size() == 2 && token[0] == 'R') {
            m.Chord({kVkRightMenu}, static_cast<uint8_t>(token[1]));
        } else if (token == "^<") {
            m.Chord({kVkControl}, 0x08);
        } else if (token == "L:us" || token == "L:fr" || token == "L:lt") {
            // A layout switch the system does not report.
            m.layout = token == "L:us" ? FakeLayout::Us : token == "L:fr" ? FakeLayout::French : FakeLayout::Lithuanian;
        } else if (token == "N") {
            m.Key(kVkNumLock);
        } else if (token == "?y" || token == "?n" || token == "K:F12" || token == "K:Ins") {
            SettingsSnapshot s = m.settings;
            if (token[0] == '?') s.ConfirmOn = 1;
            if (token[0] == '?') m.system.AnswerYes = token == "?y";
            if (token[0] == 'K') s.EuroKey = token == "K:F12" ? kVkF12 : kVkInsert;
            m.Publish(s);
        } else if (token == "^A") {
            m.Event(kVkControl, kDown);
            m.Key('A');
            m.Event(kVkControl, kUp);
        } else if (token.size() == 2 && token[0] == '+') {  // Shift with Left, Right, Home
            m.Key(token[1] == 'L' ? kVkLeft : token[1] == 'R' ? kVkRight : kVkHome, true);
        } else if (token.rfind("s:", 0) == 0 || token.rfind("P:", 0) == 0) {
            const std::size_t dash = token.find('-');
            const std::size_t from = std::stoul(token.substr(2, dash - 2)), to = std::stoul(token.substr(dash + 1));
            if (token[0] == 's') m.SelectByMouse(from, to);
            else m.SelectByProgram(from, to);
        } else if (token[0] == '=') {  // the program sets the text
            m.Focused().Text = token.substr(1);
            m.Focused().Caret = m.Focused().Text.size();
        } else if (token == "focus") {
            m.FocusByProgram(1 - m.focus);
        } else if (token == "TAB") {
            m.TabInto(1 - m.focus);
        } else if (token == "list") {
            m.fields.push_back({0x9ABC, "item", 0, kNoSelection, false, false});
            m.ClickInto(m.fields.size() - 1, 0);
        } else if (token[0] == '@') {
            m.Click(std::stoul(token.substr(1)));
        } else if (token.rfind("F@", 0) == 0) {
            m.ClickInto(1 - m.focus, std::stoul(token.substr(2)));
        } else {
            ADD_FAILURE() << "unknown token " << token;
        }
    }
}

struct FaultRow {
    const char* What;
    std::vector<std::string> Script;
    const char* Text;  // the focused field afterwards
    FakeLayout Layout = FakeLayout::Us;
    bool Readable = true;
};

const std::string kNineteenDigits = "t:1234567890123456789";

const FaultRow kFaultRows[] = {
    // Results typed whatever Num Lock says: with it off the keypad's digits
    // typed nothing after the backspaces.
    {"Num Lock off", {"N", "t:Price: 100", "E"}, "Price: 15,24"},
    {"Num Lock off, unreadable", {"N", "t:Price: 100", "E"}, "Price: 15,24", FakeLayout::Us, false},
    {"Num Lock off on AZERTY", {"N", "t:100", "E"}, "15,24", FakeLayout::French},
    {"Num Lock off and on again", {"N", "t:100", "E", "N", "t: 100", "E"}, "15,24 15,24"},
    // The keypad's 5 without Num Lock types nothing and moves nothing: the number goes on.
    {"Num Lock off, keypad 5 inside a number", {"N", "t:12", "#5", "t:3", "E"}, "123", FakeLayout::Us, false},
    // A declined question, and a silent euro key that found nothing, leave a
    // number that may go on: the digits typed next are not an amount alone.
    {"declined, then a digit", {"?n", "t:100", "E", "?y", "t:5", "E"}, "1005"},
    {"declined, then a digit, unreadable", {"?n", "t:100", "E", "?y", "t:5", "E"}, "1005", FakeLayout::Us, false},
    {"F12 finds nothing, then a digit", {"K:F12", "t:12", "x", "E", "t:3", "E"}, "123"},
    {"Insert finds nothing, then a digit", {"K:Ins", "t:12", "x", "E", "t:3", "E"}, "123", FakeLayout::Us, false},
    // 1. Digits beyond the slots.
    {"1: a third cents digit", {"t:12,345", "E"}, "12,345"},
    {"1: nineteen digits", {kNineteenDigits, "E"}, "1234567890123456789"},
    {"1: a 17th integer digit", {"t:12345678901234567", "E"}, "12345678901234567"},
    {"1: a third cents digit erased again", {"t:1,111", "<", "E"}, "1,11"},
    {"1: unreadable control", {"t:12,345", "E"}, "12,345", FakeLayout::Us, false},
    // 2. A second decimal key.
    {"2: erased, then digits go on", {"t:1,,", "<", "<", "t:23", "E"}, "123"},
    {"2: erased, then digits go on, unreadable", {"t:1,,", "<", "<", "t:23", "E"}, "123", FakeLayout::Us, false},
    {"2: all erased, a new amount", {"t:1,,", "<", "<", "<", "t:5", "E"}, "0,76"},
    // 4. The caret moved by the mouse, or the focus changed.
    {"4: a click inside other text", {"t:price: ", "t:12", "@3", "t:3", "E"}, "pri0,46ce: 12"},
    {"4: a click inside other text, unreadable",
     {"t:price: ", "t:12", "@3", "t:3", "E"},
     "pri0,46ce: 12",
     FakeLayout::Us,
     false},
    {"4: a click at the end of the amount keeps it", {"t:12", "@2", "t:3", "E"}, "18,75"},
    {"4: a click at the end, unreadable", {"t:12", "@2", "t:3", "E"}, "18,75", FakeLayout::Us, false},
    {"4: a click into an empty field", {"t:12", "F@0", "t:100", "E"}, "15,24"},
    {"4: a click into the middle of a number", {"t:1234 ", "@2", "t:5", "E"}, "12534 "},
    // 5. Shift with a digit key.
    {"5: Shift+4 on a US layout is a dollar sign", {"S4", "t:12", "E"}, "$1,83"},
    {"5: Shift+4 on a US layout, unreadable", {"S4", "t:12", "E"}, "$1,83", FakeLayout::Us, false},
    {"5: the French digits need Shift", {"S1", "S0", "S0", "E"}, "15,24", FakeLayout::French},
    {"5: the French 4 without Shift is an apostrophe", {"t:1", "k4", "E"}, "1'", FakeLayout::French},
    {"5: keypad digits always count", {"#1", "#0", "#0", "E"}, "15,24", FakeLayout::French},
    // Keys that type nothing and move nothing leave the number going on,
    // whatever they did to the text after the caret: nothing is captured.
    {"Delete after an amount", {"t:12", "x", "t:3", "E"}, "123"},
    {"Delete, unreadable", {"t:12", "x", "t:3", "E"}, "123", FakeLayout::Us, false},
    {"Ctrl after a converted result", {"t:100", "E", "t:5", "E"}, "15,245"},
    {"Ctrl after a converted result, unreadable", {"t:100", "E", "t:5", "E"}, "15,245", FakeLayout::Us, false},
    // Selections: only the user's, only the number, nothing where
    // nothing is edited; the clipboard is checked after each.
    {"a selected number", {"t:Total 100 francs", "@9", "+L", "+L", "+L", "E"}, "Total 15,24 francs"},
    {"a selected number, unreadable",
     {"t:Total 100 francs", "@9", "+L", "+L", "+L", "E"},
     "Total 15,24 francs",
     FakeLayout::Us,
     false},
    {"a word and its space", {"t:ab 250 cd", "s:3-7", "E"}, "ab 38,11 cd"},
    {"a word and its space, unreadable", {"t:ab 250 cd", "s:3-7", "E"}, "ab 250 cd", FakeLayout::Us, false},
    {"a tab before", {"=a\t100", "s:1-5", "E"}, "a\t15,24"},
    {"on to the next line", {"=100\r\nnext", "s:0-5", "E"}, "100\r\nnext"},
    {"on to the next line, unreadable", {"=100\r\nnext", "s:0-5", "E"}, "100\r\nnext", FakeLayout::Us, false},
    {"Ctrl+A", {"t:100", "^A", "E"}, "15,24"},
    {"Shift+Home", {"t:x 12", "+H", "E"}, "x 12"},  // "x" is no currency: refused
    {"part of a longer number", {"t:1250", "s:1-4", "E"}, "1250"},
    {"part of a longer number, unreadable", {"t:1250", "s:1-4", "E"}, "1250", FakeLayout::Us, false},
    {"the typed number dragged over, unreadable", {"t:x 1250", "s:2-6", "E"}, "x 190,56", FakeLayout::Us, false},
    {"another number dragged over, unreadable", {"t:40 1250", "s:0-2", "E"}, "6,10 1250", FakeLayout::Us, false},
    {"selected by the program", {"t:100", "P:0-3", "E", "t:5"}, "1005"},
    {"tabbed into", {"t:100", "TAB", "t:7", "TAB", "E", "t:5"}, "1005"},
    {"tabbed into, unreadable", {"t:100", "TAB", "t:7", "TAB", "E", "t:5"}, "1005", FakeLayout::Us, false},
    {"selected, then tabbed back into", {"t:100", "+L", "TAB", "TAB", "E"}, "100"},
    {"selected, the focus away and back", {"t:x 100", "s:2-5", "focus", "t:7", "focus", "E"}, "x 100"},
    // Cents typed, and their digit selected with the mouse: part of the number typed.
    {"typed cents, their digit selected", {"t:ab ,5", "s:4-5", "E"}, "ab ,5"},
    {"typed cents, their digit selected, unreadable", {"t:ab ,5", "s:4-5", "E"}, "ab ,5", FakeLayout::Us, false},
    {"a selection typed over with AltGr", {"t:a ", "G1", "G2", "+L", "R3", "E"}, "a 13", FakeLayout::Lithuanian},
    {"a list has no caret", {"list", "E"}, "item"},
    {"a list, unreadable", {"list", "E"}, "item", FakeLayout::Us, false},
    // What a key means is asked of the layout in force, with Caps Lock and AltGr.
    {"Caps Lock makes the French top row type digits", {"C", "k1", "k0", "k0", "E"}, "15,24", FakeLayout::French},
    {"Caps Lock and Shift on French type no digit", {"t:1", "C", "S2", "E"}, "1e", FakeLayout::French},
    {"Lithuanian digits with AltGr", {"t:a ", "G1", "G0", "G0", "E"}, "a 15,24", FakeLayout::Lithuanian},
    {"Lithuanian AltGr as the right Alt alone", {"R1", "R0", "R0", "E"}, "15,24", FakeLayout::Lithuanian},
    {"Lithuanian top row alone types letters", {"G1", "G2", "k1", "E"}, "12a", FakeLayout::Lithuanian},
    {"AltGr with a digit that types none", {"t:prix ", "R8", "E"}, "prix "},
    {"AltGr with a digit that types none, unreadable", {"t:prix ", "R8", "E"}, "prix ", FakeLayout::Us, false},
    {"Ctrl+Backspace erases a word: the line shows the 3 alone", {"t:12", "^<", "t:3", "E"}, "0,46"},
    {"Ctrl+Backspace, unreadable", {"t:12", "^<", "t:3", "E"}, "3", FakeLayout::Us, false},
    // A layout switched without the system saying so: the keys mean what the new layout types.
    {"switched to French: the accented top row is no number",
     {"t:100", "E", "t: ", "L:fr", "k1", "k2", "E"},
     "15,24 &e"},
    {"switched to French, unreadable",
     {"t:100", "E", "t: ", "L:fr", "k1", "k2", "E"},
     "15,24 &e",
     FakeLayout::Us,
     false},
    {"switched to French: its digits count", {"t:100", "E", "t: ", "L:fr", "S1", "S0", "S0", "E"}, "15,24 15,24"},
    {"switched back to US", {"L:fr", "S1", "E", "t: ", "L:us", "k2", "E"}, "0,15 0,30", FakeLayout::French},
    // A digit typed in front of a number joins it.
    {"a digit in front of a number, by the keyboard", {"t:x 99", "L", "L", "t:5", "E"}, "x 599"},
    {"a digit in front of a number, by a click", {"t:x 99", "@2", "t:5", "E"}, "x 599"},
    // Keyboard moves where the text cannot be read (a console): the characters
    // around the caret are unknown until a boundary.
    {"Left, then a digit", {"t:echo 12", "L", "t:3", "E"}, "echo 132", FakeLayout::Us, false},
    {"Left and Right, then a digit", {"t:echo 40", "L", ">", "t:0", "E"}, "echo 400", FakeLayout::Us, false},
    {"a recalled line, then a digit", {"U", "t:0", "E"}, "echo 250", FakeLayout::Us, false},
    {"a boundary after a move starts afresh", {"t:ab", "L", "t: 5", "E"}, "a 0,76b", FakeLayout::Us, false},
    // A click on another line at the same column is a move.
    {"a click on the line above", {"=abcd\ncd", "t:12", "@4", "t:3", "E"}, "abcd0,46\ncd12"},
    {"a click on the line above, unreadable",
     {"=abcd\ncd", "t:12", "@4", "t:3", "E"},
     "abcd0,46\ncd12",
     FakeLayout::Us,
     false},
    // The euro key with a modifier is that chord (Shift+End selects).
    {"Shift with the euro key", {"t:ab 100", "+E"}, "ab 100"},
    {"Shift with the euro key, unreadable", {"t:ab 100", "+E"}, "ab 100", FakeLayout::Us, false},
};

TEST(EditorModel, EachFaultAsARow) {
    for (const FaultRow& row : kFaultRows) {
        SCOPED_TRACE(row.What);
        EditorModel m;
        m.layout = row.Layout;
        m.readable = row.Readable;
        Play(m, row.Script);
        EXPECT_EQ(m.Focused().Text, row.Text);
        EXPECT_EQ(m.failure, "");
    }
}

// A French system's euro key is 0xDE, the key that types "²" on Windows'
// French layouts; under Wine that key is 0xC0. Elsewhere 0xC0 is no euro key.
TEST(EditorModel, TheFrenchEuroKeyIsAlsoTheKeyThatTypesSuperscriptTwo) {
    for (const bool readable : {true, false}) {
        SCOPED_TRACE(readable ? "readable" : "unreadable");
        EditorModel m;
        SettingsSnapshot s = kDefaultSnapshot;
        s.EuroKey = 0xDE;
        m.Publish(s);
        m.readable = readable;
        m.layout = FakeLayout::French;
        Play(m, {"t:100", "E2"});
        EXPECT_EQ(m.Focused().Text, "15,24");
        m.layout = FakeLayout::Us;
        Play(m, {"t: 100"});
        m.Key(0xC0);
        EXPECT_EQ(m.Focused().Text, "15,24 100`");
        EXPECT_EQ(m.failure, "");
    }
}

TEST(EditorModel, Fault3NeverWrapsTheCount) {
    EditorModel m;
    Play(m, {"t:1"});
    for (int i = 0; i < 256; ++i) m.Key(0xBC);
    m.EuroKey();
    EXPECT_EQ(m.Focused().Text, "1" + std::string(256, ','));
    EXPECT_EQ(m.failure, "");
}

TEST(EditorModel, Fault6OneSetOfSettingsFromTheEuroKey) {
    SettingsSnapshot confirmed = kDefaultSnapshot;
    confirmed.ConfirmOn = 1;
    SettingsSnapshot other = confirmed;
    other.ConversionCode = 17;
    other.Scale = 10000;
    other.Rate = 193627;
    other.AppendSymbolOn = 1;
    EditorModel m;
    m.Publish(confirmed);
    Play(m, {"t:100"});
    m.changeWhileAsking = true;
    m.changedSettings = other;
    m.EuroKey();
    EXPECT_EQ(m.Focused().Text, "15,24");
    // The other way round: out of euro confirmed, into euro with the sign published.
    EditorModel back;
    confirmed.ConversionCode = 10;
    confirmed.Scale = 10000000;
    other = confirmed;
    other.ConversionCode = 0;
    other.Scale = 1000;
    other.AppendSymbolOn = 1;
    back.Publish(confirmed);
    Play(back, {"t:100"});
    back.changeWhileAsking = true;
    back.changedSettings = other;
    back.EuroKey();
    EXPECT_EQ(back.Focused().Text, "655,96");
    EXPECT_EQ(m.failure + back.failure, "");
}

TEST(EditorModel, Fault7TextThatIsNoAmountLetsTheKeyThroughAndKeepsTheClipboard) {
    EditorModel m;
    m.system.ClipboardHasText = true;
    m.system.ClipboardText = "hello world";
    Play(m, {"t:abc", "@0", "E"});
    EXPECT_EQ(m.Focused().Text, "abc");
    EXPECT_EQ(m.Focused().Caret, 3u);  // End reached the editor
    EXPECT_TRUE(m.system.ClipboardHasText);
    EXPECT_EQ(m.system.ClipboardText, "hello world");
    EXPECT_EQ(m.failure, "");
}

TEST(EditorModel, Fault8AGroupedNumberOnTheClipboardIsReadWhole) {
    EditorModel m;
    m.system.ClipboardHasText = true;
    m.system.ClipboardText = "1.234,56";
    m.clipboardHoldsAmount = true;
    Play(m, {"t:Sum ", "E"});
    EXPECT_EQ(m.Focused().Text, "Sum 188,21");
}

TEST(EditorModel, Fault9NothingActsInTheInstallingProcess) {
    EditorModel m;
    m.state.InInstallingProcess = 1;
    Play(m, {"t:1.08", "@4", "E"});
    EXPECT_EQ(m.Focused().Text, "1.08");
    EXPECT_EQ(m.Focused().Caret, 4u);
}

TEST(EditorModel, Fault10RoundsAnOddHalfExactly) {
    EditorModel m;
    SettingsSnapshot s = kDefaultSnapshot;
    s.ConversionCode = 10;
    s.Scale = 500;
    s.Rate = 2;
    m.Publish(s);
    Play(m, {"t:0,01", "E"});
    EXPECT_EQ(m.Focused().Text, "0,00");
    EXPECT_EQ(m.failure, "");
}

// --- long random sequences ---------------------------------------------------------

SettingsSnapshot RandomSettings(std::mt19937_64& random, FakeLayout layout) {
    SettingsSnapshot s = kDefaultSnapshot;
    const Pair& pair = kPairs[random() % (sizeof kPairs / sizeof kPairs[0])];
    s.ConversionCode = pair.Code;
    s.Scale = pair.Scale;
    s.Rate = pair.Rate;
    s.SeparatorOn = random() % 3 == 0;
    s.AppendSymbolOn = random() % 3 == 0;
    s.ConfirmOn = random() % 3 == 0;
    // The decimal key types "," or "." in the layout without Shift.
    static const uint8_t kUsDecimal[] = {0xBC, 0xBE, 0x6E};
    static const uint8_t kFrenchDecimal[] = {0xBC, 0x6E};
    s.DecimalKey = layout == FakeLayout::Us ? kUsDecimal[random() % 3] : kFrenchDecimal[random() % 2];
    s.EuroKey = random() % 5 == 0 ? kVkF12 : kVkEnd;
    return s;
}

// Every key event of the user's reached the application once, in order, and
// none is held any more: "" when so.
std::string KeysOutOfOrder(const EditorModel& m) {
    std::size_t same = 0;
    while (same < m.typedEvents.size() && same < m.deliveredEvents.size() &&
           m.typedEvents[same] == m.deliveredEvents[same])
        ++same;
    if (same < m.typedEvents.size() || same < m.deliveredEvents.size())
        return "the user's key events differ from the " + std::to_string(same) + "th on, of " +
               std::to_string(m.typedEvents.size()) + " typed and " + std::to_string(m.deliveredEvents.size()) +
               " received";
    return m.state.TypeAhead.HeldCount == 0 ? "" : "keys are still held";
}

// Keys typed ahead, all at once, into an application that takes 150 ms for
// each key press; the question answered as the row says.
TEST(EditorModel, EachTypeAheadFaultAsARow) {
    const FaultRow rows[] = {
        {"three times 25 End x", {"t:25", "E", "t:x25", "E", "t:x25", "E", "t:x"}, "3,81x3,81x3,81x"},
        {"an amount typed ahead", {"t:100", "E", "t: 100", "E"}, "15,24 15,24", FakeLayout::Us, false},
        // Modifiers typed ahead and typed again after the result are the user's.
        {"AltGr digits typed ahead",
         {"t:a ", "G1", "G0", "G0", "E", "t: ", "G2", "G0", "G0", "E"},
         "a 15,24 30,49",
         FakeLayout::Lithuanian},
        {"the right Alt alone typed ahead",
         {"R1", "R0", "R0", "E", "t: ", "R2", "R0", "R0", "E"},
         "15,24 30,49",
         FakeLayout::Lithuanian,
         false},
        // Keys typed before the question showed come after it.
        {"typed ahead of the question, Yes", {"?y", "t:100", "E", "t: 200"}, "15,24 200"},
        {"typed ahead of the question, No", {"?n", "t:100", "E", "t: 200"}, "100 200"},
    };
    for (const FaultRow& row : rows) {
        SCOPED_TRACE(row.What);
        EditorModel m;
        m.layout = row.Layout;
        m.readable = row.Readable;
        m.queueKeys = true;
        m.AnswerFromTheQueue();
        m.input.EventCost = [](const QueuedKey& key) { return key.Release ? 0u : 150u; };
        m.typeOnTheBox = [&m] { m.Key(m.system.AnswerYes ? kVkSpace : 'N'); };
        Play(m, row.Script);
        m.Drain();
        EXPECT_EQ(m.Focused().Text, row.Text);
        EXPECT_EQ(m.failure, "");
        EXPECT_EQ(KeysOutOfOrder(m), "");
    }
}

// Keys typed ahead: the application takes its key events, held and typed
// again ones included, in a random and changing time (nothing, a little,
// 150 ms a press, a 900 ms stall every seventh press, anything up to 400 ms),
// while the user types on at a changing pace, answers the question once it
// shows and types on after the answer.
void TypeAhead(EditorModel& m, std::mt19937_64& random) {
    m.queueKeys = true;
    m.AnswerFromTheQueue();
    struct Cost {
        int Kind = 0, Left = 0, Presses = 0;
    };
    auto cost = std::make_shared<Cost>();
    m.input.EventCost = [&random, cost](const QueuedKey& key) -> uint32_t {
        if (--cost->Left <= 0) {
            cost->Kind = static_cast<int>(random() % 5);
            cost->Left = 20 + static_cast<int>(random() % 200);
        }
        switch (cost->Kind) {
            case 0:
                return 0;
            case 1:
                return static_cast<uint32_t>(random() % 20);
            case 2:
                return key.Release ? 0 : 150;
            case 3:
                return !key.Release && ++cost->Presses % 7 == 0 ? 900 : 1;
            default:
                return static_cast<uint32_t>(random() % 400);
        }
    };
    m.typeOnTheBox = [&m, &random] {
        m.Key(random() % 4 == 0 ? 'N' : random() % 2 == 0 ? kVkSpace : kVkReturn);
        static const uint8_t kAfter[] = {'1', '5', 0x61, 0xBC, kVkSpace, 'X', 0x08};
        for (uint64_t i = random() % 4; i > 0; --i) m.Key(kAfter[random() % sizeof kAfter]);
        if (random() % 3 == 0) m.EuroKey();
    };
}

void RandomRun(uint64_t seed, FakeLayout layout, bool readable, int steps, int* euroKeys, int* converted,
               bool typeAhead = false) {
    std::mt19937_64 random(seed);
    EditorModel m;
    m.layout = layout;
    m.readable = readable;
    m.Publish(RandomSettings(random, layout));
    if (typeAhead) TypeAhead(m, random);
    // What the mouse, the program and the settings do, and what the model
    // reads of the line, comes once the application has caught up.
    const auto caughtUp = [&] { m.Drain(); };
    const auto clicked = [&] {
        // Where the control cannot be read a click, or another focus, is a
        // fresh start (most often into an empty field), so the user is taken
        // to start after it; keyboard moves need no such help.
        // A selection left in the field is typed over: its start counts.
        const Field& f = m.Focused();
        const std::size_t at = std::min(f.Caret, f.Anchor);
        if (!readable && at > 0 && IsNumberChar(f.Text[at - 1])) m.Key(kVkSpace);
    };
    bool fast = false;
    for (int step = 0; step < steps && m.failure.empty(); ++step) {
        if (typeAhead) {
            // The user types faster than the application takes the keys, or not.
            if (step % 50 == 0) fast = random() % 2 == 0;
            for (uint64_t takes = random() % (fast ? 3 : 10); takes > 0 && !m.input.Queue.empty() && m.failure.empty();
                 --takes)
                m.TakeQueuedEvent();
        }
        if (m.Focused().Text.size() + m.input.Queue.size() / 2 > 60) {
            caughtUp();
            m.Key(kVkHome);
            for (int i = 0; i < 40; ++i) m.Key(kVkDelete);
        }
        if (random() % 25 == 0) {
            // A selection, and the euro key over it.
            caughtUp();
            const std::size_t size = m.Focused().Text.size();
            const uint64_t how = random() % 8;
            if (how == 0) {
                static const uint8_t kMoves[] = {kVkLeft, kVkRight, kVkHome, kVkEnd};
                for (uint64_t i = 1 + random() % 4; i > 0; --i) m.Key(kMoves[random() % 4], true);
            } else if (how == 1) {
                m.Chord({kVkControl}, 'A');
            } else if (how <= 3) {
                m.SelectByMouse(random() % (size + 1), random() % (size + 1));
            } else if (how >= 6) {
                // A double click on the number before the caret: it and the space after it.
                const Field& f = m.Focused();
                std::size_t from = f.Caret;
                while (from > 0 && IsNumberChar(f.Text[from - 1])) --from;
                m.SelectByMouse(from, f.Caret + (f.Caret < size && f.Text[f.Caret] == ' '));
            } else if (how == 4) {
                m.TabInto(1 - m.focus);
            } else {
                m.system.ClipboardRestorable = random() % 3 != 0;
            }
            m.EuroKey();
            caughtUp();
            if (m.Focused().Anchor != kNoSelection) m.Key(kVkRight);
            caughtUp();
            clicked();
            continue;
        }
        const uint64_t pick = random() % 100;
        const bool shift = random() % 4 == 0;
        if (pick < 30) {
            const uint8_t digit = static_cast<uint8_t>('0' + random() % 10);
            if (m.layout == FakeLayout::Lithuanian && random() % 6 != 0) {
                m.Chord(
                    random() % 2 == 0 ? std::vector<uint8_t>{kVkControl, kVkMenu} : std::vector<uint8_t>{kVkRightMenu},
                    digit);
            } else {
                m.Key(digit, m.layout == FakeLayout::French ? random() % 6 != 0 : shift);
            }
        } else if (pick < 38) {
            m.Key(static_cast<uint8_t>(0x60 + random() % 10), shift);
        } else if (pick < 46) {
            static const uint8_t kDecimals[] = {0xBC, 0xBE, 0x6E};
            m.Key(kDecimals[random() % 3], shift);
        } else if (pick < 54) {
            m.Key(0x08);
        } else if (pick < 58) {
            m.Key(static_cast<uint8_t>('A' + random() % 26), shift);
        } else if (pick < 61) {
            m.Key(kVkSpace);
        } else if (pick < 65) {
            // Up and Down recall a line where the control is a console.
            static const uint8_t kMoves[] = {kVkLeft, kVkRight, kVkHome, kVkEnd, kVkUp, kVkDown};
            m.Key(kMoves[random() % 6]);
        } else if (pick < 70) {
            caughtUp();
            const std::size_t size = m.Focused().Text.size();
            m.Click(random() % 2 == 0 ? m.Focused().Caret : random() % (size + 1));
            clicked();
        } else if (pick < 72) {
            caughtUp();
            const std::size_t other = 1 - m.focus;
            if (random() % 2 == 0) m.ClickInto(other, random() % (m.fields[other].Text.size() + 1));
            else m.FocusByProgram(other);
            clicked();
        } else if (pick < 86) {
            // Where keys are typed ahead the answer is typed on the box when it shows.
            if (m.settings.ConfirmOn && !typeAhead) {
                m.system.AnswerYes = random() % 4 != 0;
                if (random() % 3 == 0) {
                    m.changeWhileAsking = true;
                    m.changedSettings = RandomSettings(random, layout);
                }
            }
            m.EuroKey();
        } else if (pick < 90) {
            caughtUp();
            m.Publish(RandomSettings(random, layout));
            // Whatever the user copied that is no amount (whatever the
            // settings) stays out of the way: never typed, on the clipboard still.
            static const std::vector<std::string> kNotAmounts = [] {
                std::vector<std::string> texts{"12\r\n34"};
                for (const ClipboardSample& sample : GeneratedClipboardTexts())
                    if (sample.Meaning == TextMeaning::NoAmount) texts.push_back(sample.Text);
                return texts;
            }();
            m.system.ClipboardHasText = random() % 2 == 0;
            m.system.ClipboardText = kNotAmounts[random() % kNotAmounts.size()];
            // Now and then the user switches layout, and the system does not say so.
            static const FakeLayout kLayouts[] = {FakeLayout::Us, FakeLayout::French, FakeLayout::Lithuanian};
            if (random() % 4 == 0) m.layout = kLayouts[random() % 3];
        } else if (pick < 92) {
            m.Key(kVkControl);
        } else if (pick < 93) {
            // Chords: Ctrl or Alt with a digit or a backspace, AltGr with any digit.
            static const std::vector<uint8_t> kChords[] = {
                {kVkControl}, {kVkMenu}, {kVkControl, kVkMenu}, {kVkRightMenu}};
            m.Chord(kChords[random() % 4], random() % 3 == 0 ? 0x08 : static_cast<uint8_t>('0' + random() % 10));
        } else if (pick < 95) {
            m.Key(kVkDelete);
        } else if (pick < 96) {
            // The lock keys: Num Lock off turns the keypad into moves and Delete.
            m.Key(step % 2 == 0 ? kVkCapital : kVkNumLock);
        } else if (pick < 97) {
            m.Key(kVkOemSemicolon, shift);
        } else {
            // A long number, at the edge of the slots, sometimes with cents.
            const int digits = 12 + static_cast<int>(random() % 9);
            const int decimalAt = random() % 2 == 0 ? static_cast<int>(random() % (digits + 1)) : -1;
            for (int i = 0; i < digits; ++i) {
                if (i == decimalAt) m.Key(0x6E);
                m.Key(static_cast<uint8_t>(0x60 + random() % 10));
            }
            m.EuroKey();
        }
    }
    caughtUp();
    EXPECT_EQ(m.failure, "") << "seed " << seed;
    if (!m.failure.empty()) return;
    EXPECT_EQ(KeysOutOfOrder(m), "") << "seed " << seed;
    *euroKeys += m.euroKeys;
    *converted += m.converted;
}

void RandomRuns(bool typeAhead, uint64_t seeds, int steps) {
    struct Mode {
        FakeLayout Layout;
        bool Readable;
    };
    const Mode modes[] = {{FakeLayout::Us, true},      {FakeLayout::Us, false},        {FakeLayout::French, true},
                          {FakeLayout::French, false}, {FakeLayout::Lithuanian, true}, {FakeLayout::Lithuanian, false}};
    for (const Mode& mode : modes) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(mode.Layout) << " (US, French, Lithuanian)"
                                        << (mode.Readable ? " readable" : " unreadable"));
        int euroKeys = 0, converted = 0;
        for (uint64_t seed = 1; seed <= seeds; ++seed) {
            RandomRun(seed, mode.Layout, mode.Readable, steps, &euroKeys, &converted, typeAhead);
            if (testing::Test::HasFailure()) return;
        }
        // The property holds trivially for a hook that never converts.
        // Where the capture knows a whole amount the property requires its
        // conversion; this only checks that the runs still reach such amounts
        // (a digit typed in front of a number converts nothing).
        EXPECT_GT(converted, euroKeys / 15) << converted << " of " << euroKeys << " euro keys converted";
    }
}

TEST(EditorModel, LongRandomSequencesNeverChangeAnythingButTheAmount) { RandomRuns(false, 200, 2000); }

TEST(EditorModel, KeysTypedAheadIntoASlowApplicationNeverChangeAnythingButTheAmount) { RandomRuns(true, 100, 1000); }

}  // namespace
