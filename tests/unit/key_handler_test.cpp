#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "hook/key_handler.h"
#include "hook/hook_state.h"
#include "tests/fakes/fake_hook_platform.h"
#include "tests/fakes/key_text.h"

namespace {

constexpr int32_t kRelease = static_cast<int32_t>(0xC0000001u);
// The same flags as a 64-bit platform may hand them over: zero-extended, so
// that a copy narrowed to 32 bits and widened again would differ.
constexpr intptr_t kReleaseZeroExtended = static_cast<intptr_t>(uintptr_t{0xC0000001u});

SettingsSnapshot FrancToEuro() { return kDefaultSnapshot; }

struct KeyHandlerTest : ::testing::Test {
    FakeHookSystem system;
    HookPlatform platform = MakeFakeHookPlatform(system);
    HookState state = InitialHookState();

    void SetUp() override { system.Publish(FrancToEuro()); }

    int32_t Press(uintptr_t vk, int32_t code = 0, intptr_t lParam = 1) {
        return HandleKeyEvent(state, platform, code, vk, lParam);
    }
    void PressAll(const std::vector<uint32_t>& keys) {
        for (uint32_t vk : keys) ASSERT_EQ(Press(vk), 0);
    }
};

TEST_F(KeyHandlerTest, PassedOverEventsReadTheSettingsCallTheNextHookAndChangeNothing) {
    struct Event {
        const char* What;
        int32_t Code;
        uintptr_t VirtualKey;
        intptr_t LParam;
    };
    const Event passedOver[] = {
        {"HC_NOREMOVE digit", 3, '5', 1},
        {"HC_NOREMOVE euro key", 3, 0x23, 1},
        {"Shift", 0, 0x10, 1},
        {"Caps Lock", 0, 0x14, 1},
        {"digit release", 0, '5', kRelease},
        {"euro key release", 0, 0x23, kRelease},
        {"backspace release", 0, 0x08, kRelease},
        {"letter release", 0, 'A', kRelease},
        {"digit release, flags zero-extended", 0, '5', kReleaseZeroExtended},
    };
    for (const Event& event : passedOver) {
        SCOPED_TRACE(event.What);
        state = InitialHookState();
        PressAll({'1', '2'});
        const AmountBuffer before = state.Amount;
        system.Calls.clear();
        system.NextHookCalls.clear();
        EXPECT_EQ(HandleKeyEvent(state, platform, event.Code, event.VirtualKey, event.LParam), 0);
        EXPECT_EQ(0, std::memcmp(&before, &state.Amount, sizeof before));
        // A release while something is captured notes where the key left the caret.
        std::vector<std::string> calls{"TakeSettingsSnapshot", "CallNextHook"};
        if (event.Code == 0 && (static_cast<uintptr_t>(event.LParam) & 0x80000000u) != 0)
            calls.push_back("CaretPosition");
        EXPECT_EQ(system.Calls, calls);
        ASSERT_EQ(system.NextHookCalls.size(), 1u);
        EXPECT_EQ(system.NextHookCalls[0].Code, event.Code);
        EXPECT_EQ(system.NextHookCalls[0].WParam, event.VirtualKey);
        EXPECT_EQ(system.NextHookCalls[0].LParam, event.LParam);
        EXPECT_EQ(state.BusyFlag, 0);
    }
}

TEST_F(KeyHandlerTest, AReentrantEventOnlyRefreshesTheSnapshotAndReturnsZero) {
    PressAll({'1', '2'});
    const AmountBuffer before = state.Amount;
    state.BusyFlag = 1;  // as while the confirmation box runs inside the hook
    SettingsSnapshot changed = FrancToEuro();
    changed.SeparatorOn = 1;
    changed.EuroKey = 0x7B;
    system.Publish(changed);
    system.Calls.clear();
    for (uint32_t vk : {0x7Bu, 0x08u, uint32_t{'3'}, 0x20u}) EXPECT_EQ(Press(vk), 0);
    EXPECT_EQ(0, std::memcmp(&before, &state.Amount, sizeof before));
    EXPECT_EQ(state.BusyFlag, 1);
    EXPECT_EQ(state.Settings.SeparatorOn, 1u);
    EXPECT_EQ(state.Settings.EuroKey, 0x7B);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_EQ(system.Calls.size(), 8u);  // a read and a next-hook call per event, nothing else
}

TEST_F(KeyHandlerTest, OtherKeysResetTheCaptureAndGoThrough) {
    // The last one only looks like a digit in its low byte: no key code is that wide.
    const uintptr_t wideDigit = (uintptr_t{1} << (sizeof(uintptr_t) * 8 - 1)) | '1';
    const uintptr_t others[] = {0x11, 0x12, 0x20, 0x0D, 0x09, 'A',  'Z',  0x25,
                                0x28, 0x70, 0x7B, 0x2D, 0x1B, 0x6A, 0x3A, wideDigit};
    for (uintptr_t vk : others) {
        SCOPED_TRACE(vk);
        state = InitialHookState();
        PressAll({'1', 0xBC, '5'});
        EXPECT_EQ(Press(vk), 0);
        EXPECT_EQ(state.Amount.Slots[0], kEmptySlot);
        EXPECT_EQ(state.Amount.KeyCount, 0);
        EXPECT_EQ(state.Amount.SavedPosition, kNoPosition);
    }
}

TEST_F(KeyHandlerTest, DispatchOrderBackspaceThenDigitThenDecimalThenEuroKey) {
    // A euro key that is also a backspace, digit or decimal code never acts.
    const uint32_t shadowed[] = {0x08, '1', 0x61, 0xBC, 0xBE, 0x6E};
    for (uint32_t euroKey : shadowed) {
        SCOPED_TRACE(euroKey);
        SettingsSnapshot settings = FrancToEuro();
        settings.EuroKey = static_cast<uint8_t>(euroKey);
        system.Publish(settings);
        state = InitialHookState();
        PressAll({'4', '2'});
        EXPECT_EQ(Press(euroKey), 0);
        EXPECT_TRUE(system.Keys.empty());
    }
}

TEST_F(KeyHandlerTest, AllThreeDecimalKeysCountWhateverDecimalKeyHolds) {
    for (uint8_t decimalKey : {0xBC, 0xBE, 0x6E}) {
        SettingsSnapshot settings = FrancToEuro();
        settings.DecimalKey = decimalKey;
        system.Publish(settings);
        for (uint32_t typed : {0xBCu, 0xBEu, 0x6Eu}) {
            state = InitialHookState();
            PressAll({'1', typed, '5'});
            EXPECT_EQ(state.Amount.Slots[16], '5');
            EXPECT_EQ(state.Amount.KeyCount, 3);
        }
    }
}

TEST_F(KeyHandlerTest, TheEuroKeyAfterAnAmountIsSwallowedAndEmptiesTheCapture) {
    PressAll({'1', '0', '0'});
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_EQ(state.Amount.Slots[0], kEmptySlot);
    EXPECT_EQ(state.Amount.KeyCount, 0);
    EXPECT_EQ(state.BusyFlag, 0);
    EXPECT_FALSE(system.Keys.empty());
}

// Shift+End selects to the end of the line, Ctrl+End goes to the end of the
// text: the euro key with a modifier is that chord, and the amount stays.
TEST_F(KeyHandlerTest, TheEuroKeyWithAModifierIsAChordThatGoesThrough) {
    system.ClipboardHasText = true;
    system.ClipboardText = "100";
    for (uint8_t held : {kShiftHeld, kControlHeld, kAltHeld, kWindowsHeld, uint8_t(kShiftHeld | kControlHeld)}) {
        SCOPED_TRACE(int(held));
        state = InitialHookState();
        system.ModifiersHeld = 0;
        PressAll({'1', '0', '0'});
        system.ModifiersHeld = held;
        system.Calls.clear();
        EXPECT_EQ(Press(0x23), 0);
        EXPECT_TRUE(system.Keys.empty());
        EXPECT_EQ(std::count(system.Calls.begin(), system.Calls.end(), "OpenClipboardText"), 0);
    }
}

TEST_F(KeyHandlerTest, TheEuroKeyWithNothingCapturedAndNoClipboardTextGoesThrough) {
    system.ClipboardHasText = false;
    PressAll({0xBC, '5'});  // cents without an integer part count as nothing captured
    EXPECT_EQ(Press(0x23), 0);
    EXPECT_EQ(state.Amount.KeyCount, 0);
    EXPECT_EQ(state.Amount.Slots[16], '0');
    EXPECT_TRUE(system.Keys.empty());
}

TEST_F(KeyHandlerTest, ASettingChangedInTheBlockActsAtTheNextEvent) {
    PressAll({'1', '0', '0'});
    EXPECT_EQ(Press(0x7B), 0);  // F12 is not the euro key yet: it resets
    SettingsSnapshot settings = FrancToEuro();
    settings.EuroKey = 0x7B;
    system.Publish(settings);
    PressAll({'1', '0', '0'});
    EXPECT_EQ(Press(0x23), 0);        // End no longer converts
    PressAll({0x20, '1', '0', '0'});  // after a space: End moved the caret beside who knows what
    EXPECT_EQ(Press(0x7B), 1);
}

// A killed controller leaves its hook installed and its block gone: the
// converter is off until a controller publishes a block again.
TEST_F(KeyHandlerTest, AMissingBlockTurnsTheConverterOff) {
    SettingsSnapshot settings = FrancToEuro();
    settings.EuroKey = 0x2D;
    settings.ConversionCode = 17;
    system.Publish(settings);
    PressAll({'9', '9'});
    system.BlockPresent = false;
    std::memset(system.Block, 0, sizeof system.Block);
    const AmountBuffer before = state.Amount;
    system.Calls.clear();
    for (uint32_t vk : {uint32_t{'9'}, 0x08u, 0x20u, 0x2Du}) EXPECT_EQ(Press(vk), 0);
    EXPECT_EQ(0, std::memcmp(&before, &state.Amount, sizeof before));
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_EQ(system.Calls.size(), 8u);  // a read and a next-hook call per event, nothing else
    EXPECT_EQ(state.BusyFlag, 0);
    // A block again: the amount typed before is still there and converts.
    system.BlockPresent = true;
    system.Publish(settings);
    EXPECT_EQ(Press(0x2D), 1);
    EXPECT_FALSE(system.Keys.empty());
}

// The same procedure registered two or three times, as after a controller
// was killed and started again: the next hook enters the key handler again, and
// only the outermost call acts.
TEST_F(KeyHandlerTest, ANestedCallFromTheNextHookOnlyPassesOn) {
    for (int registrations : {2, 3}) {
        SCOPED_TRACE(registrations);
        state = InitialHookState();
        system.Keys.clear();
        std::vector<int32_t> nestedResults;
        int depth = 1;
        system.NextHook = [&](int32_t code, uintptr_t wParam, intptr_t lParam) {
            if (depth == registrations) return;
            ++depth;
            nestedResults.push_back(HandleKeyEvent(state, platform, code, wParam, lParam));
            --depth;
        };
        system.NextHookCalls.clear();
        PressAll({'1', '0', '0'});
        EXPECT_EQ(state.Amount.KeyCount, 3);
        EXPECT_EQ(Press(0x23), 1);
        EXPECT_EQ(system.Keys, Taps({0x08, 0x08, 0x08, 0x61, 0x65, 0xBC, 0x62, 0x64, 0x11}));
        EXPECT_EQ(nestedResults, std::vector<int32_t>(4 * (registrations - 1), 0));
        EXPECT_EQ(system.NextHookCalls.size(), 4u * registrations);  // every registration saw every event
        EXPECT_EQ(state.BusyFlag, 0);
        system.NextHook = nullptr;
    }
}

// Each question to the system costs a round trip under Wine: one key event
// asks each at most once, and a key that cannot start an amount asks no
// focus while nothing is captured.
TEST_F(KeyHandlerTest, OneKeyEventAsksTheSystemEachThingAtMostOnce) {
    struct Step {
        uint32_t VirtualKey;
        uint8_t Modifiers;
        bool AsksFocus;
    };
    const Step steps[] = {
        {0x20, 0, false}, {'A', 0, false}, {'A', kControlHeld, true}, {'1', 0, true},
        {'2', 0, true},   {0xBC, 0, true}, {0x08, 0, true},           {0x08, kControlHeld, true},
        {'3', 0, true},   {0x20, 0, true}, {0x25, kShiftHeld, true},  {'7', 0, true},
    };
    // In order: whether a step asks the focus depends on what the steps
    // before it captured.
    system.Peek = TextPeek::Read;
    for (std::size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE(i);
        system.ModifiersHeld = step.Modifiers;
        system.Calls.clear();
        Press(step.VirtualKey);
        for (const char* question : {"FocusWindow", "Modifiers", "KeyCharacter", "PeekAroundCaret", "CaretPosition"})
            EXPECT_LE(std::count(system.Calls.begin(), system.Calls.end(), question), 1) << question;
        EXPECT_EQ(std::count(system.Calls.begin(), system.Calls.end(), "FocusWindow"), step.AsksFocus ? 1 : 0);
    }
    // Delete loses the capture whatever is held: nothing held is asked.
    system.ModifiersHeld = kControlHeld;
    system.Calls.clear();
    Press(kVkDelete);
    EXPECT_EQ(std::count(system.Calls.begin(), system.Calls.end(), "Modifiers"), 0);
    EXPECT_EQ(state.Amount.Lost, 1);
}

TEST_F(KeyHandlerTest, BeforeTheInitialSettingsAZeroEuroKeyConvertsNothing) {
    std::memset(system.Block, 0, sizeof system.Block);
    PressAll({'1', '0', '0'});
    EXPECT_EQ(Press(0x23), 0);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_EQ(state.Amount.Slots[0], kEmptySlot);
}

TEST_F(KeyHandlerTest, AEuroKeyAmongTheTypedKeysFromAForeignBlockNeverConverts) {
    for (uint8_t euroKey : {0x20, 0x11, 0x12, 0x45}) {
        SettingsSnapshot settings = FrancToEuro();
        settings.EuroKey = euroKey;
        system.Publish(settings);
        state = InitialHookState();
        PressAll({'1', '0', '0'});
        EXPECT_EQ(Press(euroKey), 0);
        EXPECT_TRUE(system.Keys.empty());
    }
}

// The controller's own process has the library loaded and sees its own
// keys: typing a rate into its dialog must never be converted.
TEST_F(KeyHandlerTest, InTheInstallingProcessEveryEventOnlyPassesOn) {
    state.InInstallingProcess = 1;
    system.ClipboardHasText = true;
    system.ClipboardText = "100";
    for (uint32_t vk : {uint32_t{'1'}, 0xBEu, uint32_t{'0'}, uint32_t{'8'}, 0x23u, 0x08u, 0x23u}) {
        system.Calls.clear();
        EXPECT_EQ(Press(vk), 0);
        EXPECT_EQ(system.Calls, std::vector<std::string>{"CallNextHook"});
    }
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_EQ(state.Amount.KeyCount, 0);
    EXPECT_TRUE(system.ClipboardHasText);
}

// Whatever is published while the question is open, the result is the one
// shown and is typed with the settings in force at the euro key.
TEST_F(KeyHandlerTest, SettingsChangedWhileTheQuestionIsOpenDoNotReachTheTyping) {
    struct Change {
        const char* What;
        uint8_t ConfirmedCode;
        int32_t ConfirmedScale;
        uint8_t OtherCode;
        uint32_t OtherAppendSymbolOn;
        uint32_t OtherSeparatorOn;
        uint8_t OtherDecimalKey;
        const char* Question;
        const char* Typed;
    };
    const Change changes[] = {
        {"francs to euro, then a pair without cents", 0, 1000, 17, 0, 0, 0xBC, "Result = 152,45", "<<<<152,45^"},
        {"euro to francs, then to euro with the sign", 10, 10000000, 0, 1, 0, 0xBC, "Result = 6559,57", "<<<<6559,57^"},
        {"grouping and another decimal key", 0, 1000, 0, 0, 1, 0xBE, "Result = 152,45", "<<<<152,45^"},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.What);
        state = InitialHookState();
        system.Keys.clear();
        SettingsSnapshot confirmed = FrancToEuro();
        confirmed.ConfirmOn = 1;
        confirmed.ConversionCode = change.ConfirmedCode;
        confirmed.Scale = change.ConfirmedScale;
        system.Publish(confirmed);
        system.WhileAsking = [&] {
            SettingsSnapshot other = confirmed;
            other.ConversionCode = change.OtherCode;
            other.Scale = 1000;
            other.AppendSymbolOn = change.OtherAppendSymbolOn;
            other.SeparatorOn = change.OtherSeparatorOn;
            other.DecimalKey = change.OtherDecimalKey;
            system.Publish(other);
            EXPECT_EQ(HandleKeyEvent(state, platform, 0, kVkQueueMark, kQueueMarkLParam), 1);
            system.Clock += kQuestionGraceMs;  // the user reads the box
            EXPECT_EQ(Press(0x0D), 0);         // Return answers the box
        };
        PressAll({'1', '0', '0', '0'});
        EXPECT_EQ(Press(0x23), 1);
        EXPECT_EQ(system.Questions.back().substr(0, std::string(change.Question).size() + 1),
                  std::string(change.Question) + " ");
        EXPECT_EQ(KeyText(system.Keys), change.Typed);
        system.WhileAsking = nullptr;
    }
}

}  // namespace
