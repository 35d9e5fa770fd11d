#include "hook/typing.h"

#include "hook/capture.h"
#include "hook/convert.h"
#include "hook/send_keys.h"
#include "hook/typeahead.h"

namespace {

void KeyDown(HookState& state, const HookPlatform& platform, uint8_t virtualKey) {
    SendKey(state, platform, virtualKey, false);
}
void KeyUp(HookState& state, const HookPlatform& platform, uint8_t virtualKey) {
    SendKey(state, platform, virtualKey, true);
}

void TapCharacter(HookState& state, const HookPlatform& platform, uint16_t character) {
    SendCharacter(state, platform, character, false);
    SendCharacter(state, platform, character, true);
}

// Whether the layout in force types the character with this key alone.
bool KeyTypes(const HookPlatform& platform, uint8_t virtualKey, char character) {
    const int16_t scan = KeyScan(platform, character);
    return scan != -1 && (scan & 0xFF) == virtualKey && ((scan >> 8) & 7) == 0;
}

// A character of the result by the key that types it, or else as the
// character itself: the key's meaning depends on the lock keys and the
// layout, the character's does not.
void TypeByKeyOrCharacter(HookState& state, const HookPlatform& platform, uint8_t virtualKey, char character) {
    if (KeyTypes(platform, virtualKey, character)) TAPKEY(state, platform, virtualKey);
    else TapCharacter(state, platform, static_cast<uint8_t>(character));
}

// A digit as its keypad key while Num Lock is on; with it off the keypad
// keys move the caret, so the main-row key or the character types it.
void TypeDigit(HookState& state, const HookPlatform& platform, uint8_t keypadKey, bool numLock) {
    if (numLock) return TAPKEY(state, platform, keypadKey);
    const char digit = DigitCharacter(keypadKey);
    TypeByKeyOrCharacter(state, platform, static_cast<uint8_t>(digit), digit);
}

// The block can be written by any program; a separator key that is not one
// of the three decimal keys could come back as the euro key and convert the
// typed result again, so anything else types the comma. The period and
// comma keys type other characters on some layouts (";" on AZERTY), and the
// keypad's decimal key deletes while Num Lock is off.
void TypeSeparator(HookState& state, const HookPlatform& platform, uint8_t decimalKey, bool numLock) {
    if (decimalKey == kVkDecimal) {
        if (numLock) TAPKEY(state, platform, kVkDecimal);
        else TapCharacter(state, platform, KeypadDecimalCharacter(platform));
        return;
    }
    if (decimalKey == kVkOemPeriod) return TypeByKeyOrCharacter(state, platform, kVkOemPeriod, '.');
    TypeByKeyOrCharacter(state, platform, kVkOemComma, ',');
}

uint8_t FirstDigitOf(const HookState& state) {
    return state.FirstDigit < kIntegerSlotCount ? state.FirstDigit : kUnitsSlot;
}

// Ctrl+Alt+E where the layout gives the euro sign with it; elsewhere (US,
// UK, ...) those keys type nothing, and the sign goes as a character.
void TypeEuroSign(HookState& state, const HookPlatform& platform) {
    if (LayoutTypesEuroWithCtrlAltE(platform)) {
        KeyDown(state, platform, kVkControl);
        KeyDown(state, platform, kVkMenu);
        KeyDown(state, platform, kVkE);
        KeyUp(state, platform, kVkE);
        KeyUp(state, platform, kVkMenu);
        KeyUp(state, platform, kVkControl);
        return;
    }
    TapCharacter(state, platform, kEuroSign);
}

}  // namespace

void TAPKEY(HookState& state, const HookPlatform& platform, uint8_t virtualKey) {
    KeyDown(state, platform, virtualKey);
    KeyUp(state, platform, virtualKey);
}

void FillConfirmText(HookState& state) {
    char* field = state.ConfirmText + kResultFieldOffset;
    std::size_t at = 0;
    for (int slot = FirstDigitOf(state); slot < kIntegerSlotCount; ++slot)
        field[at++] = DigitCharacter(state.Amount.Slots[slot]);
    if (state.Settings.ConversionCode < kFirstWithoutCentsCode) {
        field[at++] = ',';
        field[at++] = DigitCharacter(state.Amount.Slots[kTenthsSlot]);
        field[at++] = DigitCharacter(state.Amount.Slots[kHundredthsSlot]);
    }
}

int32_t DeclineConversion(HookState& state, const HookPlatform& platform) {
    Beep(platform);
    // The amount stays on screen with the caret after it: digits typed next
    // go on with it.
    LoseCapture(state);
    return 1;
}

int32_t TypeResult(HookState& state, const HookPlatform& platform) {
    // The keys that answer the question refresh state.Settings; the result is
    // typed with the settings it was converted with.
    const SettingsSnapshot settings = state.Settings;
    const uintptr_t focus = FocusWindow(platform);
    if (settings.ConfirmOn) {
        FillConfirmText(state);
        MarkQueueBeforeQuestion(state, platform);
        const bool yes = AskYesNo(platform, state.ConfirmText);
        state.TypeAhead.Asking = 0;
        Repaint(platform, focus);
        if (!yes) return DeclineConversion(state, platform);
    }
    // The keys go to whichever window has the keyboard when they arrive:
    // typed only where the amount is, all at once after this look.
    if (!HasKeyboard(platform, focus)) return DeclineConversion(state, platform);
    if (IsCapsLockOn(platform)) {
        TAPKEY(state, platform, kVkCapital);
        TAPKEY(state, platform, kVkShift);
    }
    const bool numLock = IsNumLockOn(platform);
    for (; state.Amount.KeyCount > 0; --state.Amount.KeyCount) TAPKEY(state, platform, kVkBack);
    for (int slot = FirstDigitOf(state); slot < kIntegerSlotCount; ++slot) {
        TypeDigit(state, platform, state.Amount.Slots[slot], numLock);
        const int digitsAfter = kUnitsSlot - slot;
        if (settings.SeparatorOn && digitsAfter > 0 && digitsAfter % 3 == 0) TAPKEY(state, platform, kVkSpace);
    }
    if (settings.ConversionCode < kFirstWithoutCentsCode) {
        TypeSeparator(state, platform, settings.DecimalKey, numLock);
        TypeDigit(state, platform, state.Amount.Slots[kTenthsSlot], numLock);
        TypeDigit(state, platform, state.Amount.Slots[kHundredthsSlot], numLock);
    }
    if (settings.AppendSymbolOn && settings.ConversionCode < kFirstFromEuroCode) {
        TAPKEY(state, platform, kVkSpace);
        TypeEuroSign(state, platform);
    }
    // This last press empties the capture once the typed keys come back, so
    // the next euro key cannot convert the typed result again.
    TAPKEY(state, platform, kVkControl);
    SendResult(state, platform, focus);
    Beep(platform);
    // The caret stands after the typed result, a number like any other.
    LoseCapture(state);
    return 1;
}

int32_t ConvertAndType(HookState& state, const HookPlatform& platform) {
    if (!CONVERTAMOUNT(state)) return DeclineConversion(state, platform);
    return TypeResult(state, platform);
}
