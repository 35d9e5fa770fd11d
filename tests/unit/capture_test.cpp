#include <gtest/gtest.h>

#include <string>

#include "hook/capture.h"
#include "hook/hook_state.h"

namespace {

// Keys as text: 0-9 main-row digits, #d the keypad digit d, "," "." "d" the
// comma, period and keypad decimal keys, "<" a backspace.
void Type(HookState& state, const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const char c = keys[i];
        if (c >= '0' && c <= '9') {
            ONDIGIT(state, static_cast<uint8_t>(c));
        } else if (c == '#') {
            ONDIGIT(state, static_cast<uint8_t>(0x60 + (keys[++i] - '0')));
        } else if (c == ',' || c == '.' || c == 'd') {
            ONDECIMAL(state);
        } else if (c == '<') {
            ONBACKSPACE(state);
        }
    }
}

// The 18 slots as text: "_" empty, a digit for a main-row code, a letter
// a-j for a keypad code.
std::string Slots(const HookState& state) {
    std::string text;
    for (int i = 0; i < kSlotCount; ++i) {
        const uint8_t slot = state.Amount.Slots[i];
        if (slot == kEmptySlot) text += '_';
        else if (slot >= 0x30 && slot <= 0x39) text += static_cast<char>(slot);
        else if (slot >= 0x60 && slot <= 0x69) text += static_cast<char>('a' + slot - 0x60);
        else text += '?';
    }
    return text;
}

struct CaptureCase {
    const char* Keys;
    const char* Slots;  // 16 integer slots, then the 2 decimal slots
    int WritePosition;
    int SavedPosition;  // -1: none
    int KeyCount;
};

const CaptureCase kCaptureCases[] = {
    {"", "________________00", 0, -1, 0},
    {"1234", "1234____________00", 4, -1, 4},
    {"12,5", "12______________50", 17, 2, 4},
    {"12.5", "12______________50", 17, 2, 4},
    {"12d5", "12______________50", 17, 2, 4},
    // A third digit after the decimal key finds no slot and is not counted.
    {"12,345", "12______________34", 18, 2, 5},
    // Sixteen digits run on into the decimal slots; the nineteenth is ignored.
    {"1234567890123456789", "123456789012345678", 18, -1, 18},
    // Backspaces over cents, over the decimal key, over digits.
    {"12,5<", "12______________00", 16, 2, 3},
    {"12,5<<", "12______________00", 2, -1, 2},
    {"12,5<<3", "123_____________00", 3, -1, 3},
    {"12,5<<<<", "________________00", 0, -1, 0},
    // The 16th integer digit erased, not taken for a decimal key.
    {"1234567890123456<", "123456789012345_00", 15, -1, 15},
    // The 18th digit erased back to 0; then the 17th.
    {"123456789012345678<", "123456789012345670", 17, -1, 17},
    {"123456789012345678<<", "123456789012345600", 16, -1, 16},
    // A decimal key before any digit: cents without an integer part.
    {",5", "________________50", 17, 0, 2},
    {",5<", "________________00", 0, -1, 0},
    // A second decimal key starts the cents again.
    {"1,2,3", "1_______________30", 17, 17, 5},
    // Decimal key at the 16 full integer slots, then undone.
    {"1234567890123456,<", "123456789012345600", 16, -1, 16},
    // Mixed main-row and keypad digits.
    {"1#2,#5", "1c______________f0", 17, 2, 4},
    // Backspace with nothing captured resets and changes nothing else.
    {"<", "________________00", 0, -1, 0},
};

TEST(Capture, KeySequencesLeaveTheBufferAsTheRulesSay) {
    for (const CaptureCase& c : kCaptureCases) {
        SCOPED_TRACE(c.Keys);
        HookState state = InitialHookState();
        Type(state, c.Keys);
        EXPECT_EQ(Slots(state), c.Slots);
        EXPECT_EQ(state.Amount.WritePosition, c.WritePosition);
        EXPECT_EQ(state.Amount.SavedPosition, c.SavedPosition < 0 ? kNoPosition : c.SavedPosition);
        EXPECT_EQ(state.Amount.KeyCount, c.KeyCount);
    }
}

TEST(Capture, KeypadCodesAreStoredAsTheyCame) {
    HookState state = InitialHookState();
    Type(state, "1#2");
    EXPECT_EQ(state.Amount.Slots[0], 0x31);
    EXPECT_EQ(state.Amount.Slots[1], 0x62);
}

TEST(Capture, KeyCountNeverGoesBelowZeroAfterTwoErasedDecimalKeys) {
    // 1, two decimal keys, both erased: the count runs out while the digit
    // is still in slot 0; further backspaces must not wrap it to 255.
    HookState state = InitialHookState();
    Type(state, "1,,<<");
    EXPECT_EQ(state.Amount.KeyCount, 1);
    EXPECT_EQ(state.Amount.WritePosition, 15);
    EXPECT_EQ(state.Amount.Slots[0], 0x31);
    for (int i = 0; i < 20; ++i) {
        Type(state, "<");
        ASSERT_LE(state.Amount.KeyCount, 1);
    }
    EXPECT_EQ(state.Amount.KeyCount, 0);
    EXPECT_EQ(Slots(state), "________________00");
}

TEST(Capture, KeyCountCountsRepeatedDecimalKeysModulo256) {
    HookState state = InitialHookState();
    for (int i = 0; i < 300; ++i) Type(state, ",");
    EXPECT_EQ(state.Amount.KeyCount, 300 % 256);
    EXPECT_EQ(state.Amount.WritePosition, 16);
}

TEST(Capture, ResetEmptiesTheBufferTheAccumulatorAndTheConfirmField) {
    HookState state = InitialHookState();
    Type(state, "12,34");
    state.AmountAccumulator = 1234;
    state.ConfirmText[kResultFieldOffset] = '9';
    RESETCAPTURE(state);
    EXPECT_EQ(Slots(state), "________________00");
    EXPECT_EQ(state.Amount.WritePosition, 0);
    EXPECT_EQ(state.Amount.SavedPosition, kNoPosition);
    EXPECT_EQ(state.Amount.KeyCount, 0);
    EXPECT_EQ(state.AmountAccumulator, 0u);
    EXPECT_STREQ(state.ConfirmText, kConfirmTextAtRest);
}

TEST(Capture, DigitAndDecimalKeyRecognition) {
    for (uint32_t vk = 0; vk < 256; ++vk) {
        const bool digit = (vk >= 0x30 && vk <= 0x39) || (vk >= 0x60 && vk <= 0x69);
        EXPECT_EQ(ISDIGITKEY(vk), digit) << vk;
        EXPECT_EQ(ISDECIMALKEY(vk), vk == 0xBC || vk == 0xBE || vk == 0x6E) << vk;
    }
    EXPECT_FALSE(ISDIGITKEY(0x130));
}

}  // namespace
