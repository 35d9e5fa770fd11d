// What the hook may ever type, whatever it is given: keypad digits, the
// three decimal keys, Back, Space, Ctrl, Alt, E (Ctrl+Alt+E is the euro
// sign), Caps Lock and Shift, and the euro sign as a character where the
// layout has no Ctrl+Alt+E; and every key it presses it also releases, one
// release per press, with nothing released before it was pressed.
#pragma once

#include <cstdint>
#include <vector>

#include "hook/typing.h"
#include "tests/fakes/fake_hook_platform.h"
#include "tests/fuzz/fuzz_input.h"

inline bool IsKeyTheHookMayType(const KeyEventRecord& event) {
    const uint8_t key = event.VirtualKey;
    if (key == kVkPacket) return event.Character == kEuroSign;
    if (event.Character != 0) return false;
    if (key >= 0x60 && key <= 0x69) return true;  // VK_NUMPAD0 to VK_NUMPAD9
    switch (key) {
        case 0xBC:  // VK_OEM_COMMA
        case 0xBE:  // VK_OEM_PERIOD
        case 0x6E:  // VK_DECIMAL
        case 0x08:  // VK_BACK
        case 0x20:  // VK_SPACE
        case 0x11:  // VK_CONTROL
        case 0x12:  // VK_MENU
        case 0x45:  // E
        case 0x14:  // VK_CAPITAL
        case 0x10:  // VK_SHIFT
            return true;
        default:
            return false;
    }
}

// Keys typed by one invocation of the hook.
inline void RequireSoundTyping(const std::vector<KeyEventRecord>& keys) {
    int held[256] = {};
    for (const KeyEventRecord& key : keys) {
        Require(IsKeyTheHookMayType(key));
        held[key.VirtualKey] += key.Release ? -1 : 1;
        Require(held[key.VirtualKey] >= 0 && held[key.VirtualKey] <= 1);
    }
    for (int count : held) Require(count == 0);
}
