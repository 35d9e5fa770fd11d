#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "hook/capture.h"
#include "hook/key_handler.h"
#include "hook/typing.h"
#include "tests/fakes/fake_hook_platform.h"
#include "tests/fakes/key_text.h"

namespace {

// Puts a converted result into the buffer as the conversion leaves it:
// keypad codes, the whole part right-aligned on slot 15.
void SetResult(HookState& state, const std::string& whole, const std::string& cents, uint8_t keyCount) {
    for (int i = 0; i < kIntegerSlotCount; ++i) state.Amount.Slots[i] = 0;
    const int first = kIntegerSlotCount - static_cast<int>(whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i)
        state.Amount.Slots[first + i] = static_cast<uint8_t>(0x60 + whole[i] - '0');
    state.Amount.Slots[16] = static_cast<uint8_t>(0x60 + cents[0] - '0');
    state.Amount.Slots[17] = static_cast<uint8_t>(0x60 + cents[1] - '0');
    state.FirstDigit = static_cast<uint8_t>(first);
    state.Amount.KeyCount = keyCount;
}

struct TypingCase {
    const char* What;
    const char* Whole;
    const char* Cents;
    uint8_t ConversionCode;
    uint32_t SeparatorOn;
    uint32_t AppendSymbolOn;
    uint8_t DecimalKey;
    uint8_t KeyCount;
    bool CapsLock;
    const char* Typed;
    bool LayoutHasCtrlAltEuro = true;
    bool NumLock = true;
    FakeLayout Layout = FakeLayout::Us;
    uint16_t KeypadDecimal = '.';
};

const TypingCase kTypingCases[] = {
    {"the road of one conversion", "15", "24", 0, 0, 0, 0xBC, 3, false, "<<<15,24^"},
    {"nothing typed before", "15", "24", 0, 0, 0, 0xBC, 0, false, "15,24^"},
    {"zero", "0", "00", 0, 1, 0, 0xBC, 1, false, "<0,00^"},
    {"period separator", "6", "56", 10, 0, 0, 0xBE, 1, false, "<6.56^"},
    {"keypad separator", "6", "56", 10, 0, 0, 0x6E, 1, false, "<6d56^"},
    {"out of euro with cents: no euro sign", "99", "97", 10, 0, 1, 0xBC, 5, false, "<<<<<99,97^"},
    {"code 15 still has cents", "78", "76", 15, 0, 1, 0xBC, 3, false, "<<<78,76^"},
    {"no cents from code 16", "96814", "00", 17, 1, 1, 0xBC, 2, false, "<<96 814^"},
    {"code 19", "200", "00", 19, 0, 0, 0xBC, 1, false, "<200^"},
    {"euro sign", "15", "24", 0, 0, 1, 0xBC, 3, false, "<<<15,24 E^"},
    {"euro sign from code 9", "1", "00", 9, 0, 1, 0xBC, 3, false, "<<<1,00 E^"},
    {"caps lock on", "15", "24", 0, 0, 0, 0xBC, 3, true, "CS<<<15,24^"},
    {"a foreign separator key types the comma key", "15", "24", 0, 0, 0, 0x23, 3, false, "<<<15,24^"},
    {"grouping, cents and euro sign together", "1234567", "89", 0, 1, 1, 0xBC, 4, false, "<<<<1 234 567,89 E^"},
    // A layout without the sign on Ctrl+Alt+E (US, UK): the sign goes as a character.
    {"euro sign as a character", "15", "24", 0, 0, 1, 0xBC, 3, false, "<<<15,24 \u20AC^", false},
    {"no euro sign asked: the layout does not matter", "15", "24", 0, 0, 0, 0xBC, 3, false, "<<<15,24^", false},
    {"out of euro: no sign on any layout", "99", "97", 10, 0, 1, 0xBC, 5, false, "<<<<<99,97^", false},
    // Every character of the result appears as itself whatever the lock keys
    // and the layout: with Num Lock off the keypad digits would move the
    // caret, and the keypad's decimal key would delete.
    {"Num Lock off: the main-row digits", "15", "24", 0, 0, 0, 0xBC, 3, false, "<<<k1k5,k2k4^", true, false},
    {"Num Lock off on AZERTY: the digits as characters", "15", "24", 0, 0, 0, 0xBC, 3, false, "<<<[1][5],[2][4]^", true,
     false, FakeLayout::French},
    {"Num Lock off, Caps Lock on", "7", "00", 0, 0, 0, 0xBC, 1, true, "CS<k7,k0k0^", true, false},
    {"Num Lock off: the keypad's decimal key as its character", "6", "56", 10, 0, 0, 0x6E, 1, false, "<k6[,]k5k6^",
     true, false, FakeLayout::Us, ','},
    {"Num Lock on: the keypad's decimal key", "6", "56", 10, 0, 0, 0x6E, 1, false, "<6d56^", true, true,
     FakeLayout::French},
    {"the period key types ';' on AZERTY: the period as a character", "15", "24", 0, 0, 0, 0xBE, 3, false,
     "<<<15[.]24^", true, true, FakeLayout::French},
    {"AZERTY, grouped, with the sign", "152449", "02", 0, 1, 1, 0xBE, 7, false, "<<<<<<<152 449[.]02 \u20AC^", false,
     true, FakeLayout::French},
    {"AZERTY, Num Lock off, grouped, with the sign", "152449", "02", 0, 1, 1, 0xBC, 7, false,
     "<<<<<<<[1][5][2] [4][4][9],[0][2] \u20AC^", false, false, FakeLayout::French},
};

struct TypingTest : ::testing::Test {
    FakeHookSystem system;
    HookPlatform platform = MakeFakeHookPlatform(system);
    HookState state = InitialHookState();
};

TEST_F(TypingTest, TypesTheExactKeySequenceForEachResultAndOptionSet) {
    for (const TypingCase& c : kTypingCases) {
        SCOPED_TRACE(c.What);
        system = FakeHookSystem{};
        system.CapsLock = c.CapsLock;
        system.LayoutHasCtrlAltEuro = c.LayoutHasCtrlAltEuro;
        system.NumLock = c.NumLock;
        system.Layout = c.Layout;
        system.KeypadDecimal = c.KeypadDecimal;
        state = InitialHookState();
        state.Settings.ConversionCode = c.ConversionCode;
        state.Settings.SeparatorOn = c.SeparatorOn;
        state.Settings.AppendSymbolOn = c.AppendSymbolOn;
        state.Settings.DecimalKey = c.DecimalKey;
        SetResult(state, c.Whole, c.Cents, c.KeyCount);
        EXPECT_EQ(TypeResult(state, platform), 1);
        EXPECT_EQ(KeyText(system.Keys), c.Typed);
        EXPECT_EQ(system.Beeps, 1);
        EXPECT_TRUE(system.Questions.empty());
        EXPECT_EQ(state.Amount.KeyCount, 0);
        EXPECT_EQ(state.Amount.Slots[0], kEmptySlot);
    }
}

TEST_F(TypingTest, GroupsTheWholePartInThreesAtEveryLength) {
    const char* grouped[] = {"1",
                             "12",
                             "123",
                             "1 234",
                             "12 345",
                             "123 456",
                             "1 234 567",
                             "12 345 678",
                             "123 456 789",
                             "1 234 567 890",
                             "12 345 678 901",
                             "123 456 789 012",
                             "1 234 567 890 123",
                             "12 345 678 901 234",
                             "123 456 789 012 345",
                             "1 234 567 890 123 456"};
    const std::string digits = "1234567890123456";
    for (std::size_t length = 1; length <= 16; ++length) {
        SCOPED_TRACE(length);
        for (uint32_t separator : {0u, 1u}) {
            system = FakeHookSystem{};
            state = InitialHookState();
            state.Settings.ConversionCode = 17;
            state.Settings.SeparatorOn = separator;
            SetResult(state, digits.substr(0, length), "00", 0);
            TypeResult(state, platform);
            EXPECT_EQ(KeyText(system.Keys),
                      (separator ? std::string(grouped[length - 1]) : digits.substr(0, length)) + "^");
        }
    }
}

TEST_F(TypingTest, EachTappedKeyIsADownThenAnUp) {
    state.Settings.AppendSymbolOn = 1;
    SetResult(state, "1234", "56", 2);
    TypeResult(state, platform);
    const std::vector<KeyEventRecord> expectedStart = {{0x08, false}, {0x08, true},  {0x08, false},
                                                       {0x08, true},  {0x61, false}, {0x61, true}};
    ASSERT_GE(system.Keys.size(), expectedStart.size());
    EXPECT_EQ(std::vector<KeyEventRecord>(system.Keys.begin(), system.Keys.begin() + 6), expectedStart);
    const std::vector<KeyEventRecord> expectedEnd = {{0x20, false}, {0x20, true}, {0x11, false}, {0x12, false},
                                                     {0x45, false}, {0x45, true}, {0x12, true},  {0x11, true},
                                                     {0x11, false}, {0x11, true}};
    EXPECT_EQ(std::vector<KeyEventRecord>(system.Keys.end() - 10, system.Keys.end()), expectedEnd);
}

TEST_F(TypingTest, TheQuestionShowsTheResultWithACommaAndNoGrouping) {
    struct QuestionCase {
        const char* Whole;
        const char* Cents;
        uint8_t Code;
        const char* Field;
    };
    const QuestionCase cases[] = {
        {"1234567", "89", 0, "1234567,89          "},
        {"96814", "00", 17, "96814               "},
        {"1234567890123456", "78", 10, "1234567890123456,78 "},
        {"0", "00", 0, "0,00                "},
    };
    for (const QuestionCase& c : cases) {
        system = FakeHookSystem{};
        state = InitialHookState();
        state.Settings.ConfirmOn = 1;
        state.Settings.SeparatorOn = 1;
        state.Settings.DecimalKey = 0x6E;
        state.Settings.ConversionCode = c.Code;
        SetResult(state, c.Whole, c.Cents, 4);
        TypeResult(state, platform);
        ASSERT_EQ(system.Questions.size(), 1u);
        EXPECT_EQ(system.Questions[0], std::string("Result = ") + c.Field + "\rDo you confirm the conversion ?");
        EXPECT_STREQ(state.ConfirmText, kConfirmTextAtRest);  // the reset puts the field back
    }
}

TEST_F(TypingTest, YesTypesAfterTheQuestionAndTheRepaint) {
    state.Settings.ConfirmOn = 1;
    SetResult(state, "15", "24", 3);
    system.AnswerYes = true;
    EXPECT_EQ(TypeResult(state, platform), 1);
    ASSERT_GE(system.Calls.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(system.Calls.begin(), system.Calls.begin() + 7),
              (std::vector<std::string>{"FocusWindow", "KeyEvent", "SendComposed", "AskYesNo", "Repaint", "HasKeyboard",
                                        "IsCapsLockOn"}));
    EXPECT_EQ(system.Repainted, std::vector<uintptr_t>{system.Focus});
    EXPECT_EQ(KeyText(system.Keys), "<<<15,24^");
}

TEST_F(TypingTest, NoTypesNothingBeepsAndSwallowsTheKey) {
    state.Settings.ConfirmOn = 1;
    SetResult(state, "15", "24", 3);
    system.AnswerYes = false;
    EXPECT_EQ(TypeResult(state, platform), 1);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_EQ(system.Beeps, 1);
    EXPECT_EQ(system.Repainted.size(), 1u);
    EXPECT_EQ(state.Amount.KeyCount, 0);
    EXPECT_EQ(state.Amount.Slots[0], kEmptySlot);
    EXPECT_STREQ(state.ConfirmText, kConfirmTextAtRest);
}

// The keys go wherever the keyboard is when they arrive: with the amount's
// window no longer in front, or another window given the focus while the
// question was open, nothing is typed and the amount stays as it was.
TEST_F(TypingTest, NothingIsTypedOnceTheAmountsWindowHasLostTheKeyboard) {
    struct Row {
        const char* What;
        bool Confirm;
        bool ForegroundBefore;
        std::function<void(FakeHookSystem&)> WhileAsking;
    };
    const Row rows[] = {
        {"another program in front before the euro key was taken", false, false, nullptr},
        {"another program brought to the front during the question", true, true,
         [](FakeHookSystem& s) { s.Foreground = false; }},
        {"the focus moved to another window during the question", true, true,
         [](FakeHookSystem& s) { s.Focus = 0x9999; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        system = FakeHookSystem{};
        system.Foreground = row.ForegroundBefore;
        if (row.WhileAsking) system.WhileAsking = [&] { row.WhileAsking(system); };
        state = InitialHookState();
        state.Settings.ConfirmOn = row.Confirm;
        SetResult(state, "15", "24", 3);
        EXPECT_EQ(TypeResult(state, platform), 1);
        EXPECT_TRUE(system.Keys.empty());
        EXPECT_TRUE(system.Composed.empty());
        EXPECT_EQ(system.Beeps, 1);
        EXPECT_EQ(state.TypeAhead.SentCount, row.Confirm ? 1 : 0);  // the question's mark
    }
}

// The whole result leaves in one go, after the look at the keyboard.
TEST_F(TypingTest, TheResultIsSentInOneGo) {
    SetResult(state, "15", "24", 3);
    TypeResult(state, platform);
    EXPECT_EQ(std::count(system.Calls.begin(), system.Calls.end(), "SendComposed"), 1);
    EXPECT_LT(std::find(system.Calls.begin(), system.Calls.end(), "HasKeyboard"),
              std::find(system.Calls.begin(), system.Calls.end(), "KeyEvent"));
    EXPECT_EQ(KeyText(system.Keys), "<<<15,24^");
}

// The typed result comes back through the hook like typed keys.
TEST(ReturnTrip, TheTypedKeysLeaveTheCaptureEmptyAndStartNoConversion) {
    const struct {
        uint8_t Code;
        int32_t Scale;
        int32_t Rate;
    } pairs[] = {{0, 1000, 655957}, {10, 10000000, 655957}, {17, 10000, 193627}};
    for (const auto& pair : pairs)
        for (uint32_t separator : {0u, 1u})
            for (uint32_t symbol : {0u, 1u})
                for (uint8_t decimalKey : {0xBC, 0xBE, 0x6E})
                    for (uint8_t euroKey : {0xDE, 0x23, 0x7B, 0x2D})
                        for (int locks = 0; locks < 4; ++locks) {
                            const bool caps = (locks & 1) != 0, numLock = (locks & 2) != 0;
                            SCOPED_TRACE(::testing::Message()
                                         << "code " << int(pair.Code) << " sep " << separator << " sym " << symbol
                                         << " dec " << int(decimalKey) << " euro " << int(euroKey) << " caps " << caps
                                         << " num lock " << numLock);
                            FakeHookSystem system;
                            system.CapsLock = caps;
                            system.NumLock = numLock;
                            SettingsSnapshot settings = kDefaultSnapshot;
                            settings.ConversionCode = pair.Code;
                            settings.Scale = pair.Scale;
                            settings.Rate = pair.Rate;
                            settings.SeparatorOn = separator;
                            settings.AppendSymbolOn = symbol;
                            settings.DecimalKey = decimalKey;
                            settings.EuroKey = euroKey;
                            system.Publish(settings);
                            HookPlatform platform = MakeFakeHookPlatform(system);
                            HookState state = InitialHookState();
                            for (uint32_t vk : {'1', '2', '3', '4', '5', '6', '7'})
                                HandleKeyEvent(state, platform, 0, vk, 1);
                            ASSERT_EQ(HandleKeyEvent(state, platform, 0, euroKey, 1), 1);
                            const std::vector<KeyEventRecord> typed = system.Keys;
                            system.Keys.clear();
                            for (const KeyEventRecord& key : typed)
                                ASSERT_EQ(HandleKeyEvent(state, platform, 0, key.VirtualKey,
                                                         key.Release ? static_cast<int32_t>(0xC0000001u) : 1),
                                          0);
                            EXPECT_TRUE(system.Keys.empty());
                            EXPECT_EQ(state.Amount.Slots[0], kEmptySlot);
                            EXPECT_EQ(state.Amount.KeyCount, 0);
                            EXPECT_EQ(state.Amount.SavedPosition, kNoPosition);
                            // And the next euro key goes to the clipboard, not to the typed result.
                            EXPECT_EQ(HandleKeyEvent(state, platform, 0, euroKey, 1), 0);
                        }
}

}  // namespace
