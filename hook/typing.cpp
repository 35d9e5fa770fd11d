#include "hook/typing.h"

#include "hook/capture.h"
#include "hook/convert.h"

namespace {

constexpr uint8_t kVkBackKey = 0x08;

void KeyDown(const HookPlatform& platform, uint8_t virtualKey) { platform.KeyEvent(platform.Context, virtualKey, false); }
void KeyUp(const HookPlatform& platform, uint8_t virtualKey) { platform.KeyEvent(platform.Context, virtualKey, true); }

// The block can be written by any program; a separator key that is not one
// of the three decimal keys could come back as the euro key and convert the
// typed result again, so anything else types the comma key.
uint8_t SeparatorKey(const SettingsSnapshot& settings) {
    return ISDECIMALKEY(settings.DecimalKey) ? settings.DecimalKey : static_cast<uint8_t>(kVkOemComma);
}

uint8_t FirstDigitOf(const HookState& state) { return state.FirstDigit < kIntegerSlotCount ? state.FirstDigit : 15; }

// Ctrl+Alt+E where the layout gives the euro sign with it; elsewhere (US,
// UK, ...) those keys type nothing, and the sign goes as a character.
void TYPEEUROSIGN(const HookPlatform& platform) {
    if (platform.LayoutTypesEuroWithCtrlAltE(platform.Context)) {
        KeyDown(platform, kVkControl);
        KeyDown(platform, kVkMenu);
        KeyDown(platform, kVkE);
        KeyUp(platform, kVkE);
        KeyUp(platform, kVkMenu);
        KeyUp(platform, kVkControl);
        return;
    }
    platform.CharacterEvent(platform.Context, kEuroSign, false);
    platform.CharacterEvent(platform.Context, kEuroSign, true);
}

}  // namespace

void TAPKEY(const HookPlatform& platform, uint8_t virtualKey) {
    KeyDown(platform, virtualKey);
    KeyUp(platform, virtualKey);
}

void FILLCONFIRMTEXT(HookState& state) {
    char* field = state.ConfirmText + kResultFieldOffset;
    std::size_t at = 0;
    for (int slot = FirstDigitOf(state); slot < kIntegerSlotCount; ++slot) field[at++] = static_cast<char>(state.Amount.Slots[slot] - 0x30);
    if (state.Settings.ConversionCode < 16) {
        field[at++] = ',';
        field[at++] = static_cast<char>(state.Amount.Slots[16] - 0x30);
        field[at++] = static_cast<char>(state.Amount.Slots[17] - 0x30);
    }
}

int32_t DECLINECONVERSION(HookState& state, const HookPlatform& platform) {
    platform.Beep(platform.Context);
    RESETCAPTURE(state);
    return 1;
}

int32_t TYPERESULT(HookState& state, const HookPlatform& platform) {
    // The keys that answer the question refresh state.Settings; the result is
    // typed with the settings it was converted with.
    const SettingsSnapshot settings = state.Settings;
    const uintptr_t focus = platform.FocusWindow(platform.Context);
    if (settings.ConfirmOn) {
        FILLCONFIRMTEXT(state);
        const bool yes = platform.AskYesNo(platform.Context, state.ConfirmText);
        platform.Repaint(platform.Context, focus);
        if (!yes) return DECLINECONVERSION(state, platform);
    }
    if (platform.IsCapsLockOn(platform.Context)) {
        TAPKEY(platform, kVkCapital);
        TAPKEY(platform, kVkShift);
    }
    for (; state.Amount.KeyCount > 0; --state.Amount.KeyCount) TAPKEY(platform, kVkBackKey);
    for (int slot = FirstDigitOf(state); slot < kIntegerSlotCount; ++slot) {
        TAPKEY(platform, state.Amount.Slots[slot]);
        const int digitsAfter = 15 - slot;
        if (settings.SeparatorOn && digitsAfter > 0 && digitsAfter % 3 == 0) TAPKEY(platform, kVkSpace);
    }
    if (settings.ConversionCode < 16) {
        TAPKEY(platform, SeparatorKey(settings));
        TAPKEY(platform, state.Amount.Slots[16]);
        TAPKEY(platform, state.Amount.Slots[17]);
    }
    if (settings.AppendSymbolOn && settings.ConversionCode < 10) {
        TAPKEY(platform, kVkSpace);
        TYPEEUROSIGN(platform);
    }
    // This last press empties the capture once the typed keys come back, so
    // the next euro key cannot convert the typed result again.
    TAPKEY(platform, kVkControl);
    platform.Beep(platform.Context);
    RESETCAPTURE(state);
    return 1;
}

int32_t CONVERTANDTYPE(HookState& state, const HookPlatform& platform) {
    if (!CONVERTAMOUNT(state)) return DECLINECONVERSION(state, platform);
    return TYPERESULT(state, platform);
}
