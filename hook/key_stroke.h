// One key event as the key handler decodes it, once: what the event itself
// says, and what the system says about the key. Each answer of the system
// is asked at most once an event, and only for the keys where it can change
// what the hook does: every such call costs a round trip under Wine.
#pragma once

#include <cstdint>

#include "hook/key_meaning.h"
#include "hook/platform.h"

// Virtual-key codes fit in a byte; a wider wParam is no key at all, and this
// value matches none of the keys the hook looks for.
inline constexpr uint32_t kNotAKey = 0xFFFFFFFFu;

struct KeyStroke {
    uint32_t VirtualKey;  // or kNotAKey
    bool Release;
    // False for a look at the queue without removing (HC_NOREMOVE): the
    // event comes again to be removed, and only then does the key arrive.
    bool Arriving;
    bool FromKeyboard;  // a scan code: keys the hook and other programs synthesise carry 0
    bool ResultKey;     // kResultScanCode: one of a result's keys, typed by this process or another
    bool Extended;
    // Asked of the system for a key acted on. The euro key as the settings
    // and the layout in force make it; the modifiers held (kShiftHeld...),
    // left 0 for a silent key, which they cannot change; for a digit or
    // decimal key, what it types with them.
    bool EuroKey;
    uint8_t Modifiers;
    TypedKey Typed;
    // The focus window, asked at the event's first need of it.
    bool FocusAsked;
    uintptr_t Focus;
};

// What the event itself says; nothing asked of the system yet.
KeyStroke DecodeKeyEvent(int32_t code, uintptr_t wParam, intptr_t lParam);

inline uintptr_t FocusOf(KeyStroke& key, const HookPlatform& platform) {
    if (!key.FocusAsked) {
        key.Focus = FocusWindow(platform);
        key.FocusAsked = true;
    }
    return key.Focus;
}
