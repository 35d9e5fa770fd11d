#include "hook/frame.h"

#include "hook/capture.h"
#include "hook/clipboard.h"
#include "hook/typeahead.h"
#include "hook/typing.h"

namespace {

constexpr uintptr_t kKeyReleaseBit = 0x80000000u;
// Virtual-key codes fit in a byte; a wider wParam is no key at all, and this
// value matches none of the keys the frame looks for.
constexpr uint32_t kNotAKey = 0xFFFFFFFFu;

// Keys the typing of a result synthesises. The block can be written by any
// program; a euro key among these would make a typed result start another
// conversion when its keys come back, over and over.
bool IsTypedByResult(uint32_t virtualKey) {
    return virtualKey == kVkSpace || virtualKey == kVkControl || virtualKey == kVkMenu || virtualKey == kVkE;
}

bool IsRelease(intptr_t lParam) { return (static_cast<uintptr_t>(lParam) & kKeyReleaseBit) != 0; }

bool IsPassedOver(int32_t code, uint32_t virtualKey, intptr_t lParam) {
    if (code == kHcNoRemove) return true;
    if (virtualKey == kVkShift) return true;
    if (virtualKey == kVkCapital) return true;
    return IsRelease(lParam);
}

// With nothing captured, a key that cannot start an amount only resets or
// loses the capture, whatever window has the focus: the focus is asked for
// (a platform call on every key) only if the capture is in use afterwards.
bool FocusMayMatter(const HookState& state, uint32_t virtualKey, bool euroKey) {
    return CaptureInUse(state) || virtualKey == kVkBack || ISDIGITKEY(virtualKey) || IsDecimalKey(virtualKey) ||
           euroKey;
}

// The French default euro key, 0xDE, is the key that types "²" on Windows'
// French layouts; Wine gives that key another code (0xC0). Where the layout
// in force types "²" with another key and no modifier, that key is the euro
// key too. Only punctuation keys are asked.
bool IsEuroKey(const HookState& state, const HookPlatform& platform, uint32_t virtualKey) {
    if (virtualKey == state.Settings.EuroKey) return true;
    const bool punctuation =
        (virtualKey >= 0xBA && virtualKey <= 0xC0) || (virtualKey >= 0xDB && virtualKey <= 0xDF) || virtualKey == 0xE2;
    return state.Settings.EuroKey == 0xDE && punctuation && !IsDecimalKey(virtualKey) &&
           KeyCharacter(platform, static_cast<uint8_t>(virtualKey), 0) == 0xB2;
}

bool IsModifierKey(uint32_t virtualKey) {
    return virtualKey == kVkControl || virtualKey == kVkMenu || (virtualKey >= 0xA2 && virtualKey <= 0xA5) ||
           virtualKey == 0x5B || virtualKey == 0x5C;
}

// Keys the hook and other programs synthesise carry scan code 0.
bool FromKeyboard(intptr_t lParam) { return ((static_cast<uintptr_t>(lParam) >> 16) & 0xFF) != 0; }

int32_t ActOnKey(HookState& state, const HookPlatform& platform, uint32_t virtualKey, intptr_t lParam, bool euroKey) {
    // A Ctrl, Alt (AltGr among them) or Windows key pressed on the keyboard
    // changes what the next key means, and that key is read with it; let go
    // alone it may have opened a menu (see HandleKeyEvent). The final Ctrl
    // of a typed result, synthesised, loses the capture below.
    const bool modifierPress = IsModifierKey(virtualKey) && FromKeyboard(lParam);
    state.ModifierAlone = modifierPress ? 1 : 0;
    if (modifierPress) return 0;
    const uint8_t modifiers = Modifiers(platform);
    const bool chord = (modifiers & (kControlHeld | kAltHeld)) != 0;
    const bool pressed = NoteSelectionKey(state, platform, virtualKey, modifiers);
    if (virtualKey == kVkBack) {
        // Ctrl+Backspace erases a word, Alt+Backspace undoes.
        if (chord) LoseCapture(state);
        else OnBackspace(state);
        return 0;
    }
    if (ISDIGITKEY(virtualKey) || IsDecimalKey(virtualKey)) {
        OnNumberKey(state, platform, virtualKey, modifiers);
        return 0;
    }
    // With Shift, Ctrl, Alt or a Windows key the euro key is that chord
    // (Shift+End selects): it reaches the application untouched.
    const bool plain = (modifiers & (kShiftHeld | kControlHeld | kAltHeld | kWindowsHeld)) == 0;
    if (euroKey && plain && !IsTypedByResult(virtualKey)) {
        // An amount with no integer digit counts as nothing captured. Let
        // through, the key then acts as itself, as below.
        const int32_t result = state.Amount.Slots[0] != kEmptySlot ? ConvertTypedOrSelection(state, platform, pressed)
                                                                   : ClipboardCapture(state, platform);
        if (result != 0) return result;
    }
    // Keys that leave the characters before the caret as they are, and keys
    // pressed with Ctrl or Alt: a number there may go on, so nothing is
    // captured until a boundary. The final Ctrl of a typed result is one.
    // A key that moves the caret (or recalls a console's line) tells nothing
    // of the characters around it; where the control can be read they decide
    // at the next digit.
    if (chord || IsSilentKey(virtualKey) || IsCaretMoveKey(virtualKey)) LoseCapture(state);
    else RESETCAPTURE(state);
    return 0;
}

int32_t Dispatch(HookState& state, const HookPlatform& platform, uint32_t virtualKey, intptr_t lParam) {
    const bool euroKey = IsEuroKey(state, platform, virtualKey);
    if (FocusMayMatter(state, virtualKey, euroKey)) {
        FollowCaret(state, platform);
        return ActOnKey(state, platform, virtualKey, lParam, euroKey);
    }
    state.MousePressed = 0;
    state.CaretKnown = 0;
    ActOnKey(state, platform, virtualKey, lParam, euroKey);
    if (CaptureInUse(state)) state.CaptureFocus = FocusWindow(platform);
    return 0;
}

}  // namespace

int32_t HandleKeyEvent(HookState& state, const HookPlatform& platform, int32_t code, uintptr_t wParam,
                       intptr_t lParam) {
    if (state.InInstallingProcess) {
        CallNextHook(platform, code, wParam, lParam);
        return 0;
    }
    // No block means no controller: a killed one leaves its hook behind, so
    // the converter is off rather than running on the last settings seen.
    const bool settingsRead = ReadSettings(platform, &state.Settings);
    // The flag is taken before the next hook runs: that call can enter this
    // procedure again (the same hook registered twice, or a modal loop), and
    // the nested event must only pass on.
    const uint32_t virtualKey = wParam <= 0xFF ? static_cast<uint32_t>(wParam) : kNotAKey;
    // A look at the queue without removing comes again to be removed: only
    // that second time does it count as the key arriving.
    const bool arriving = code != kHcNoRemove;
    if (state.BusyFlag) {
        CallNextHook(platform, code, wParam, lParam);
        // Keys typed before the question appeared wait for after it.
        return arriving && HoldAheadOfQuestion(state, platform, virtualKey, lParam) ? 1 : 0;
    }
    state.BusyFlag = 1;
    CallNextHook(platform, code, wParam, lParam);
    int32_t result = 0;
    if (arriving && !TypeAheadIdle(state.TypeAhead) && HoldTypedAhead(state, platform, virtualKey, lParam)) {
        result = 1;
    } else if (settingsRead) {
        if (!IsPassedOver(code, virtualKey, lParam)) {
            result = Dispatch(state, platform, virtualKey, lParam);
        } else if (arriving && IsRelease(lParam)) {
            // A modifier let go with no key in between: Alt or a Windows key
            // alone opens a menu, and the keys after it may never reach the text.
            if (IsModifierKey(virtualKey)) {
                if (state.ModifierAlone) LoseCapture(state);
                state.ModifierAlone = 0;
            }
            NoteCaret(state, platform);
        }
    }
    if (arriving && !TypeAheadIdle(state.TypeAhead)) ReplayHeldKeys(state, platform);
    state.BusyFlag = 0;
    return result;
}
