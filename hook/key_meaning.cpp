#include "hook/key_meaning.h"

#include "hook/key_classes.h"

namespace {

constexpr char kNumberCharacters[] = "0123456789.,";

TypedKey MeaningOfCharacter(uint16_t character) {
    if (character >= '0' && character <= '9') return {KeyMeaning::Digit, static_cast<uint8_t>(character - '0')};
    if (character == '.' || character == ',') return {KeyMeaning::Decimal, 0};
    return {character == 0 ? KeyMeaning::Unknown : KeyMeaning::Other, 0};
}

// With AltGr the layout is asked which number character, if any, it types
// with this key, Ctrl+Alt and the Shift held now (some layouts have their
// digits there). Anything else it may type there, a dead key say, is not
// known.
TypedKey MeaningWithAltGr(const HookPlatform& platform, uint32_t virtualKey, uint8_t modifiers) {
    const int wanted = kControlHeld | kAltHeld | (modifiers & kShiftHeld);
    for (int i = 0; kNumberCharacters[i] != 0; ++i) {
        const int16_t scan = KeyScan(platform, kNumberCharacters[i]);
        if (scan != -1 && (scan & 0xFF) == static_cast<int>(virtualKey) && ((scan >> 8) & 7) == wanted)
            return MeaningOfCharacter(static_cast<uint8_t>(kNumberCharacters[i]));
    }
    return {KeyMeaning::Unknown, 0};
}

}  // namespace

TypedKey MeaningOfKey(const HookPlatform& platform, uint32_t virtualKey, uint8_t modifiers) {
    const bool control = (modifiers & kControlHeld) != 0;
    const bool alt = (modifiers & kAltHeld) != 0;
    // Windows gives AltGr as Ctrl+Alt, Wine as the right Alt alone.
    const bool altGr = (modifiers & kRightAltHeld) != 0 || (control && alt);
    // With Ctrl, Alt or a Windows key a keypad key types a code or nothing
    // the capture can follow.
    const bool chord = control || alt || (modifiers & kWindowsHeld) != 0;
    if (IsKeypadDigitKey(virtualKey)) {
        return chord ? TypedKey{KeyMeaning::Unknown, 0} : TypedKey{KeyMeaning::Digit, uint8_t(virtualKey - kVkNumpad0)};
    }
    if (virtualKey == kVkDecimal) return {chord ? KeyMeaning::Unknown : KeyMeaning::Decimal, 0};
    if (altGr && (modifiers & kWindowsHeld) == 0) return MeaningWithAltGr(platform, virtualKey, modifiers);
    if (chord) return {KeyMeaning::Unknown, 0};
    // Asked at every key: the layout in force may have changed without the
    // system saying so.
    return MeaningOfCharacter(
        KeyCharacter(platform, static_cast<uint8_t>(virtualKey),
                     static_cast<uint8_t>(modifiers & (kShiftHeld | kCapsLockOn | kOtherKeyHeld))));
}

// The French default euro key, 0xDE, is the key that types "²" on Windows'
// French layouts; Wine gives that key another code (0xC0). Where the layout
// in force types "²" with another key and no modifier, that key is the euro
// key too. Only punctuation keys are asked.
bool IsEuroKey(const SettingsSnapshot& settings, const HookPlatform& platform, uint32_t virtualKey) {
    if (virtualKey == settings.EuroKey) return true;
    const bool punctuation = (virtualKey >= kVkOemSemicolon && virtualKey <= kVkOem3) ||
                             (virtualKey >= kVkOem4 && virtualKey <= kVkOem8) || virtualKey == kVkOem102;
    return settings.EuroKey == kVkOemQuote && punctuation && !IsDecimalKey(virtualKey) &&
           KeyCharacter(platform, static_cast<uint8_t>(virtualKey), 0) == 0xB2;
}
