#include "hook/clipboard.h"

#include "hook/capture.h"
#include "hook/convert.h"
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

// [begin, end) without blanks, then without one currency sign or code at
// each end. False when something else is left at an end.
bool StripSurroundings(const unsigned char* text, std::size_t* begin, std::size_t* end) {
    std::size_t b = *begin, e = *end;
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    if (b < e && IsCurrencySign(text[b])) ++b;
    else if (e - b >= 3 && IsCapital(text[b]) && IsCapital(text[b + 1]) && IsCapital(text[b + 2])) b += 3;
    if (e > b && IsCurrencySign(text[e - 1])) --e;
    else if (e - b >= 3 && IsCapital(text[e - 1]) && IsCapital(text[e - 2]) && IsCapital(text[e - 3])) e -= 3;
    while (b < e && IsBlank(text[b])) ++b;
    while (e > b && IsBlank(text[e - 1])) --e;
    *begin = b;
    *end = e;
    return b < e && IsDigit(text[b]) && IsDigit(text[e - 1]);
}

}  // namespace

ClipboardReading ParseClipboardText(HookState& state, const char* rawText, std::size_t size) {
    const unsigned char* text = reinterpret_cast<const unsigned char*>(rawText);
    std::size_t end = 0;
    while (end < size && text[end] != '\0') ++end;
    std::size_t begin = 0;
    if (!StripSurroundings(text, &begin, &end)) return ClipboardReading::NotAnAmount;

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
        state.Amount.Slots[16] = text[groupStart[last]];
        state.Amount.Slots[17] = groupLength[last] == 2 ? text[groupStart[last] + 1] : kZeroDigit;
    }
    return ClipboardReading::Amount;
}

int32_t ClipboardCapture(HookState& state, const HookPlatform& platform) {
    CopySelection(platform);
    const char* text = nullptr;
    std::size_t size = 0;
    if (!OpenClipboardText(platform, &text, &size)) {
        RESETCAPTURE(state);
        return 0;
    }
    switch (ParseClipboardText(state, text, size)) {
        case ClipboardReading::NotAnAmount:
            CloseClipboardText(platform);
            RESETCAPTURE(state);
            return 0;
        case ClipboardReading::Refused:
            CloseClipboardText(platform);
            return DeclineConversion(state, platform);
        case ClipboardReading::Amount:
            break;
    }
    if (!CONVERTAMOUNT(state)) {
        CloseClipboardText(platform);
        return DeclineConversion(state, platform);
    }
    EmptyAndCloseClipboard(platform);
    return TypeResult(state, platform);
}
