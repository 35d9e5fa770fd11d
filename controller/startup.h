// Start-up's decisions: the commands and the graying that follow the system
// language, the decimal key that follows the decimal separator, the initial
// settings and their first publication in the block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/platform.h"
#include "shared/settings_block.h"

inline constexpr uint16_t kLanguageFrenchFrance = 0x040C;
inline constexpr uint16_t kLanguageFrenchBelgium = 0x080C;

inline constexpr uint8_t kVkOemComma = 0xBC;
inline constexpr uint8_t kVkOemPeriod = 0xBE;
inline constexpr uint8_t kVkDecimal = 0x6E;

struct LanguageCurrencyRow {
    uint16_t LanguageId;
    uint32_t Command;  // the into-euro command of that language's currency
};

// Scanned from the first row; the first match wins. French (France) is not
// here: its currency is the initial one. Besides the first language of each
// country, the table holds the system's other languages of the same country,
// which had the same money.
inline constexpr LanguageCurrencyRow LanguageCurrencyTable[] = {
    {0x0407, 109},  // German (Germany): Deutsche Mark
    {0x0413, 111},  // Dutch (Netherlands): Dutch Guilder
    {0x040B, 113},  // Finnish: Finnish Mark
    {0x0C07, 115},  // German (Austria): Schilling
    {0x1809, 117},  // English (Ireland): Irish Punt
    {0x080C, 119},  // French (Belgium): Belgian Franc
    {0x0410, 121},  // Italian (Italy): Lira
    {0x040A, 123},  // Spanish (Spain, traditional sort): Peseta
    {0x0816, 125},  // Portuguese (Portugal): Escudo
    {0x0C0A, 123},  // Spanish (Spain, modern sort), what Spanish systems report
    {0x0403, 123},  // Catalan (Spain)
    {0x042D, 123},  // Basque (Spain)
    {0x0456, 123},  // Galician (Spain)
    {0x0813, 119},  // Dutch (Belgium)
    {0x081D, 113},  // Swedish (Finland)
    {0x0C3B, 113},  // Sami, Northern (Finland)
    {0x203B, 113},  // Sami, Skolt (Finland)
    {0x243B, 113},  // Sami, Inari (Finland)
    {0x0462, 111},  // Frisian (Netherlands)
    {0x083C, 117},  // Irish (Ireland)
    {0x042E, 109},  // Upper Sorbian (Germany)
    {0x082E, 109},  // Lower Sorbian (Germany)
};
inline constexpr std::size_t kLanguageCurrencyRows = sizeof LanguageCurrencyTable / sizeof LanguageCurrencyTable[0];

bool IsFrenchLanguage(uint16_t languageId);

// What the language asks for: the "²" euro key or its item grayed, then the
// currency of the language, if any.
struct LanguageRules {
    bool GrayUpperTwoKeyItem;
    std::size_t PostedCount;
    uint32_t Posted[2];  // in the order they are posted
};
LanguageRules LanguageRulesFor(uint16_t languageId);

// Grays item 104 or posts its command, then posts the language's currency.
void APPLYLANGUAGERULES(const ControllerPlatform& platform, uint16_t languageId);

// decimalSeparatorText: what the system gives, of which only the first
// character counts; an empty text is not ",".
uint8_t DecimalKeyFor(const char* decimalSeparatorText, uint16_t languageId);

// French Franc into euro, the End key, all options off, the comma key.
ControllerSettings InitialControllerSettings();

// Right after the block is mapped.
void PUBLISHLANGUAGEID(const ControllerPlatform& platform, uint16_t languageId);
// Every published field in its fixed order, LanguageId again, and 0 at offset 52.
void PUBLISHINITIALSETTINGS(const ControllerPlatform& platform, const ControllerSettings& settings);
