#include "hook/clipboard.h"

#include "hook/capture.h"
#include "hook/convert.h"
#include "hook/key_classes.h"
#include "hook/typing.h"

namespace {

constexpr unsigned char kNoBreakSpace = 0xA0;
constexpr std::size_t kMaxGroups = 24;  // more separators than 16 digits can have

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool IsBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == kNoBreakSpace; }
// Dollar, euro, pound and yen in code page 1252.
bool IsCurrencySign(unsigned char c) { return c == '$' || c == 0x80 || c == 0xA3 || c == 0xA5; }
bool IsCapital(unsigned char c) { return c >= 'A' && c <= 'Z'; }
bool IsGroupingOnly(unsigned char c) { return c == ' ' || c == kNoBreakSpace || c == '\''; }
bool IsPoint(unsigned char c) { return c == '.' || c == ','; }

// The character the decimal key types, 0 when it is not one of the two.
unsigned char DecimalCharacter(uint8_t decimalKey) {
    if (decimalKey == kVkOemComma) return ',';
    if (decimalKey == kVkOemPeriod) return '.';
    return 0;
}

bool IsLineBreak(unsigned char c) { return c == '\r' || c == '\n'; }

// A currency sign or a three-letter code in capitals at text[at], read
// forwards or (backwards) ending just before it; its length, 0 for none.
std::size_t CurrencyAt(const unsigned char* text, std::size_t at, std::size_t room, bool backwards, uint32_t* name) {
    if (room == 0) return 0;
    const unsigned char sign = backwards ? text[at - 1] : text[at];
    if (IsCurrencySign(sign)) {
        *name = sign == 0x80 ? CurrencyName("EUR") : sign;
        return 1;
    }
    if (room < 3) return 0;
    const unsigned char* code = backwards ? text + at - 3 : text + at;
    if (!IsCapital(code[0]) || !IsCapital(code[1]) || !IsCapital(code[2])) return 0;
    *name = static_cast<uint32_t>(code[0]) << 16 | static_cast<uint32_t>(code[1]) << 8 | code[2];
    return 3;
}

// [begin, end) without blanks, then without one currency sign or code at
// each end. False when something else is left at an end.
bool StripSurroundings(const unsigned char* text, std::size_t* begin, std::size_t* end, TextAmount* where) {
    std::size_t b = *begin, e = *end;
    while (b < e && IsBlank(text[b])) where->LineBreak |= IsLineBreak(text[b++]);
    while (e > b && IsBlank(text[e - 1])) where->LineBreak |= IsLineBreak(text[--e]);
    where->Begin = b;
    where->End = e;
    b += CurrencyAt(text, b, e - b, false, &where->Named[0]);
    e -= CurrencyAt(text, e, e - b, true, &where->Named[1]);
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    *begin = b;
    *end = e;
    return b < e && IsDigit(text[b]) && IsDigit(text[e - 1]);
}

}  // namespace

ClipboardReading ParseClipboardText(HookState& state, const char* rawText, std::size_t size, TextAmount* where) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(rawText);
    std::size_t end = 0;
    while (end < size && text[end] != '\0') ++end;
    std::size_t begin = 0;
    TextAmount unused{};
    if (where == nullptr) where = &unused;
    *where = {};
    if (!StripSurroundings(text, &begin, &end, where)) return ClipboardReading::NotAnAmount;

    // The body: runs of digits with one separator character between them.
    std::size_t groupStart[kMaxGroups];
    std::size_t groupLength[kMaxGroups];
    unsigned char separator[kMaxGroups];  // separator[g] stands before group g
    std::size_t groups = 0;
    std::size_t at = begin;
    while (at < end) {
        const std::size_t start = at;
        while (at < end && IsDigit(text[at])) ++at;
        groupStart[groups] = start;
        groupLength[groups] = at - start;
        ++groups;
        if (at == end) break;
        const unsigned char c = text[at];
        // Two numbers side by side, or a word: no amount.
        if (!(IsPoint(c) || IsGroupingOnly(c)) || at + 1 == end || !IsDigit(text[at + 1]))
            return ClipboardReading::NotAnAmount;
        // More groups than 16 digits can make: a number too long.
        if (groups == kMaxGroups) return ClipboardReading::Refused;
        separator[groups] = c;
        ++at;
    }

    // The decimal separator: a last "." or "," with one or two digits after
    // it; a single one with three digits only when it is the system's.
    std::size_t integerGroups = groups;
    const std::size_t last = groups - 1;
    if (groups > 1 && IsPoint(separator[last])) {
        if (groupLength[last] <= 2) {
            integerGroups = last;
        } else if (groups == 2 && groupLength[last] == 3) {
            const unsigned char decimal = DecimalCharacter(state.Settings.DecimalKey);
            if (decimal == 0 || decimal == separator[last]) return ClipboardReading::Refused;
        }
    }
    // The others group the thousands: one character throughout, other than
    // the decimal separator, and groups of three after the first.
    bool spacedOnly = true;
    for (std::size_t g = 1; g < integerGroups; ++g) {
        if (!IsGroupingOnly(separator[g])) spacedOnly = false;
    }
    for (std::size_t g = 1; g < integerGroups; ++g) {
        const bool shapeOk = separator[g] == separator[1] && groupLength[g] == 3 && groupLength[0] <= 3 &&
                             (integerGroups == groups || separator[g] != separator[groups - 1]);
        if (!shapeOk) return spacedOnly ? ClipboardReading::NotAnAmount : ClipboardReading::Refused;
    }
    std::size_t integerDigits = 0;
    for (std::size_t g = 0; g < integerGroups; ++g) integerDigits += groupLength[g];
    if (integerDigits > kIntegerSlotCount) return ClipboardReading::Refused;

    int slot = 0;
    for (std::size_t g = 0; g < integerGroups; ++g)
        for (std::size_t i = 0; i < groupLength[g]; ++i) state.Amount.Slots[slot++] = text[groupStart[g] + i];
    if (integerGroups < groups) {
        state.Amount.Slots[kTenthsSlot] = text[groupStart[last]];
        state.Amount.Slots[kHundredthsSlot] = groupLength[last] == 2 ? text[groupStart[last] + 1] : kZeroDigit;
    }
    return ClipboardReading::Amount;
}

namespace {

struct NationalCurrency {
    uint32_t Name;
    uint8_t ConversionCode;  // into euro
    int32_t Scale;
    int32_t Rate;
};
// The currencies the menu converts into euro. The later ones and the user's
// own share the codes 0 and 6: scale and rate tell them apart.
// clang-format off
const NationalCurrency kNationalCurrencies[] = {
    {CurrencyName("FRF"), 0, 1000, 655957}, {CurrencyName("DEM"), 1, 1000, 195583},
    {CurrencyName("NLG"), 2, 1000, 220371}, {CurrencyName("FIM"), 3, 1000, 594573},
    {CurrencyName("ATS"), 4, 100, 137603},  {CurrencyName("IEP"), 5, 10000, 787564},
    {CurrencyName("BEF"), 6, 100, 403399},  {CurrencyName("ITL"), 7, 1, 193627},
    {CurrencyName("ESP"), 8, 10, 166386},   {CurrencyName("PTE"), 9, 10, 200482},
    {CurrencyName("GRD"), 6, 10, 340750},   {CurrencyName("SIT"), 0, 10, 239640},
    {CurrencyName("CYP"), 0, 10000, 585274}, {CurrencyName("MTL"), 0, 10000, 429300},
    {CurrencyName("SKK"), 0, 100, 301260},  {CurrencyName("EEK"), 0, 100, 156466},
    {CurrencyName("LVL"), 0, 10000, 702804}, {CurrencyName("LTL"), 0, 1000, 345280},
    {CurrencyName("HRK"), 0, 1000, 753450}, {CurrencyName("BGN"), 0, 1000, 195583},
};
// clang-format on

// The 8-bit text the reading takes: code page 1252's euro sign, Latin-1 for
// the rest of the first 256, and for anything else (a zero included) a
// character that is neither blank, digit, sign nor letter to the reading.
char NarrowCharacter(uint16_t c) {
    if (c == kEuroSign) return '\x80';
    if ((c > 0 && c < 0x80) || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    return '\x01';
}

enum class Reading : uint8_t { PassThrough, Refuse, Convert };

// What a text holds: one amount, of the pair's source currency if it names
// one; for a selection, on one line, since all of it is typed over.
Reading ReadText(HookState& state, const char* text, std::size_t size, bool selected, TextAmount* where) {
    switch (ParseClipboardText(state, text, size, where)) {
        case ClipboardReading::NotAnAmount:
            return Reading::PassThrough;
        case ClipboardReading::Refused:
            return Reading::Refuse;
        case ClipboardReading::Amount:
            break;
    }
    const uint32_t source = SourceCurrency(state.Settings);
    for (uint32_t named : where->Named)
        if (named != 0 && named != source) return Reading::Refuse;
    return selected && where->LineBreak ? Reading::Refuse : Reading::Convert;
}

int32_t ConvertAndTypeRead(HookState& state, const HookPlatform& platform, Reading reading) {
    if (reading == Reading::PassThrough) return 0;
    if (reading == Reading::Refuse || !CONVERTAMOUNT(state)) return DeclineConversion(state, platform);
    return TypeResult(state, platform);
}

// Nothing selected: the clipboard's own text, typed at the caret and used
// up. Its line end does not matter here: nothing on screen is replaced.
int32_t InsertClipboardText(HookState& state, const HookPlatform& platform) {
    const char* text = nullptr;
    std::size_t size = 0;
    if (!OpenClipboardText(platform, &text, &size)) return 0;
    TextAmount where{};
    const Reading reading = ReadText(state, text, size, false, &where);
    if (reading == Reading::Convert && CONVERTAMOUNT(state)) {
        EmptyAndCloseClipboard(platform);
        return TypeResult(state, platform);
    }
    CloseClipboardText(platform);
    if (reading == Reading::PassThrough) return 0;
    return DeclineConversion(state, platform);
}

// The selected amount typed over. Where the control can be read, the
// selection is narrowed to the amount, which must not be part of a longer
// number; elsewhere blanks copied with it would be typed over: refused.
int32_t ReplaceSelection(HookState& state, const HookPlatform& platform, const SelectionRead& selection,
                         bool readable) {
    if (state.Amount.KeyCount > 0 || selection.Length > kSelectionTextSize) return 0;
    char text[kSelectionTextSize];
    for (uint32_t i = 0; i < selection.Length; ++i) text[i] = NarrowCharacter(selection.Text[i]);
    TextAmount where{};
    Reading reading = ReadText(state, text, selection.Length, true, &where);
    const bool narrowed = where.Begin > 0 || where.End < selection.Length;
    const uint16_t left = where.Begin > 0 ? 0 : selection.Before;
    const uint16_t right = where.End < selection.Length ? 0 : selection.After;
    if (reading == Reading::Convert &&
        (selection.PastLine || IsNumberCharacter(left) || IsNumberCharacter(right) || (narrowed && !readable)))
        reading = Reading::Refuse;
    if (reading == Reading::Convert && narrowed)
        SelectRange(platform, selection.Start + static_cast<uint32_t>(where.Begin),
                    selection.Start + static_cast<uint32_t>(where.End));
    return ConvertAndTypeRead(state, platform, reading);
}

// An edit or rich edit control: the selection is read from it; with
// nothing selected the clipboard's text goes in where it joins no number.
int32_t FromReadableControl(HookState& state, const HookPlatform& platform, const SelectionRead& selection,
                            bool userSelection) {
    if (selection.Start == selection.End) {
        // Typed cents stand before the caret and are erased; what is before
        // them was a boundary when they were taken.
        const bool joins =
            (state.Amount.KeyCount == 0 && IsNumberCharacter(selection.Before)) || IsNumberCharacter(selection.After);
        return joins ? 0 : InsertClipboardText(state, platform);
    }
    return userSelection ? ReplaceSelection(state, platform, selection, true) : 0;
}

// Any other window: asked to copy, with what the clipboard held before put
// back whatever comes of it.
int32_t ThroughClipboard(HookState& state, const HookPlatform& platform, bool userSelection) {
    // A number may go on before the caret: nothing is inserted there, and no
    // selection of the user's can be replaced.
    if (state.Amount.Lost && !userSelection) return 0;
    if (!SaveClipboard(platform)) return 0;
    CopySelection(platform);
    if (!ClipboardChanged(platform)) return state.Amount.Lost ? 0 : InsertClipboardText(state, platform);
    // The selection's text is taken before the earlier content goes back.
    SelectionRead selection{};
    const char* copied = nullptr;
    std::size_t size = 0;
    if (OpenClipboardText(platform, &copied, &size)) {
        for (; selection.Length < size && selection.Length <= kSelectionTextSize && copied[selection.Length] != '\0';
             ++selection.Length) {
            const uint8_t c = static_cast<uint8_t>(copied[selection.Length]);
            if (selection.Length < kSelectionTextSize) selection.Text[selection.Length] = c == 0x80 ? kEuroSign : c;
        }
        CloseClipboardText(platform);
    }
    if (!RestoreClipboard(platform) || !userSelection) return 0;
    return ReplaceSelection(state, platform, selection, false);
}

// Where the text cannot be read, the neighbours of a copied selection are
// unknown. Number characters whose digits are fewer than the typed amount's
// and found among them are most likely a piece of that very number (a drag
// over its end): replacing them would leave the rest joined to the result.
bool IsPartOfTypedAmount(const AmountBuffer& amount, const char* text, std::size_t size) {
    char typed[kSlotCount];
    std::size_t typedCount = 0;
    const bool decimal = amount.SavedPosition != kNoPosition;
    const int integerEnd = decimal ? amount.SavedPosition : amount.WritePosition;
    for (int slot = 0; slot < integerEnd && slot < kIntegerSlotCount; ++slot)
        typed[typedCount++] = DigitCharacter(amount.Slots[slot]);
    if (decimal)
        for (int slot = kFirstDecimalSlot; slot < amount.WritePosition && slot < kSlotCount; ++slot)
            typed[typedCount++] = DigitCharacter(amount.Slots[slot]);
    char digits[kSlotCount];
    std::size_t digitCount = 0;
    for (std::size_t i = 0; i < size && text[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (IsPoint(c)) continue;
        if (!IsDigit(c) || digitCount == typedCount) return false;
        digits[digitCount++] = static_cast<char>(c);
    }
    if (digitCount == 0 || digitCount >= typedCount) return false;
    for (std::size_t at = 0; at + digitCount <= typedCount; ++at) {
        std::size_t i = 0;
        while (i < digitCount && typed[at + i] == digits[i]) ++i;
        if (i == digitCount) return true;
    }
    return false;
}

}  // namespace

uint32_t SourceCurrency(const SettingsSnapshot& settings) {
    if (settings.ConversionCode >= kFirstFromEuroCode) return CurrencyName("EUR");
    for (const NationalCurrency& national : kNationalCurrencies)
        if (settings.ConversionCode == national.ConversionCode && settings.Scale == national.Scale &&
            settings.Rate == national.Rate)
            return national.Name;
    return 0;
}

bool NoteSelectionKey(HookState& state, const HookPlatform& platform, KeyStroke& key) {
    const bool pressed = state.SelectionPressed != 0;
    const bool selects = pressed || ((key.Modifiers & kShiftHeld) != 0 && IsCaretMoveKey(key.VirtualKey)) ||
                         ((key.Modifiers & kControlHeld) != 0 && key.VirtualKey == 'A');
    state.SelectionPressed = 0;
    if (selects) state.SelectionWindow = FocusOf(key, platform);
    else if (state.SelectionWindow != 0 && FocusOf(key, platform) != state.SelectionWindow) state.SelectionWindow = 0;
    return pressed;
}

SelectionSeen SelectionBesideTypedAmount(const HookState& state, const HookPlatform& platform, uintptr_t focus,
                                         bool pressed) {
    SelectionRead selection{};
    const TextPeek peek = ReadSelection(platform, focus, &selection);
    if (peek == TextPeek::Read && selection.Start != selection.End) return SelectionSeen::Some;
    if (peek != TextPeek::NoEditControl || !pressed) return SelectionSeen::None;
    // A copy tells whether anything is selected; the clipboard goes back at once.
    if (!SaveClipboard(platform)) return SelectionSeen::CannotTell;
    CopySelection(platform);
    SelectionSeen seen = SelectionSeen::None;
    if (ClipboardChanged(platform)) {
        seen = SelectionSeen::Some;
        const char* copied = nullptr;
        std::size_t size = 0;
        if (OpenClipboardText(platform, &copied, &size)) {
            if (IsPartOfTypedAmount(state.Amount, copied, size)) seen = SelectionSeen::PartOfTypedAmount;
            CloseClipboardText(platform);
        }
    }
    if (!RestoreClipboard(platform)) return SelectionSeen::CannotTell;
    return seen;
}

int32_t ClipboardCapture(HookState& state, const HookPlatform& platform, uintptr_t focus) {
    // Only where text is being edited: a list or a button has no caret.
    CaretSpot caret{};
    if (focus == 0 || !CaretPosition(platform, &caret) || caret.Window != focus) return 0;
    const bool userSelection = state.SelectionWindow == focus;
    SelectionRead selection{};
    switch (ReadSelection(platform, focus, &selection)) {
        case TextPeek::Read:
            return FromReadableControl(state, platform, selection, userSelection);
        case TextPeek::ReadFailed:
            return 0;
        case TextPeek::NoEditControl:
            break;
    }
    return ThroughClipboard(state, platform, userSelection);
}
