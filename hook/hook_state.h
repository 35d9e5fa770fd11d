// The hook library's per-process data. Each process that loads the library
// has its own copy; nothing here is shared between processes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/settings_block.h"

inline constexpr int kSlotCount = 18;          // 16 integer slots, then 2 decimal slots
inline constexpr int kIntegerSlotCount = 16;
inline constexpr int kFirstDecimalSlot = 16;
inline constexpr uint8_t kEmptySlot = 0xFF;
inline constexpr uint8_t kNoPosition = 0xFF;  // SavedPosition "none"
inline constexpr uint8_t kZeroDigit = 0x30;   // an untyped decimal slot reads as 0

// The capture buffer. Slots 0..15 are the integer slots, 16 and 17 the
// decimal slots (tenths, hundredths); they form one sequence, so a digit
// typed past the 16th integer slot runs on into the decimal slots.
struct AmountBuffer {
    uint8_t Slots[kSlotCount];
    uint8_t WritePosition;  // 0..18; 18: no slot left
    uint8_t SavedPosition;  // WritePosition at the latest decimal key, or kNoPosition
    uint8_t KeyCount;       // keystrokes taken in and not erased since the last reset
};

// "Result = ", a 20-character result field, a carriage return and the question.
inline constexpr char kConfirmTextAtRest[] = "Result =                     \rDo you confirm the conversion ?";
inline constexpr std::size_t kConfirmTextSize = sizeof(kConfirmTextAtRest);  // 61 characters and the zero byte
inline constexpr std::size_t kResultFieldOffset = 9;
inline constexpr std::size_t kResultFieldSize = 20;
static_assert(kConfirmTextSize == 62, "ConfirmText is 61 characters and a zero byte");

struct HookState {
    AmountBuffer Amount;
    uint64_t AmountAccumulator;
    uint8_t FirstDigit;
    char ConfirmText[kConfirmTextSize];
    SettingsSnapshot Settings;
    uint8_t BusyFlag;
    // Set only in the process that installed the hook: the controller's own
    // windows (the rate dialog's edit box among them) are never converted in.
    uint8_t InInstallingProcess;
};

// The state a process starts with: the capture reset, the built-in settings.
HookState InitialHookState();
