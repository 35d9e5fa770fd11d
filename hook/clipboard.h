// Taking the amount from the selection, or from the clipboard's own text,
// when the euro key comes with nothing typed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "hook/hook_state.h"
#include "hook/key_stroke.h"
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
//
// Where the amount stands in the text, and the currencies it names: Begin and
// End take in the sign or code next to the number, not the blanks outside.
struct TextAmount {
    std::size_t Begin;
    std::size_t End;
    uint32_t Named[2];  // the currency named before and after it, 0 for none; see CurrencyName
    bool LineBreak;     // a line break in the blanks around it
};
ClipboardReading ParseClipboardText(HookState& state, const char* text, std::size_t size, TextAmount* where = nullptr);

// A three-letter code as TextAmount names it; a sign other than the euro's
// (which names "EUR") is named by its own character.
constexpr uint32_t CurrencyName(const char (&code)[4]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(code[0])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(code[1])) << 8 | static_cast<uint8_t>(code[2]);
}
// The currency the pair converts from, as named above; 0 when it has no
// name the reading knows (the user's own currency into euro).
uint32_t SourceCurrency(const SettingsSnapshot& settings);

// Keys that make a selection in the focus window: a mouse press (noted by
// OnMouseMessage), Shift with a key that moves the caret, Ctrl+A. A
// selection counts only when one of them came in that window since its
// focus came; called for every key acted on, before its handler. True
// when the mouse was pressed since the key before.
bool NoteSelectionKey(HookState& state, const HookPlatform& platform, KeyStroke& key);

// Whether text is selected beside an amount typed, which the first
// backspace of a result would take: a selection the focus control shows,
// or where the text cannot be read, one that a drag since the amount's
// last key (pressed) made, as a copy tells.
enum class SelectionSeen : uint8_t {
    None,
    Some,
    CannotTell,         // the clipboard could not be kept and put back
    PartOfTypedAmount,  // copied digits that may be a piece of the typed number
};
SelectionSeen SelectionBesideTypedAmount(const HookState& state, const HookPlatform& platform, uintptr_t focus,
                                         bool pressed);

// The whole capture with nothing typed, in the focus window. In an edit or
// rich edit control the selection is read from the control; elsewhere the
// window is asked to copy it and the clipboard's earlier content is put
// back. With nothing selected the clipboard's own text is converted and used
// up. 0 lets the euro key through (no caret, no amount, a selection the user
// did not make, a number the insertion would join, a clipboard that cannot be
// put back), with the capture and the clipboard as they were; 1 after a
// result was typed or refused with a beep.
int32_t ClipboardCapture(HookState& state, const HookPlatform& platform, uintptr_t focus);
