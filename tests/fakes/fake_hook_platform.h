// A recording stand-in for the hook's platform: a block that can be present
// or absent, a keyboard that records what the hook types, a yes/no answer,
// a Caps Lock toggle and a clipboard.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "hook/platform.h"
#include "shared/settings_block.h"
#include "shared/virtual_keys.h"

// A character event (CharacterEvent) records as VK_PACKET with its character.
struct KeyEventRecord {
    uint8_t VirtualKey;
    bool Release;
    uint16_t Character = 0;
    bool operator==(const KeyEventRecord& other) const {
        return VirtualKey == other.VirtualKey && Release == other.Release && Character == other.Character;
    }
};

// Every key event the hook synthesised, typed or typed again, in order.
struct InjectedKey {
    uint8_t VirtualKey;
    bool Release;
    bool Replayed;  // typed again through ReplayKey
    bool Extended;
    uint16_t Character = 0;  // what a character event carries
};

struct NextHookCall {
    int32_t Code;
    uintptr_t WParam;
    intptr_t LParam;
};

// The keyboard layouts the fake knows: digits on the main row without Shift
// (US); with Shift or Caps Lock, "." on Shift with the semicolon key (French
// AZERTY, as Windows has it); with AltGr, letters without (Lithuanian);
// without Shift, braces with the AltGr that Wine gives as a key of its own
// (German QWERTZ, kOtherKeyHeld).
enum class FakeLayout { Us, French, Lithuanian, German };

// VkKeyScanExA of a character in the layout, -1 for one it cannot type.
int16_t FakeKeyScan(FakeLayout layout, char character);
// What a main-row digit key, the comma, the period or the 0xC0 key types in the layout
// with Shift and Caps Lock as given and no other modifier, or with the key
// held that shifts it to its third level. Accented letters stand in as plain
// ones; 0 for any other key.
char FakeKeyCharacter(FakeLayout layout, uint8_t virtualKey, bool shift, bool caps, bool levelThree = false);

struct FakeHookSystem {
    bool BlockPresent = true;
    uint8_t Block[kBlockSize] = {};

    std::vector<std::string> Calls;  // the platform calls in order, by name
    std::vector<NextHookCall> NextHookCalls;
    // Runs inside CallNextHook when set: the next hook of the chain, which
    // may enter the key handler again, as a second registration of the same
    // procedure does.
    std::function<void(int32_t code, uintptr_t wParam, intptr_t lParam)> NextHook;
    // What KeyEvent, CharacterEvent and ReplayKey composed, not yet sent.
    struct ComposedEvent {
        KeyEventRecord Key;
        InjectedKey Sent;
    };
    std::vector<ComposedEvent> Composed;
    // What SendComposed sent: the typed keys, and all of them with the
    // replayed ones and the mark before a question, which types nothing.
    std::vector<KeyEventRecord> Keys;
    std::vector<InjectedKey> Injected;
    uint32_t Clock = 0;  // what Milliseconds gives

    uintptr_t Focus = 0x1234;
    bool Foreground = true;  // the hooked thread's window is the foreground one
    bool AnswerYes = true;
    // Runs while the question is open: the keys that answer it, and whatever
    // the controller publishes meanwhile.
    std::function<void()> WhileAsking;
    std::vector<std::string> Questions;
    std::vector<uintptr_t> Repainted;
    bool CapsLock = false;
    bool LayoutHasCtrlAltEuro = true;  // as a layout with AltGr+E does
    int Beeps = 0;

    bool ClipboardHasText = false;
    std::string ClipboardText;  // handed over with its size; add "\0" to include a zero byte
    bool ClipboardOpen = false;
    // Something besides text (a picture, a rich text) that SaveClipboard
    // cannot keep; a restore that fails.
    bool ClipboardRestorable = true;
    bool RestoreFails = false;
    // What the focus window copies when asked to, "" when nothing is selected.
    std::string WindowSelection;
    uint32_t ClipboardSequence = 0;  // goes up whenever the clipboard is written
    bool SavedHasText = false;
    std::string SavedText;
    uint32_t SavedSequence = 0;

    // The hooked thread's keyboard and caret, and the control before the caret.
    FakeLayout Layout = FakeLayout::Us;
    uint8_t ModifiersHeld = 0;  // kShiftHeld, kControlHeld, kAltHeld...; Caps Lock comes from CapsLock
    bool HasCaret = true;
    CaretSpot Caret{0x1234, 0, 0};
    TextPeek Peek = TextPeek::NoEditControl;
    uint16_t CharacterBefore = 0;  // what a Read peek finds
    uint16_t CharacterAfter = 0;
    // The readable control's text (lines end in "\r\n") and its selection,
    // for ReadSelection when Peek is Read; SelectRange moves the selection.
    std::string ControlText;
    uint32_t SelectionStart = 0;
    uint32_t SelectionEnd = 0;
    bool NumLock = true;
    uint16_t KeypadDecimal = '.';  // what the keypad's decimal key types

    // Publishes a complete, valid set of settings into the fake block.
    void Publish(const SettingsSnapshot& settings);
};

HookPlatform MakeFakeHookPlatform(FakeHookSystem& system);

// The mark sent before a question coming back through the hook, as the
// box's own message loop takes it before any key pressed on the box.
inline constexpr intptr_t kQueueMarkLParam = static_cast<intptr_t>(0xC0000001u);

// The key presses of a typed sequence, one down and one up each.
std::vector<KeyEventRecord> Taps(const std::vector<uint8_t>& virtualKeys);
