#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hook/capture.h"
#include "hook/clipboard.h"
#include "hook/frame.h"
#include "tests/fakes/fake_hook_platform.h"
#include "tests/fakes/key_text.h"

namespace {

// The slots after a parse, as text: "_" empty, the digit otherwise.
std::string ParsedSlots(const std::string& text) {
    HookState state = InitialHookState();
    PARSECLIPBOARDTEXT(state, text.data(), text.size());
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
};

const ParseCase kParseCases[] = {
    {"whole number", "1234", "1234____________00"},
    {"grouped with a comma", "1 234,56", "1234____________56"},
    {"one decimal", "12.5", "12______________50"},
    {"more than two decimals are cut", "12.345", "12______________34"},
    {"separators twice, thousands first", "1.234,56", "1_______________23"},
    {"separators twice, the other way", "1,234.56", "1_______________23"},
    {"a second separator overwrites the cents", "1.23.4", "1_______________43"},
    {"a second separator before the second decimal", "1.2.3", "1_______________30"},
    {"currency code", "99 EUR", "99______________00"},
    {"minus sign", "-12", "12______________00"},
    {"only the first line", "12\r\n34", "12______________00"},
    {"a zero byte ends it", std::string("12\0" "34", 5), "12______________00"},
    {"no digit", "no digits here", "________________00"},
    {"bytes above 0x7F are skipped", "\xA3" "1\xE9" "2\x80\xFF", "12______________00"},
    {"tabs and line feeds are skipped", "\t1\n2", "12______________00"},
    {"nineteen digits", "1234567890123456789", "123456789012345678"},
    {"twenty digits", "12345678901234567890", "123456789012345678"},
    {"empty", "", "________________00"},
};

TEST(ClipboardParse, ReadsTheFirstLineIntoTheSlots) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(ParsedSlots(c.Text), c.Slots);
    }
}

TEST(ClipboardParse, ReadsNoFurtherThanTheSizeItIsGiven) {
    const char text[] = {'1', '2', '3', '4'};  // no zero byte
    HookState state = InitialHookState();
    PARSECLIPBOARDTEXT(state, text, 2);
    EXPECT_EQ(state.Amount.Slots[0], '1');
    EXPECT_EQ(state.Amount.Slots[1], '2');
    EXPECT_EQ(state.Amount.Slots[2], kEmptySlot);
}

TEST(ClipboardParse, LeavesThePositionsAndTheKeyCountAlone) {
    HookState state = InitialHookState();
    ONDECIMAL(state);
    ONDIGIT(state, '5');
    PARSECLIPBOARDTEXT(state, "100", 3);
    EXPECT_EQ(state.Amount.WritePosition, 17);
    EXPECT_EQ(state.Amount.SavedPosition, 0);
    EXPECT_EQ(state.Amount.KeyCount, 2);
}

struct ClipboardCaptureTest : ::testing::Test {
    FakeHookSystem system;
    HookPlatform platform = MakeFakeHookPlatform(system);
    HookState state = InitialHookState();

    void SetUp() override { system.Publish(kDefaultSnapshot); }
    int32_t Press(uint32_t vk) { return HANDLEKEYEVENT(state, platform, 0, vk, 1); }
    std::vector<std::string> ClipboardCalls() const {
        std::vector<std::string> calls;
        for (const std::string& call : system.Calls)
            if (call == "CopySelection" || call == "OpenClipboardText" || call == "EmptyAndCloseClipboard") calls.push_back(call);
        return calls;
    }
};

TEST_F(ClipboardCaptureTest, ASelectedNumberIsConvertedTypedAtTheCaretAndTheClipboardEmptied) {
    system.ClipboardHasText = true;
    system.ClipboardText = std::string("100\0", 4);
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_EQ(KeyText(system.Keys), "15,24^");  // no backspace: nothing was typed
    EXPECT_FALSE(system.ClipboardHasText);
    EXPECT_EQ(ClipboardCalls(), (std::vector<std::string>{"CopySelection", "OpenClipboardText", "EmptyAndCloseClipboard"}));
    EXPECT_EQ(state.Amount.Slots[0], kEmptySlot);
}

TEST_F(ClipboardCaptureTest, NoTextLetsTheEuroKeyThroughAndResets) {
    system.ClipboardHasText = false;
    EXPECT_EQ(Press(0x23), 0);
    EXPECT_TRUE(system.Keys.empty());
    EXPECT_EQ(system.Beeps, 0);
    EXPECT_EQ(ClipboardCalls(), (std::vector<std::string>{"CopySelection", "OpenClipboardText"}));
}

TEST_F(ClipboardCaptureTest, ATextWithoutDigitsConvertsZero) {
    system.ClipboardHasText = true;
    system.ClipboardText = "EUR";
    EXPECT_EQ(Press(0x23), 1);
    EXPECT_EQ(KeyText(system.Keys), "0,00^");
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
}

}  // namespace
