// Taking the amount from the selection through the clipboard, when the euro
// key comes with nothing typed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hook/hook_state.h"
#include "hook/platform.h"

enum class ClipboardReading : uint8_t {
    Amount,       // one number, written into the slots
    NotAnAmount,  // no number, more than one, or words with digits: the euro key goes through
    Refused,      // a number whose value is not certain, or too long: a beep, nothing typed
};

// Reads an 8-bit text of at most size bytes (a zero byte ends it earlier).
// An amount is one number, with spaces, a currency sign or a three-letter
// code in capitals around it. Its digits may be grouped in threes by spaces,
// no-break spaces, apostrophes, or by "." or "," when the other one (or
// none) is the decimal separator; a last "." or "," followed by one or two
// digits is the decimal separator. A single "." or "," followed by exactly
// three digits is the decimal separator only when it is the one DecimalKey
// types, and three decimals are refused. Up to 16 integer digits. On Amount
// the integer digits go into the slots from slot 0 and the decimals into the
// decimal slots; a text without decimals leaves the decimal slots as they are.
ClipboardReading ParseClipboardText(HookState& state, const char* text, std::size_t size);

// The whole capture: copy, read, parse, then convert, empty the clipboard and
// type. 0 when the clipboard holds no amount (the euro key goes through and
// the clipboard is left as it is); 1 when a refused number or result beeps.
int32_t ClipboardCapture(HookState& state, const HookPlatform& platform);
