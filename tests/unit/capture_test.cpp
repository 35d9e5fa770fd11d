#include <gtest/gtest.h>

#include <string>

#include "hook/capture.h"
#include "hook/caret.h"
#include "hook/key_classes.h"
#include "hook/key_meaning.h"
#include "hook/hook_state.h"
#include "tests/fakes/amount_keys.h"
#include "tests/fakes/fake_hook_platform.h"

namespace {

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
    bool Lost = false;  // nothing captured until the next boundary
};

const CaptureCase kCaptureCases[] = {
    {"", "________________00", 0, -1, 0},
    {"1234", "1234____________00", 4, -1, 4},
    {"12,5", "12______________50", 17, 2, 4},
    {"12.5", "12______________50", 17, 2, 4},
    {"12d5", "12______________50", 17, 2, 4},
    // A third digit after the decimal key finds no slot: the amount on
    // screen is no longer the one captured.
    {"12,345", "________________00", 0, -1, 0, true},
    // Likewise a 17th integer digit; it never runs on into the cents.
    {"12345678901234567", "________________00", 0, -1, 0, true},
    {"1234567890123456789", "________________00", 0, -1, 0, true},
    {"1234567890123456,78", "123456789012345678", 18, 16, 19},
    // Lost stays lost: backspaces and digits cannot bring the amount back.
    {"1,111<", "________________00", 0, -1, 0, true},
    {"12,345<<<<<<9", "________________00", 0, -1, 0, true},
    // Backspaces over cents, over the decimal key, over digits.
    {"12,5<", "12______________00", 16, 2, 3},
    {"12,5<<", "12______________00", 2, -1, 2},
    {"12,5<<3", "123_____________00", 3, -1, 3},
    {"12,5<<<<", "________________00", 0, -1, 0},
    // The 16th integer digit erased, not taken for a decimal key.
    {"1234567890123456<", "123456789012345_00", 15, -1, 15},
    // The second cents digit erased back to 0; then the first.
    {"1234567890123456,78<", "123456789012345670", 17, 16, 18},
    {"1234567890123456,78<<", "123456789012345600", 16, 16, 17},
    // A decimal key before any digit: cents without an integer part.
    {",5", "________________50", 17, 0, 2},
    // Erasing the 5 leaves the decimal key on screen and in the capture.
    {",5<", "________________00", 16, 0, 1},
    {",5<<", "________________00", 0, -1, 0},
    // A second decimal key in one amount makes no amount.
    {"1,2,3", "________________00", 0, -1, 0, true},
    {"1,,<<23", "________________00", 0, -1, 0, true},
    // Decimal key at the 16 full integer slots, then undone.
    {"1234567890123456,<", "123456789012345600", 16, -1, 16},
    // Mixed main-row and keypad digits.
    {"1#2,#5", "1c______________f0", 17, 2, 4},
    // A backspace with nothing captured erases a character the capture
    // never held, perhaps a digit of an earlier number.
    {"<", "________________00", 0, -1, 0, true},
    {"12<<<3", "________________00", 0, -1, 0, true},
    {"12<<3", "3_______________00", 1, -1, 1},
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
        EXPECT_EQ(state.Amount.Lost, c.Lost ? 1 : 0);
    }
}

TEST(Capture, KeypadCodesAreStoredAsTheyCame) {
    HookState state = InitialHookState();
    Type(state, "1#2");
    EXPECT_EQ(state.Amount.Slots[0], 0x31);
    EXPECT_EQ(state.Amount.Slots[1], 0x62);
}

TEST(Capture, KeyCountNeverGoesBelowZeroAfterTwoErasedDecimalKeys) {
    // 1 and two decimal keys make no amount; the backspaces that erase them
    // and the digit must not bring back a count or a digit.
    HookState state = InitialHookState();
    Type(state, "1,,<<");
    EXPECT_EQ(state.Amount.KeyCount, 0);
    EXPECT_EQ(state.Amount.Lost, 1);
    for (int i = 0; i < 20; ++i) {
        Type(state, "<");
        ASSERT_EQ(state.Amount.KeyCount, 0);
    }
    EXPECT_EQ(Slots(state), "________________00");
}

TEST(Capture, RepeatedDecimalKeysNeverWrapTheCount) {
    // 1 and 256 decimal keys once left a count of 1 for 257 characters.
    HookState state = InitialHookState();
    Type(state, "1");
    for (int i = 0; i < 300; ++i) {
        Type(state, ",");
        ASSERT_LE(state.Amount.KeyCount, 2);
    }
    EXPECT_EQ(state.Amount.KeyCount, 0);
    EXPECT_EQ(state.Amount.Lost, 1);
    EXPECT_EQ(state.Amount.Slots[0], kEmptySlot);
}

TEST(Capture, TheCountGuardLosesTheCaptureRatherThanWrap) {
    // Unreachable through keys since at most 19 are counted; the guard stays.
    HookState state = InitialHookState();
    Type(state, "1");
    state.Amount.KeyCount = 255;
    Type(state, "2");
    EXPECT_EQ(state.Amount.Lost, 1);
    EXPECT_EQ(state.Amount.KeyCount, 0);
    RESETCAPTURE(state);
    Type(state, "1");
    state.Amount.KeyCount = 255;
    Type(state, ",");
    EXPECT_EQ(state.Amount.Lost, 1);
}

TEST(Capture, ResetEmptiesTheBufferTheAccumulatorAndTheConfirmField) {
    HookState state = InitialHookState();
    Type(state, "12,34");
    state.Amount.Lost = 1;
    state.AmountAccumulator = 1234;
    state.ConfirmText[kResultFieldOffset] = '9';
    RESETCAPTURE(state);
    EXPECT_EQ(Slots(state), "________________00");
    EXPECT_EQ(state.Amount.WritePosition, 0);
    EXPECT_EQ(state.Amount.SavedPosition, kNoPosition);
    EXPECT_EQ(state.Amount.KeyCount, 0);
    EXPECT_EQ(state.Amount.Lost, 0);
    EXPECT_EQ(state.AmountAccumulator, 0u);
    EXPECT_STREQ(state.ConfirmText, kConfirmTextAtRest);
}

TEST(Capture, DigitAndDecimalKeyRecognition) {
    for (uint32_t vk = 0; vk < 256; ++vk) {
        const bool digit = (vk >= 0x30 && vk <= 0x39) || (vk >= 0x60 && vk <= 0x69);
        EXPECT_EQ(ISDIGITKEY(vk), digit) << vk;
        EXPECT_EQ(IsDecimalKey(vk), vk == 0xBC || vk == 0xBE || vk == 0x6E) << vk;
    }
    EXPECT_FALSE(ISDIGITKEY(0x130));
}

// What a digit or decimal key types in the layout and with the modifiers
// held: a main-row key is a digit only where it types that digit.
TEST(Capture, KeyMeaningFollowsTheLayoutAndTheModifiers) {
    struct MeaningCase {
        const char* What;
        FakeLayout Layout;
        uint32_t Key;
        uint8_t Modifiers;
        KeyMeaning Meaning;
        uint8_t Digit;
    };
    const uint8_t shift = kShiftHeld, caps = kCapsLockOn, ctrl = kControlHeld, alt = kAltHeld;
    const uint8_t altGr = ctrl | alt, rightAlt = alt | kRightAltHeld;
    const FakeLayout us = FakeLayout::Us, french = FakeLayout::French, lithuanian = FakeLayout::Lithuanian,
                     german = FakeLayout::German;
    const MeaningCase cases[] = {
        {"US 4", us, '4', 0, KeyMeaning::Digit, 4},
        {"US Shift+4 is a dollar sign", us, '4', shift, KeyMeaning::Other, 0},
        {"US Caps Lock leaves the digits alone", us, '4', caps, KeyMeaning::Digit, 4},
        {"US comma", us, 0xBC, 0, KeyMeaning::Decimal, 0},
        {"US Shift+comma is <", us, 0xBC, shift, KeyMeaning::Other, 0},
        {"US period", us, 0xBE, 0, KeyMeaning::Decimal, 0},
        {"French 4 needs Shift", french, '4', shift, KeyMeaning::Digit, 4},
        {"French 4 alone is an apostrophe", french, '4', 0, KeyMeaning::Other, 0},
        {"French Caps Lock types the digits", french, '4', caps, KeyMeaning::Digit, 4},
        {"French Caps Lock with Shift types the apostrophe", french, '4', shift | caps, KeyMeaning::Other, 0},
        {"French comma", french, 0xBC, 0, KeyMeaning::Decimal, 0},
        {"French semicolon key alone", french, 0xBE, 0, KeyMeaning::Other, 0},
        {"French Shift+semicolon key is a period", french, 0xBE, shift, KeyMeaning::Decimal, 0},
        {"Lithuanian top row alone types letters", lithuanian, '1', 0, KeyMeaning::Other, 0},
        {"Lithuanian digits on AltGr", lithuanian, '1', altGr, KeyMeaning::Digit, 1},
        {"Lithuanian AltGr as the right Alt alone", lithuanian, '9', rightAlt, KeyMeaning::Digit, 9},
        {"Lithuanian AltGr with Shift is no digit", lithuanian, '1', altGr | shift, KeyMeaning::Unknown, 0},
        {"Lithuanian left Alt is no AltGr", lithuanian, '1', alt, KeyMeaning::Unknown, 0},
        {"German 0", german, '0', 0, KeyMeaning::Digit, 0},
        {"German Shift+0 is an equals sign", german, '0', shift, KeyMeaning::Other, 0},
        {"German AltGr as Wine gives it, another key held: 0 types a brace", german, '0', kOtherKeyHeld,
         KeyMeaning::Other, 0},
        {"German AltGr as Wine gives it with 1, which types nothing", german, '1', kOtherKeyHeld, KeyMeaning::Unknown,
         0},
        {"US AltGr with a digit types no digit", us, '8', altGr, KeyMeaning::Unknown, 0},
        {"US right Alt alone with a digit likewise", us, '8', rightAlt, KeyMeaning::Unknown, 0},
        {"keypad digits always", french, 0x67, shift | caps, KeyMeaning::Digit, 7},
        {"keypad decimal always", us, 0x6E, shift, KeyMeaning::Decimal, 0},
        {"Ctrl with a digit", us, '4', ctrl, KeyMeaning::Unknown, 0},
        {"a Windows key with a digit", us, '4', kWindowsHeld, KeyMeaning::Unknown, 0},
        {"Alt with a keypad digit", us, 0x61, alt, KeyMeaning::Unknown, 0},
        {"AltGr with a keypad digit", lithuanian, 0x61, rightAlt, KeyMeaning::Unknown, 0},
    };
    for (const MeaningCase& c : cases) {
        SCOPED_TRACE(c.What);
        FakeHookSystem system;
        system.Layout = c.Layout;
        const HookPlatform platform = MakeFakeHookPlatform(system);
        const TypedKey typed = MeaningOfKey(platform, c.Key, c.Modifiers);
        EXPECT_EQ(typed.Meaning, c.Meaning);
        if (c.Meaning == KeyMeaning::Digit) {
            EXPECT_EQ(typed.Digit, c.Digit);
        }
    }
}

// The caret between keys: a press that left it where the latest key put it
// keeps the amount; a moved caret, no caret, or another focus window is a
// boundary.
TEST(Capture, AMousePressKeepsTheAmountOnlyWithTheCaretWhereItWas) {
    struct CaretCase {
        const char* What;
        bool Press;
        bool HasCaret;
        int32_t CaretX;
        uintptr_t Focus;
        int KeyCount;
    };
    const CaretCase cases[] = {
        {"no press", false, true, 9, 0x1234, 2},
        {"a press, the caret where it was", true, true, 2, 0x1234, 2},
        {"a press, the caret moved", true, true, 9, 0x1234, 0},
        {"a press, no caret to compare", true, false, 2, 0x1234, 0},
        {"another focus window", false, true, 2, 0x5678, 0},
    };
    for (const CaretCase& c : cases) {
        SCOPED_TRACE(c.What);
        FakeHookSystem system;
        const HookPlatform platform = MakeFakeHookPlatform(system);
        HookState state = InitialHookState();
        FollowCaret(state, platform, system.Focus);
        OnDigit(state, '1');
        OnDigit(state, '2');
        system.Caret = {0x1234, 2, 0};
        NoteCaret(state, platform);
        if (c.Press) OnMouseMessage(state, 0x201);
        system.HasCaret = c.HasCaret;
        system.Caret = {0x1234, c.CaretX, 0};
        system.Focus = c.Focus;
        FollowCaret(state, platform, system.Focus);
        EXPECT_EQ(state.Amount.KeyCount, c.KeyCount);
        EXPECT_EQ(state.Amount.Lost, 0);
        EXPECT_EQ(state.MousePressed, 0);
    }
}

TEST(Capture, OnlyButtonPressesMarkTheMouse) {
    for (uint32_t message = 0x200; message <= 0x20E; ++message) {
        HookState state = InitialHookState();
        OnMouseMessage(state, message);
        const bool press = message == 0x201 || message == 0x203 || message == 0x204 || message == 0x206 ||
                           message == 0x207 || message == 0x209 || message == 0x20B || message == 0x20D;
        EXPECT_EQ(state.MousePressed, press ? 1 : 0) << std::hex << message;
    }
}

}  // namespace
