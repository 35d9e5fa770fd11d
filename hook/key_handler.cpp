#include "hook/key_handler.h"

#include "hook/capture.h"
#include "hook/caret.h"
#include "hook/clipboard.h"
#include "hook/euro_key.h"
#include "hook/key_classes.h"
#include "hook/key_meaning.h"
#include "hook/key_stroke.h"
#include "hook/typeahead.h"
#include "hook/typing.h"

namespace {

// Keys the typing of a result synthesises. The block can be written by any
// program; a euro key among these would make a typed result start another
// conversion when its keys come back, over and over.
bool IsTypedByResult(uint32_t virtualKey) {
    return virtualKey == kVkSpace || virtualKey == kVkControl || virtualKey == kVkMenu || virtualKey == kVkE;
}

bool IsPassedOver(const KeyStroke& key) {
    return !key.Arriving || key.VirtualKey == kVkShift || key.VirtualKey == kVkCapital || key.Release;
}

// With nothing captured, a key that cannot start an amount only resets or
// loses the capture, whatever window has the focus: the focus is asked for
// (a platform call on every key) only if the capture is in use afterwards.
bool FocusMayMatter(const HookState& state, const KeyStroke& key) {
    return CaptureInUse(state) || key.VirtualKey == kVkBack || IsNumberKey(key.VirtualKey) || key.EuroKey;
}

int32_t ActOnKey(HookState& state, const HookPlatform& platform, KeyStroke& key) {
    // A Ctrl, Alt (AltGr among them) or Windows key pressed by the user (on
    // the keyboard, or held and typed again after a result) changes what the
    // next key means, and that key is read with it; let go alone it may have
    // opened a menu (see OnRelease). The final Ctrl of a typed result,
    // synthesised, loses the capture below.
    const bool modifierPress = IsModifierKey(key.VirtualKey) && (key.FromKeyboard || state.TypeAhead.TypedAgain);
    state.ModifierAlone = modifierPress ? 1 : 0;
    if (modifierPress) return 0;
    // A silent key loses the capture and makes no selection whatever is held
    // with it: the modifiers are asked only for the other keys.
    if (!IsSilentKey(key.VirtualKey) || key.EuroKey)
        key.Modifiers = Modifiers(platform, static_cast<uint8_t>(key.VirtualKey));
    if (IsNumberKey(key.VirtualKey)) key.Typed = MeaningOfKey(platform, key.VirtualKey, key.Modifiers);
    const bool pressed = NoteSelectionKey(state, platform, key);
    if (key.VirtualKey == kVkBack) {
        // Ctrl+Backspace erases a word, Alt+Backspace undoes.
        if ((key.Modifiers & (kControlHeld | kAltHeld)) != 0) LoseCapture(state);
        else OnBackspace(state);
        return 0;
    }
    if (IsNumberKey(key.VirtualKey)) {
        OnNumberKey(state, platform, key);
        return 0;
    }
    // With Shift, Ctrl, Alt or a Windows key the euro key is that chord
    // (Shift+End selects): it reaches the application untouched.
    const bool plain = (key.Modifiers & (kShiftHeld | kControlHeld | kAltHeld | kWindowsHeld)) == 0;
    if (key.EuroKey && plain && !IsTypedByResult(key.VirtualKey)) return OnEuroKey(state, platform, key, pressed);
    OnOtherKey(state, key);
    return 0;
}

int32_t Dispatch(HookState& state, const HookPlatform& platform, KeyStroke& key) {
    key.EuroKey = IsEuroKey(state.Settings, platform, key.VirtualKey);
    if (FocusMayMatter(state, key)) {
        FollowCaret(state, platform, FocusOf(key, platform));
        return ActOnKey(state, platform, key);
    }
    state.MousePressed = 0;
    state.CaretKnown = 0;
    ActOnKey(state, platform, key);
    if (CaptureInUse(state)) state.CaptureFocus = FocusOf(key, platform);
    return 0;
}

// A key let go. A modifier let go with no key in between: Alt or a Windows
// key alone opens a menu, and the keys after it may never reach the text.
void OnRelease(HookState& state, const HookPlatform& platform, const KeyStroke& key) {
    if (IsModifierKey(key.VirtualKey)) {
        if (state.ModifierAlone) LoseCapture(state);
        state.ModifierAlone = 0;
    }
    NoteCaret(state, platform);
}

}  // namespace

KeyStroke DecodeKeyEvent(int32_t code, uintptr_t wParam, intptr_t lParam) {
    const uintptr_t flags = static_cast<uintptr_t>(lParam);
    KeyStroke key{};
    key.VirtualKey = wParam <= 0xFF ? static_cast<uint32_t>(wParam) : kNotAKey;
    key.Release = (flags & kReleaseFlag) != 0;
    key.Arriving = code != kHcNoRemove;
    const uintptr_t scan = (flags >> kScanCodeShift) & 0xFF;
    key.ResultKey = scan == kResultScanCode;
    key.FromKeyboard = scan != 0 && !key.ResultKey;
    key.Extended = (flags & kExtendedKeyFlag) != 0;
    return key;
}

int32_t HandleKeyEvent(HookState& state, const HookPlatform& platform, int32_t code, uintptr_t wParam,
                       intptr_t lParam) {
    if (state.InInstallingProcess) {
        CallNextHook(platform, code, wParam, lParam);
        return 0;
    }
    // No block means no controller: a killed one leaves its hook behind, so
    // the converter is off rather than running on the last settings seen.
    const bool settingsRead = TakeSettingsSnapshot(platform, &state.Settings);
    KeyStroke key = DecodeKeyEvent(code, wParam, lParam);
    // The flag is taken before the next hook runs: that call can enter this
    // procedure again (the same hook registered twice, or a modal loop), and
    // the nested event must only pass on.
    if (state.BusyFlag) {
        CallNextHook(platform, code, wParam, lParam);
        // Keys typed before the question appeared wait for after it.
        return key.Arriving && HoldAheadOfQuestion(state, platform, key) ? 1 : 0;
    }
    state.BusyFlag = 1;
    CallNextHook(platform, code, wParam, lParam);
    int32_t result = 0;
    state.TypeAhead.TypedAgain = 0;
    if (key.Arriving && IsStrayResultPress(state.TypeAhead, key)) {
        result = 1;
    } else if (key.Arriving && !TypeAheadIdle(state.TypeAhead) && HoldTypedAhead(state, platform, key)) {
        result = 1;
    } else if (settingsRead) {
        if (!IsPassedOver(key)) result = Dispatch(state, platform, key);
        else if (key.Arriving && key.Release) OnRelease(state, platform, key);
    }
    if (key.Arriving && !TypeAheadIdle(state.TypeAhead)) ReplayHeldKeys(state, platform);
    state.BusyFlag = 0;
    return result;
}
