// Taking the amount from the selection through the clipboard, when the euro
// key comes with nothing typed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hook/hook_state.h"
#include "hook/platform.h"

// Reads the first line of an 8-bit text into the slots from slot 0: "." and
// "," send the next digits to the first decimal slot, other characters are
// skipped, and the parse ends at slot 18. Reads at most size bytes.
void PARSECLIPBOARDTEXT(HookState& state, const char* text, std::size_t size);

// The whole capture: copy, read, parse, empty the clipboard, then convert and
// type. 0 when the clipboard holds no text (the euro key goes through).
int32_t CLIPBOARDCAPTURE(HookState& state, const HookPlatform& platform);
