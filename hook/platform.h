// The hook's seam: everything the hook's decisions ask of the system. The
// Win32 glue fills it with real calls; tests fill it with recording fakes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/settings_block.h"

// Where a thread's caret stands: its window and its place there.
struct CaretSpot {
    uintptr_t Window;
    int32_t X;
    int32_t Y;
};

// Bits of HookPlatform::Modifiers.
inline constexpr uint8_t kShiftHeld = 1;
inline constexpr uint8_t kControlHeld = 2;
inline constexpr uint8_t kAltHeld = 4;
inline constexpr uint8_t kCapsLockOn = 8;
inline constexpr uint8_t kWindowsHeld = 16;
inline constexpr uint8_t kRightAltHeld = 32;  // with kAltHeld
// Some other key held, which may change what the layout types: Wine gives the
// AltGr of some layouts (German QWERTZ) a code of its own, no Alt.
inline constexpr uint8_t kOtherKeyHeld = 64;

// What HookPlatform::PeekAroundCaret could learn.
enum class TextPeek : uint8_t {
    NoEditControl,  // the focus window is no edit or rich edit control of this thread: nothing to read
    Read,           // the characters were read; 0 at an edge of the line
    ReadFailed,     // such a control, but the characters could not be read
};

// The selection of the focus window as an edit or rich edit control gives it.
inline constexpr std::size_t kSelectionTextSize = 64;  // more than any amount's characters
struct SelectionRead {
    uint32_t Start;  // the selection in characters of the control; Start == End: none, the caret
    uint32_t End;
    uint16_t Before;  // the characters next to it on its line; 0 at the line's edge
    uint16_t After;
    uint32_t Length;   // the selected characters on the first line; Text holds up to kSelectionTextSize of them
    uint8_t PastLine;  // the selection goes on past its first line
    uint16_t Text[kSelectionTextSize];
};

struct HookPlatform {
    void* Context;
    // Opens the block, copies the nine fields, releases the block. False,
    // with the snapshot untouched, when the block could not be obtained.
    bool (*TakeSettingsSnapshot)(void* context, SettingsSnapshot* snapshot);
    // wParam and lParam at the platform's full width: the next hook gets the
    // event exactly as it came.
    void (*CallNextHook)(void* context, int32_t code, uintptr_t wParam, intptr_t lParam);

    // Typing of a result.
    uintptr_t (*FocusWindow)(void* context);
    bool (*AskYesNo)(void* context, const char* text);  // true only for Yes
    void (*Repaint)(void* context, uintptr_t window);
    bool (*IsCapsLockOn)(void* context);
    void (*KeyEvent)(void* context, uint8_t virtualKey, bool release);  // with scan code kResultScanCode
    // Whether the keyboard layout of the calling thread types the euro sign
    // with Ctrl+Alt+E (most layouts with an AltGr key; US and UK do not).
    bool (*LayoutTypesEuroWithCtrlAltE)(void* context);
    // A synthesised key event that carries a character instead of a key
    // (KEYEVENTF_UNICODE), for what the layout cannot type. It joins the
    // input after the key events before it, as they do. KeyEvent,
    // CharacterEvent and ReplayKey only add their event to the keys being
    // composed: SendComposed sends them.
    void (*CharacterEvent)(void* context, uint16_t character, bool release);
    void (*Beep)(void* context);

    // Clipboard capture: ask the focus and active windows to copy their
    // selection, then open the clipboard and hand over its text: at most
    // *size bytes, not necessarily zero-ended. False when it holds no text;
    // the clipboard is then already closed.
    void (*CopySelection)(void* context);
    bool (*OpenClipboardText)(void* context, const char** text, std::size_t* size);
    // Empties the clipboard opened above, then closes it.
    void (*EmptyAndCloseClipboard)(void* context);
    // Closes the clipboard opened above and leaves its content as it is.
    void (*CloseClipboardText)(void* context);

    // Keys typed ahead of a result: a millisecond clock (it may wrap), and
    // a held key event typed again, with scan code 0 (a result's keys have
    // kResultScanCode), so that it can be told from the user's own keys.
    uint32_t (*Milliseconds)(void* context);
    void (*ReplayKey)(void* context, uint8_t virtualKey, bool extended, bool release);

    // Following the caret. The hooked thread's caret, false when it shows none.
    bool (*CaretPosition)(void* context, CaretSpot* spot);
    // What types a character in the keyboard layout in force, as
    // VkKeyScanExA gives it: the key in the low byte, the Shift (1), Ctrl (2)
    // and Alt (4) it needs in the high byte; -1 when no key types it.
    int16_t (*KeyScan)(void* context, char character);
    // The modifier keys held (either Ctrl, either Alt, either Windows key)
    // and the Caps Lock toggle, as kShiftHeld... bits; kOtherKeyHeld when
    // any other key than these and the pressed one is down.
    uint8_t (*Modifiers)(void* context, uint8_t pressedKey);
    // The characters just before and just after the insertion point of the
    // focus window, as FocusWindow gave it this event (the selection that a
    // typed key replaces).
    TextPeek (*PeekAroundCaret)(void* context, uintptr_t focus, uint16_t* before, uint16_t* after);

    // The selection read from the focus control itself, without the clipboard.
    TextPeek (*ReadSelection)(void* context, uintptr_t focus, SelectionRead* selection);
    // Selects [start, end) in the focus control read above.
    void (*SelectRange)(void* context, uint32_t start, uint32_t end);
    // Keeps what the clipboard holds, to be put back by RestoreClipboard.
    // False when it holds something that cannot be put back exactly.
    bool (*SaveClipboard)(void* context);
    // Whether anything was put on the clipboard since SaveClipboard.
    bool (*ClipboardChanged)(void* context);
    // Puts back what SaveClipboard kept; false when that failed.
    bool (*RestoreClipboard)(void* context);
    // Typing a result whatever the lock keys: whether the keypad types
    // digits (the Num Lock toggle), and the character the keypad's decimal
    // key types when it does.
    bool (*IsNumLockOn)(void* context);
    uint16_t (*KeypadDecimalCharacter)(void* context);

    // The key events composed since the last call, sent in one go: no other
    // input comes between them.
    void (*SendComposed)(void* context);
    // Whether the window has the keyboard: it is the focus window of this
    // thread, and this thread's window is in the foreground.
    bool (*HasKeyboard)(void* context, uintptr_t window);
    // The character a key types in the keyboard layout in force with the
    // Shift and Caps Lock of `modifiers` and no other modifier (with
    // kOtherKeyHeld: with the keys held now), asked without disturbing a dead
    // key pending; 0 when it types none, or a dead key.
    uint16_t (*KeyCharacter)(void* context, uint8_t virtualKey, uint8_t modifiers);
};

// The calls through the seam, so that call sites need not pass Context.
inline bool TakeSettingsSnapshot(const HookPlatform& platform, SettingsSnapshot* snapshot) {
    return platform.TakeSettingsSnapshot(platform.Context, snapshot);
}
inline void CallNextHook(const HookPlatform& platform, int32_t code, uintptr_t wParam, intptr_t lParam) {
    platform.CallNextHook(platform.Context, code, wParam, lParam);
}
inline uintptr_t FocusWindow(const HookPlatform& platform) { return platform.FocusWindow(platform.Context); }
inline bool AskYesNo(const HookPlatform& platform, const char* text) {
    return platform.AskYesNo(platform.Context, text);
}
inline void Repaint(const HookPlatform& platform, uintptr_t window) { platform.Repaint(platform.Context, window); }
inline bool IsCapsLockOn(const HookPlatform& platform) { return platform.IsCapsLockOn(platform.Context); }
inline void KeyEvent(const HookPlatform& platform, uint8_t virtualKey, bool release) {
    platform.KeyEvent(platform.Context, virtualKey, release);
}
inline bool LayoutTypesEuroWithCtrlAltE(const HookPlatform& platform) {
    return platform.LayoutTypesEuroWithCtrlAltE(platform.Context);
}
inline void CharacterEvent(const HookPlatform& platform, uint16_t character, bool release) {
    platform.CharacterEvent(platform.Context, character, release);
}
inline void Beep(const HookPlatform& platform) { platform.Beep(platform.Context); }
inline void CopySelection(const HookPlatform& platform) { platform.CopySelection(platform.Context); }
inline bool OpenClipboardText(const HookPlatform& platform, const char** text, std::size_t* size) {
    return platform.OpenClipboardText(platform.Context, text, size);
}
inline void EmptyAndCloseClipboard(const HookPlatform& platform) { platform.EmptyAndCloseClipboard(platform.Context); }
inline void CloseClipboardText(const HookPlatform& platform) { platform.CloseClipboardText(platform.Context); }
inline uint32_t Milliseconds(const HookPlatform& platform) { return platform.Milliseconds(platform.Context); }
inline void ReplayKey(const HookPlatform& platform, uint8_t virtualKey, bool extended, bool release) {
    platform.ReplayKey(platform.Context, virtualKey, extended, release);
}
inline bool CaretPosition(const HookPlatform& platform, CaretSpot* spot) {
    return platform.CaretPosition(platform.Context, spot);
}
inline int16_t KeyScan(const HookPlatform& platform, char character) {
    return platform.KeyScan(platform.Context, character);
}
inline uint8_t Modifiers(const HookPlatform& platform, uint8_t pressedKey) {
    return platform.Modifiers(platform.Context, pressedKey);
}
inline TextPeek PeekAroundCaret(const HookPlatform& platform, uintptr_t focus, uint16_t* before, uint16_t* after) {
    return platform.PeekAroundCaret(platform.Context, focus, before, after);
}
inline TextPeek ReadSelection(const HookPlatform& platform, uintptr_t focus, SelectionRead* selection) {
    return platform.ReadSelection(platform.Context, focus, selection);
}
inline void SelectRange(const HookPlatform& platform, uint32_t start, uint32_t end) {
    platform.SelectRange(platform.Context, start, end);
}
inline bool SaveClipboard(const HookPlatform& platform) { return platform.SaveClipboard(platform.Context); }
inline bool ClipboardChanged(const HookPlatform& platform) { return platform.ClipboardChanged(platform.Context); }
inline bool RestoreClipboard(const HookPlatform& platform) { return platform.RestoreClipboard(platform.Context); }
inline bool IsNumLockOn(const HookPlatform& platform) { return platform.IsNumLockOn(platform.Context); }
inline uint16_t KeypadDecimalCharacter(const HookPlatform& platform) {
    return platform.KeypadDecimalCharacter(platform.Context);
}
inline void SendComposed(const HookPlatform& platform) { platform.SendComposed(platform.Context); }
inline bool HasKeyboard(const HookPlatform& platform, uintptr_t window) {
    return platform.HasKeyboard(platform.Context, window);
}

inline uint16_t KeyCharacter(const HookPlatform& platform, uint8_t virtualKey, uint8_t modifiers) {
    return platform.KeyCharacter(platform.Context, virtualKey, modifiers);
}
