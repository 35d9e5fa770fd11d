// What keys mean in the keyboard layout in force, asked of the system.
#pragma once

#include <cstdint>

#include "hook/platform.h"
#include "shared/settings_block.h"

// What a digit or decimal key types in the keyboard layout in force with the
// modifiers held now.
enum class KeyMeaning : uint8_t {
    Digit,
    Decimal,
    Other,    // some other character: a boundary, like a letter
    Unknown,  // may or may not be a digit: the capture cannot follow it
};
struct TypedKey {
    KeyMeaning Meaning;
    uint8_t Digit;  // 0..9 for KeyMeaning::Digit
};
TypedKey MeaningOfKey(const HookPlatform& platform, uint32_t virtualKey, uint8_t modifiers);

// Whether a key is the euro key: the one the settings name, or, with the
// French default, the key that types "²" in the layout in force.
bool IsEuroKey(const SettingsSnapshot& settings, const HookPlatform& platform, uint32_t virtualKey);
