// An amount's keys as text, handed to the capture one by one: 0-9 main-row
// digits, #d the keypad digit d, "," "." "d" the comma, period and keypad
// decimal keys, "<" a backspace.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "hook/capture.h"
#include "hook/hook_state.h"

inline void Type(HookState& state, const std::string& keys) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const char c = keys[i];
        if (c >= '0' && c <= '9') {
            OnDigit(state, static_cast<uint8_t>(c));
        } else if (c == '#') {
            OnDigit(state, static_cast<uint8_t>(0x60 + (keys[++i] - '0')));
        } else if (c == ',' || c == '.' || c == 'd') {
            OnDecimal(state);
        } else if (c == '<') {
            OnBackspace(state);
        }
    }
}
