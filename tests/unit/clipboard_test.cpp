#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook/capture.h"
#include "hook/caret.h"
#include "hook/clipboard.h"
#include "hook/key_handler.h"
#include "tests/fakes/clipboard_texts.h"
#include "tests/fakes/fake_hook_platform.h"
#include "tests/fakes/key_text.h"
#include "tests/reference/exact_conversion.h"

namespace {

// The slots after a parse, as text: "_" empty, the digit otherwise; "no
// amount" and "refused" for the other two readings.
std::string ParsedSlots(const std::string& text, uint8_t decimalKey = 0xBC) {
    HookState state = InitialHookState();
    state.Settings.DecimalKey = decimalKey;
    const ClipboardReading reading = ParseClipboardText(state, text.data(), text.size());
    if (reading == ClipboardReading::NotAnAmount) return "no amount";
    if (reading == ClipboardReading::Refused) return "refused";
    std::string slots;
    for (int i = 0; i < kSlotCount; ++i) {
        const uint8_t slot = state.Amount.Slots[i];
        slots += slot == kEmptySlot ? '_' : static_cast<char>(slot);
    }
    return slots;
}

struct ParseCase {
    const char* What;
    std::string Text;
    const char* Slots;
    uint8_t DecimalKey = 0xBC;  // the comma key, unless the row says otherwise
};

const ParseCase kParseCases[] = {
    {"whole number", "1234", "1234____________00"},
    {"grouped with a comma", "1 234,56", "1234____________56"},
    {"one decimal", "12.5", "12______________50"},
    // One separator and three digits follows the system's decimal separator.
    {"a point grouping three digits", "12.345", "12345___________00"},
    {"three decimals are refused", "12.345", "refused", 0xBE},
    {"a comma grouping three digits", "1,234", "1234____________00", 0xBE},
    {"three decimals after the comma", "1,234", "refused"},
    {"the keypad decimal key says neither", "1,234", "refused", 0x6E},
    // Both separators: the last one with one or two digits is the decimal one.
    {"separators twice, thousands first", "1.234,56", "1234____________56"},
    {"separators twice, the other way", "1,234.56", "1234____________56"},
    {"grouped millions", "1.234.567", "1234567_________00"},
    {"grouped millions with cents", "12,345,678.9", "12345678________90"},
    {"spaces, no-break spaces, apostrophes",
     "1\xA0"
     "234\xA0"
     "567'8",
     "no amount"},
    {"no-break spaces group",
     "1\xA0"
     "234\xA0"
     "567,8",
     "1234567_________80"},
    {"apostrophes group", "1'234'567.80", "1234567_________80"},
    // Shapes beyond these rules: a number, but not certainly this one.
    {"a second separator", "1.23.4", "refused"},
    {"a separator after every digit", "1.2.3", "refused"},
    {"groups of two", "1,23,456", "refused"},
    {"four decimals", "12.3456", "refused"},
    {"grouping like the decimal separator", "1,234,56", "refused"},
    {"two grouping characters", "1 234.567,89", "refused"},
    {"a long first group", "1234.567,89", "refused"},
    {"seventeen integer digits", "12345678901234567", "refused"},
    {"twenty digits", "12345678901234567890", "refused"},
    {"more groups than the parse holds",
     "1 234 567 890 123 456 789 012 345 678 901 234 567 890 123 456 789 012 345 678 901 234", "refused"},
    {"more single digits than that", "1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6.7.8.9.0.1.2.3.4.5.6", "refused"},
    // Currency signs, codes and blanks around a number.
    {"currency code after", "99 EUR", "99______________00"},
    {"currency code before", "USD 12.50", "12______________50"},
    {"euro sign after", "12,50 \x80", "12______________50"},
    {"pound sign before",
     "\xA3"
     "12",
     "12______________00"},
    {"dollar sign against the digits", "$1,234.56", "1234____________56"},
    {"a copied line with its line end", "\t12\r\n", "12______________00"},
    {"a zero byte ends it",
     std::string("12\0"
                 "34",
                 5),
     "12______________00"},
    // Not an amount: the euro key goes through and the clipboard stays.
    {"words", "hello world", "no amount"},
    {"words with digits", "Total 100 francs", "no amount"},
    {"a word in small letters before", "eur 12", "no amount"},
    {"minus sign", "-12", "no amount"},
    {"two numbers", "12 34", "no amount"},
    {"a number on each line", "12\r\n34", "no amount"},
    {"two codes", "EUR USD 12", "no amount"},
    {"a separator at the end", "12,", "no amount"},
    {"a letter inside",
     "1\xE9"
     "2",
     "no amount"},
    {"no digit", "EUR", "no amount"},
    {"empty", "", "no amount"},
};

TEST(ClipboardParse, ReadsOneNumberOrNothing) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ParsedSlots(c.Text, c.DecimalKey), c.Slots);
    }
}

TEST(ClipboardParse, ReadsNoFurtherThanTheSizeItIsGiven) {
    const char text[] = {'1', '2', '3', '4'};  // no zero byte
    HookState state = InitialHookState();
    EXPECT_EQ(ParseClipboardText(state, text, 2), ClipboardReading::Amount);
    EXPECT_EQ(state.Amount.Slots[0], '1');
    EXPECT_EQ(state.Amount.Slots[1], '2');
    EXPECT_EQ(state.Amount.Slots[2], kEmptySlot);
}

TEST(ClipboardParse, LeavesThePositionsAndTheKeyCountAlone) {
    HookState state = InitialHookState();
    OnDecimal(state);
    OnDigit(state, '5');
    EXPECT_EQ(ParseClipboardText(state, "100", 3), ClipboardReading::Amount);
    EXPECT_EQ(state.Amount.Slots[16], '5');  // a text without decimals leaves the typed ones
    EXPECT_EQ(state.Amount.WritePosition, 17);
    EXPECT_EQ(state.Amount.SavedPosition, 0);
    EXPECT_EQ(state.Amount.KeyCount, 2);
}

struct ClipboardCaptureTest : ::testing::Test {
    FakeHookSystem system;
    HookPlatform platform = MakeFakeHookPlatform(system);
    HookState state = InitialHookState();

    void SetUp() override { system.Publish(kDefaultSnapshot); }
    int32_t Press(uint32_t vk) { return HandleKeyEvent(state, platform, 0, vk, 1); }
    std::vector<std::string> ClipboardCalls() const {
        std::vector<std::string> calls;
        for (const std::string& call : system.Calls)
            if (call == "CopySelection" || call == "OpenClipboardText" || call == "EmptyAndCloseClipboard" ||
                call == "CloseClipboardText")
                calls.push_back(call);
        return calls;
    }
};

TEST_F(ClipboardCaptureTest, ASelectedNumberIsConvertedTypedAtTheCaretAndTheClipboardEmptied) {
    system.ClipboardHasText = true;
    system.ClipboardText = std::string("100\0", 4);
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_EQ(KeyText(system.Keys), "15,24^");  // no backspace: nothing was typed
    EXPECT_FALSE(system.ClipboardHasText);
    EXPECT_EQ(ClipboardCalls(),
              (std::vector<std::string>{"CopySelection", "OpenClipboardText", "EmptyAndCloseClipboard"}));
    EXPECT_EQ(state.Amount.Slots[0], kEmptySlot);
}

TEST_F(ClipboardCaptureTest, NoTextLetsTheEuroKeyThroughAndResets) {
    system.ClipboardHasText = false;
    EXPECT_EQ(Press(0x23), 0);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_EQ(system.Beeps, 0);
    EXPECT_EQ(ClipboardCalls(), (std::vector<std::string>{"CopySelection", "OpenClipboardText"}));
}

// Nothing is converted, the euro key reaches the application and the
// clipboard keeps the user's text.
TEST_F(ClipboardCaptureTest, ATextThatIsNoAmountLetsTheKeyThroughAndKeepsTheClipboard) {
    for (const char* text : {"EUR", "hello world", "12 34", "Total 100 francs"}) {
        SCOPED_TRACE(text);
        // Each from a fresh start: End let through moves the caret, after
        // which a number may go on before it in a control that cannot be read.
        state = InitialHookState();
        system.Calls.clear();
        system.ClipboardHasText = true;
        system.ClipboardText = text;
        EXPECT_EQ(Press(0x23), 0);
        EXPECT_TRUE(system.Keys.empty());
        EXPECT_EQ(system.Beeps, 0);
        EXPECT_TRUE(system.ClipboardHasText);
        EXPECT_EQ(system.ClipboardText, text);
        EXPECT_FALSE(system.ClipboardOpen);
        EXPECT_EQ(ClipboardCalls(),
                  (std::vector<std::string>{"CopySelection", "OpenClipboardText", "CloseClipboardText"}));
    }
}

// A number the capture cannot read for certain: a beep, nothing typed, the
// euro key swallowed, the clipboard kept.
TEST_F(ClipboardCaptureTest, AnAmbiguousNumberIsRefusedAndTheClipboardKept) {
    system.ClipboardHasText = true;
    system.ClipboardText = "1.23.4";
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_EQ(system.Beeps, 1);
    EXPECT_EQ(system.ClipboardText, "1.23.4");
    EXPECT_FALSE(system.ClipboardOpen);
}

TEST_F(ClipboardCaptureTest, AGroupedSelectionIsReadWhole) {
    system.ClipboardHasText = true;
    system.ClipboardText = "1.234,56";
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_EQ(KeyText(system.Keys), "188,21^");
}

TEST_F(ClipboardCaptureTest, TypedCentsStayAndTheTypedKeysAreErased) {
    // A decimal key and 5 typed, then the clipboard's 100: 100.50 francs.
    system.ClipboardHasText = true;
    system.ClipboardText = "100";
    Press(0xBC);
    Press('5');
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_EQ(KeyText(system.Keys), "<<15,32^");
}

TEST_F(ClipboardCaptureTest, AnAmountTooLargeForTheRateIsRefusedWithABeep) {
    SettingsSnapshot settings = kDefaultSnapshot;
    settings.Scale = 1000;
    settings.Rate = 1;  // a user rate of 0.00001 to euro
    system.Publish(settings);
    system.ClipboardHasText = true;
    system.ClipboardText = "99999999999999999";  // the whole part would need 17 digits
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_EQ(system.Beeps, 1);
    EXPECT_EQ(state.Amount.Slots[0], kEmptySlot);
    EXPECT_TRUE(system.ClipboardHasText);  // refused: the clipboard is kept
}

TEST_F(ClipboardCaptureTest, AResultTooLargeIsRefusedAndTheClipboardKept) {
    SettingsSnapshot settings = kDefaultSnapshot;
    settings.Rate = 1;  // a user rate of 0.00001 to euro
    system.Publish(settings);
    system.ClipboardHasText = true;
    system.ClipboardText = "9999999999999";  // to euro: a 17-digit whole part
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_EQ(system.Beeps, 1);
    EXPECT_EQ(system.ClipboardText, "9999999999999");
    EXPECT_EQ(ClipboardCalls(), (std::vector<std::string>{"CopySelection", "OpenClipboardText", "CloseClipboardText"}));
}

// --- the selection, the caret and the user's clipboard ------------------------------

struct SelectionTest : ClipboardCaptureTest {
    void SetUp() override {
        ClipboardCaptureTest::SetUp();
        system.ClipboardHasText = true;
        system.ClipboardText = "KEEPME";
    }
    // Shift+Left, as the user selects with the keyboard.
    void SelectWithShift() {
        system.ModifiersHeld = kShiftHeld;
        Press(kVkLeft);
        system.ModifiersHeld = 0;
    }
    bool ClipboardIsKept() const { return system.ClipboardHasText && system.ClipboardText == "KEEPME"; }
    bool Called(const char* name) const {
        for (const std::string& call : system.Calls)
            if (call == name) return true;
        return false;
    }
};

struct CopiedCase {
    const char* Selected;  // what the window copies
    int32_t Result;
    const char* Typed;
};

// A window whose text the hook cannot read copies the selection; whatever
// comes of it, the clipboard holds the user's text again afterwards.
TEST_F(SelectionTest, ACopiedSelectionPutsTheClipboardBackAfterEveryOutcome) {
    const CopiedCase cases[] = {
        {"100", 1, "15,24^"},     {"100 FRF", 1, "15,24^"},
        {"FRF 100", 1, "15,24^"}, {"hello", 0, ""},
        {"12 34", 0, ""},         {"100%", 0, ""},
        {"1.23.4", 1, ""},        {"1,234", 1, ""},  // refused: three decimals after the system's separator
        {"100 ", 1, ""},          {"\t100", 1, ""},  // blanks that would be typed over
        {"100\r\n", 1, ""},       {"12,50 EUR", 1, ""},
        {"$12", 1, ""},           {"12345678901234567", 1, ""},
    };
    for (const CopiedCase& c : cases) {
        SCOPED_TRACE(c.Selected);
        SetUp();
        state = InitialHookState();
        system.Keys.clear();
        SelectWithShift();
        system.WindowSelection = c.Selected;
        EXPECT_EQ(Press(0x23), c.Result);
        EXPECT_EQ(KeyText(system.Keys), c.Typed);
        EXPECT_TRUE(ClipboardIsKept()) << system.ClipboardText;
        EXPECT_FALSE(system.ClipboardOpen);
    }
}

TEST_F(SelectionTest, ASelectionTheUserDidNotMakeLetsTheKeyThrough) {
    system.WindowSelection = "100";  // present when the field got the focus
    EXPECT_EQ(Press(0x23), 0);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_TRUE(ClipboardIsKept());
    // Made in another window, then the focus came here.
    SelectWithShift();
    system.Focus = system.Caret.Window = 0x5678;
    Press('X');
    system.Focus = system.Caret.Window = 0x1234;
    EXPECT_EQ(Press(0x23), 0);
    EXPECT_TRUE(system.Keys.empty());
    // A mouse press, or Ctrl+A, counts as the user's.
    OnMouseMessage(state, 0x201);
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_EQ(KeyText(system.Keys), "15,24^");
    state = InitialHookState();  // the typed keys are not followed here
    system.Keys.clear();
    system.ModifiersHeld = kControlHeld;
    Press('A');
    system.ModifiersHeld = 0;
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_EQ(KeyText(system.Keys), "15,24^");
    EXPECT_TRUE(ClipboardIsKept());
}

TEST_F(SelectionTest, AClipboardThatCannotBePutBackIsNeverTouched) {
    SelectWithShift();
    system.WindowSelection = "100";
    system.ClipboardRestorable = false;
    EXPECT_EQ(Press(0x23), 0);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_FALSE(Called("CopySelection"));
    EXPECT_TRUE(ClipboardIsKept());
    // Put back, but not restored: nothing is typed either.
    system.ClipboardRestorable = true;
    system.RestoreFails = true;
    SelectWithShift();
    EXPECT_EQ(Press(0x23), 0);
    EXPECT_TRUE(system.Keys.empty());
}

TEST_F(SelectionTest, NoCaretNoConversion) {
    system.ClipboardText = "250";
    system.HasCaret = false;  // a list view, a drop-down list
    EXPECT_EQ(Press(0x23), 0);
    system.HasCaret = true;
    system.Caret.Window = 0x9999;  // the caret of another window of the thread
    EXPECT_EQ(Press(0x23), 0);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_FALSE(Called("CopySelection"));
    EXPECT_EQ(system.ClipboardText, "250");
}

// Nothing selected, the capture lost: a number may go on before the caret,
// so the clipboard's number is not inserted there.
TEST_F(SelectionTest, ALostCaptureNeverInsertsTheClipboardsNumber) {
    system.ClipboardText = "100";
    Press('1');
    Press('2');
    Press(0x1B);  // Escape: the capture is lost
    EXPECT_EQ(Press(0x23), 0);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_FALSE(Called("CopySelection"));
    EXPECT_EQ(system.ClipboardText, "100");
    // After a boundary it goes in, and is used up.
    Press(kVkSpace);
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_EQ(KeyText(system.Keys), "15,24^");
    EXPECT_FALSE(system.ClipboardHasText);
}

struct ControlCase {
    const char* What;
    const char* Text;
    uint32_t Start, End;  // the selection
    int32_t Result;
    const char* Typed;
    uint32_t NarrowedStart, NarrowedEnd;
};

// An edit control: the selection is read from it and narrowed to the
// number; the clipboard is never asked for.
TEST_F(SelectionTest, AReadableControlsSelectionIsReadAndNarrowed) {
    const ControlCase cases[] = {
        {"a whole number", "Total 100 francs", 6, 9, 1, "15,24^", 6, 9},
        {"the word and its space", "ab 250 cd", 3, 7, 1, "38,11^", 3, 6},
        {"a tab before", "a\t100", 1, 5, 1, "15,24^", 2, 5},
        {"with its code", "12,50 FRF", 0, 9, 1, "1,91^", 0, 9},
        {"part of a number", "1250", 1, 4, 1, "", 1, 4},
        {"up to a separator", "12,50", 0, 2, 1, "", 0, 2},
        {"on to the next line", "100\r\nnext", 0, 5, 1, "", 0, 5},
        {"another currency", "12,50 EUR", 0, 9, 1, "", 0, 9},
        {"no amount", "hello", 0, 5, 0, "", 0, 5},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.What);
        SetUp();
        state = InitialHookState();
        system.Keys.clear();
        system.Calls.clear();
        system.Peek = TextPeek::Read;
        system.ControlText = c.Text;
        system.SelectionStart = c.Start;
        system.SelectionEnd = c.End;
        SelectWithShift();
        EXPECT_EQ(Press(0x23), c.Result);
        EXPECT_EQ(KeyText(system.Keys), c.Typed);
        EXPECT_EQ(system.SelectionStart, c.NarrowedStart);
        EXPECT_EQ(system.SelectionEnd, c.NarrowedEnd);
        EXPECT_FALSE(Called("SaveClipboard"));
        EXPECT_FALSE(Called("OpenClipboardText"));
        EXPECT_TRUE(ClipboardIsKept());
    }
}

// Nothing selected in an edit control: the clipboard's number goes in only
// where no number character stands on either side of the caret.
TEST_F(SelectionTest, AReadableControlTakesTheClipboardsNumberOnlyBetweenBoundaries) {
    struct Row {
        const char* Text;
        uint32_t Caret;
        int32_t Result;
    };
    const Row rows[] = {{"Sum: ", 5, 1}, {"a 5", 2, 0}, {"12", 2, 0}, {"1,", 2, 0}, {"x  y", 2, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Text);
        state = InitialHookState();
        system.ClipboardHasText = true;
        system.ClipboardText = "100";
        system.Keys.clear();
        system.Peek = TextPeek::Read;
        system.ControlText = row.Text;
        system.SelectionStart = system.SelectionEnd = row.Caret;
        EXPECT_EQ(Press(0x23), row.Result);
        EXPECT_EQ(KeyText(system.Keys), row.Result ? "15,24^" : "");
        EXPECT_EQ(system.ClipboardHasText, row.Result == 0);
    }
}

TEST(SourceCurrency, NamesEveryMenuCurrencyAndNoGuess) {
    SettingsSnapshot s = kDefaultSnapshot;
    EXPECT_EQ(SourceCurrency(s), CurrencyName("FRF"));
    s.ConversionCode = 17;  // out of euro
    EXPECT_EQ(SourceCurrency(s), CurrencyName("EUR"));
    s.ConversionCode = 0;
    s.Rate = 753450;
    EXPECT_EQ(SourceCurrency(s), CurrencyName("HRK"));
    s.Rate = 195583;  // the lev; the mark has the same rate and code 1
    EXPECT_EQ(SourceCurrency(s), CurrencyName("BGN"));
    s.Rate = 108000;  // a user's own rate
    EXPECT_EQ(SourceCurrency(s), 0u);
}

// Generated texts, each three ways: selected where the window must copy
// it, selected in an edit control, and left on the clipboard with nothing
// selected. The clipboard's earlier text is checked after every outcome.
TEST_F(SelectionTest, GeneratedTextsEveryWay) {
    enum Way { Copied, Read, OnTheClipboard };
    for (const ClipboardSample& sample : GeneratedClipboardTexts()) {
        std::string typed;
        if (sample.Meaning == TextMeaning::Amount) {
            const exact_conversion::Expected e = exact_conversion::Reference(0, sample.Hundredths, 1000, 655957);
            typed = std::to_string(e.Whole) + "," + std::to_string(e.Cents / 10) + std::to_string(e.Cents % 10) + "^";
        }
        for (Way way : {Copied, Read, OnTheClipboard}) {
            SCOPED_TRACE(testing::Message() << "'" << sample.Text << "' " << way);
            SetUp();
            state = InitialHookState();
            system.Keys.clear();
            system.Beeps = 0;
            system.Peek = way == Read ? TextPeek::Read : TextPeek::NoEditControl;
            system.ControlText = way == Read ? sample.Text : "";
            system.SelectionStart = 0;
            system.SelectionEnd = way == Read ? static_cast<uint32_t>(sample.Text.size()) : 0;
            system.WindowSelection = way == Copied ? sample.Text : "";
            if (way == OnTheClipboard) system.ClipboardText = sample.Text;
            else SelectWithShift();
            EXPECT_EQ(Press(0x23), sample.Meaning == TextMeaning::NoAmount ? 0 : 1);
            EXPECT_EQ(KeyText(system.Keys), typed);
            EXPECT_EQ(system.Beeps, sample.Meaning == TextMeaning::NoAmount ? 0 : 1);
            if (way != OnTheClipboard) EXPECT_TRUE(ClipboardIsKept()) << system.ClipboardText;
            else if (sample.Meaning == TextMeaning::Amount) EXPECT_FALSE(system.ClipboardHasText);  // used up
            else EXPECT_EQ(system.ClipboardText, sample.Text);
            EXPECT_FALSE(system.ClipboardOpen);
        }
    }
}

}  // namespace
