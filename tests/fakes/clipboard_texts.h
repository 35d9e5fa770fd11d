// Texts a user may have copied or selected, made from parts whose meaning
// is known: a currency code or sign before and after (some the reading
// knows, some above 0x7F it does not), numbers grouped the usual ways, 16
// and 17 digits, and words with digits in them. Each says what the euro key
// must do with it for French Franc into euro (decimal separator ","), so the
// tests of the selection, of the clipboard's own text and of the editor
// model all take the same texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class TextMeaning : uint8_t {
    Amount,    // converts Hundredths
    Refused,   // a number, but not one to convert: a beep
    NoAmount,  // the euro key acts as itself
};

struct ClipboardSample {
    std::string Text;
    TextMeaning Meaning;
    uint64_t Hundredths;
};

inline std::vector<ClipboardSample> GeneratedClipboardTexts() {
    struct Part {
        const char* Text;
        int Kind;  // 0 nothing, 1 the pair's own currency (francs), 2 another currency, 3 not a currency
    };
    static const Part kBefore[] = {
        {"", 0},      {"FRF ", 1}, {"EUR ", 2},   {"USD", 2},  {"\xA5", 2},
        {"\x80 ", 2}, {"\xA4", 3}, {"N\xB0 ", 3}, {"abc ", 3},
    };
    static const Part kAfter[] = {
        {"", 0}, {" FRF", 1}, {" EUR", 2}, {"\xA3", 2}, {" \x80", 2}, {"\xB0", 3}, {" kg", 3}, {"%", 3},
    };
    struct Number {
        const char* Text;
        TextMeaning Meaning;
        uint64_t Hundredths;
    };
    static const Number kNumbers[] = {
        {"1.234,56", TextMeaning::Amount, 123456},
        {"1,234.56", TextMeaning::Amount, 123456},
        {"123 456", TextMeaning::Amount, 12345600},
        {"12", TextMeaning::Amount, 1200},
        {"0,5", TextMeaning::Amount, 50},
        {"1234567890123456", TextMeaning::Amount, 123456789012345600ULL},
        {"12345678901234567", TextMeaning::Refused, 0},
        {"1,234", TextMeaning::Refused, 0},  // three decimals after the system's separator
        {"1.23.4", TextMeaning::Refused, 0},
    };
    std::vector<ClipboardSample> samples;
    for (const Part& before : kBefore) {
        for (const Part& after : kAfter) {
            for (const Number& number : kNumbers) {
                ClipboardSample sample{std::string(before.Text) + number.Text + after.Text, number.Meaning,
                                       number.Hundredths};
                if (before.Kind == 3 || after.Kind == 3) sample.Meaning = TextMeaning::NoAmount;
                else if (number.Meaning == TextMeaning::Amount && (before.Kind == 2 || after.Kind == 2))
                    sample.Meaning = TextMeaning::Refused;
                samples.push_back(sample);
            }
        }
    }
    // Words with digits in them, and two numbers.
    for (const char* text : {"A4", "mp3 player", "Total 100 francs", "x1,5", "12 34", "12-34", "-", "100 FRF 200"})
        samples.push_back({text, TextMeaning::NoAmount, 0});
    return samples;
}
