// The hook library's per-process data. Each process that loads the library
// has its own copy; nothing here is shared between processes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hook/platform.h"
#include "shared/settings_block.h"
#include "shared/virtual_keys.h"

inline constexpr int kSlotCount = 18;  // 16 integer slots, then 2 decimal slots
inline constexpr int kIntegerSlotCount = 16;
inline constexpr int kUnitsSlot = kIntegerSlotCount - 1;  // the last integer slot
inline constexpr int kFirstDecimalSlot = 16;
inline constexpr int kTenthsSlot = kFirstDecimalSlot;
inline constexpr int kHundredthsSlot = kFirstDecimalSlot + 1;
inline constexpr uint8_t kEmptySlot = 0xFF;
inline constexpr uint8_t kNoPosition = 0xFF;  // SavedPosition "none"
// The main-row 0 key: the slots hold digit keys, 0x30..0x39 or, for the
// keypad, kVkNumpad0..0x69. An untyped decimal slot reads as 0.
inline constexpr uint8_t kZeroDigit = kVk0;

// The capture buffer. Slots 0..15 are the integer slots, 16 and 17 the
// decimal slots (tenths, hundredths); they form one sequence, so a digit
// typed past the 16th integer slot runs on into the decimal slots.
struct AmountBuffer {
    uint8_t Slots[kSlotCount];
    uint8_t WritePosition;  // 0..18; 18: no slot left
    uint8_t SavedPosition;  // WritePosition at the latest decimal key, or kNoPosition
    uint8_t KeyCount;       // keystrokes taken in and not erased since the last reset
    // 1 after a key inside a number that the capture could not follow: the
    // characters before the caret are unknown, so nothing is captured until
    // a key or caret move that starts afresh.
    uint8_t Lost;
};

// "Result = ", a 20-character result field, a carriage return and the question.
inline constexpr char kConfirmTextAtRest[] = "Result =                     \rDo you confirm the conversion ?";
inline constexpr std::size_t kConfirmTextSize = sizeof(kConfirmTextAtRest);  // 61 characters and the zero byte
inline constexpr std::size_t kResultFieldOffset = 9;
inline constexpr std::size_t kResultFieldSize = 20;
static_assert(kConfirmTextSize == 62, "ConfirmText is 61 characters and a zero byte");

// Keys in flight around a typed result. The keys the hook synthesises reach
// the application after every key already queued, so keys typed after the
// euro key would land in the middle of the result. From the moment a result
// is typed until its last key has come back through the hook, every other
// key is held back here and typed again after it, in order.
inline constexpr int kSentKeyCapacity =
    2048;  // the longest result is under 600 events; replays add at most kHeldKeyCapacity
inline constexpr int kHeldKeyCapacity = 1024;  // keys typed ahead; beyond that the oldest are typed again at once
// A synthesised key that has not come back after this long is taken as lost
// (the focus moved to another program, say): the held keys are typed again.
inline constexpr uint32_t kTypeAheadPatienceMs = 1000;
// Keys that reach the question less than this after its mark came back, or
// after the latest key held, were read in one burst with the keys typed
// before the box appeared.
inline constexpr uint32_t kQuestionGraceMs = 60;

// What the first key of each batch sent at once starts: the keys of one
// batch reach the application one after the other, in order.
inline constexpr uint8_t kContinuesBatch = 0;
inline constexpr uint8_t kStartsResult = 1;
inline constexpr uint8_t kStartsReplay = 2;

struct SentKey {
    uint8_t VirtualKey;
    uint8_t Release;
    uint8_t Starts;  // kContinuesBatch, kStartsResult or kStartsReplay
};

// A key event as it came, enough to type it again.
struct HeldKey {
    uint8_t VirtualKey;
    uint8_t Extended;
    uint8_t Release;
};

struct TypeAheadRecord {
    SentKey Sent[kSentKeyCapacity];  // ring: synthesised key events not yet come back, oldest first
    uint16_t SentFirst;
    uint16_t SentCount;
    uint8_t SentOverflow;                // a key could not be recorded: the record no longer tells ours from the user's
    HeldKey HeldKeys[kHeldKeyCapacity];  // ring: keys held back, in the order they came
    uint16_t HeldFirst;
    uint16_t HeldCount;
    uint32_t LastProgressMs;  // when the oldest sent key was sent, or the latest one came back
    uint8_t BatchOpen;        // keys recorded since the batch was last sent
    uint8_t InResult;         // the keys coming back are a result's
    uint8_t TypedAgain;       // the event at hand is a held key of the user's typed again, come back
    uint8_t Abandoned;        // the result's window lost the keyboard: the rest of its presses are dropped
    uintptr_t ResultWindow;   // the window the latest result was typed into
    uint8_t Asking;           // the question is open: 1 with its mark not yet back, 2 after
    uint32_t LastHeldMs;      // when the question's mark or the latest key held while it is open came
};

struct HookState {
    AmountBuffer Amount;
    uint64_t AmountAccumulator;
    uint8_t FirstDigit;
    char ConfirmText[kConfirmTextSize];
    SettingsSnapshot Settings;
    uint8_t BusyFlag;  // the re-entrance guard: 1 while an event of this process is acted on
    // Set only in the process that installed the hook: the controller's own
    // windows (the rate dialog's edit box among them) are never converted in.
    uint8_t InInstallingProcess;
    TypeAheadRecord TypeAhead;

    // Following the caret between keys: a mouse press or another focus
    // window may have moved it without a key.
    uint8_t MousePressed;  // set by the mouse hook, cleared at the next key
    uint8_t CaretKnown;    // Caret holds the caret after the latest key
    CaretSpot Caret;
    uintptr_t CaptureFocus;  // the focus window at the latest key

    // The window in which the user made a selection since its focus came,
    // or 0; a mouse press since the latest key may have made one.
    uintptr_t SelectionWindow;
    uint8_t SelectionPressed;
    uint8_t ModifierAlone;  // a Ctrl, Alt or Windows key pressed, no other key since
};

// The state a process starts with: the capture reset, the built-in settings.
HookState InitialHookState();
