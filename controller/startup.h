// Start-up's decisions: the commands and the graying that follow the system
// language, the decimal key that follows the decimal separator, the initial
// settings and their first publication in the block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/command_ids.h"
#include "controller/platform.h"
#include "shared/settings_block.h"
#include "shared/virtual_keys.h"

inline constexpr uint16_t kLanguageFrenchFrance = 0x040C;
inline constexpr uint16_t kLanguageFrenchBelgium = 0x080C;

struct LanguageCurrencyRow {
    uint16_t LanguageId;
    uint32_t Command;  // the into-euro command of that language's currency
};

// Scanned from the first row; the first match wins. French (France) is not
// here: its currency is the initial one. Besides the first language of each
// country, the table holds the system's other languages of the same country,
// which had the same money.
inline constexpr LanguageCurrencyRow LanguageCurrencyTable[] = {
    {0x0407, IDM_MARK_TO_EURO},           // German (Germany): Deutsche Mark
    {0x0413, IDM_GUILDER_TO_EURO},        // Dutch (Netherlands): Dutch Guilder
    {0x040B, IDM_FINNISH_MARK_TO_EURO},   // Finnish: Finnish Mark
    {0x0C07, IDM_SCHILLING_TO_EURO},      // German (Austria): Schilling
    {0x1809, IDM_PUNT_TO_EURO},           // English (Ireland): Irish Punt
    {0x080C, IDM_BELGIAN_FRANC_TO_EURO},  // French (Belgium): Belgian Franc
    {0x0410, IDM_LIRA_TO_EURO},           // Italian (Italy): Lira
    {0x040A, IDM_PESETA_TO_EURO},         // Spanish (Spain, traditional sort): Peseta
    {0x0816, IDM_ESCUDO_TO_EURO},         // Portuguese (Portugal): Escudo
    {0x0C0A, IDM_PESETA_TO_EURO},         // Spanish (Spain, modern sort), what Spanish systems report
    {0x0403, IDM_PESETA_TO_EURO},         // Catalan (Spain)
    {0x042D, IDM_PESETA_TO_EURO},         // Basque (Spain)
    {0x0456, IDM_PESETA_TO_EURO},         // Galician (Spain)
    {0x0813, IDM_BELGIAN_FRANC_TO_EURO},  // Dutch (Belgium)
    {0x081D, IDM_FINNISH_MARK_TO_EURO},   // Swedish (Finland)
    {0x0C3B, IDM_FINNISH_MARK_TO_EURO},   // Sami, Northern (Finland)
    {0x203B, IDM_FINNISH_MARK_TO_EURO},   // Sami, Skolt (Finland)
    {0x243B, IDM_FINNISH_MARK_TO_EURO},   // Sami, Inari (Finland)
    {0x0462, IDM_GUILDER_TO_EURO},        // Frisian (Netherlands)
    {0x083C, IDM_PUNT_TO_EURO},           // Irish (Ireland)
    {0x042E, IDM_MARK_TO_EURO},           // Upper Sorbian (Germany)
    {0x082E, IDM_MARK_TO_EURO},           // Lower Sorbian (Germany)
    // Luxembourg's franc went at par with Belgium's.
    {0x140C, IDM_BELGIAN_FRANC_TO_EURO},  // French (Luxembourg)
    {0x1007, IDM_BELGIAN_FRANC_TO_EURO},  // German (Luxembourg)
    {0x046E, IDM_BELGIAN_FRANC_TO_EURO},  // Luxembourgish (Luxembourg)
    // The countries that adopted the euro later. The system has no language
    // identifier for Cyprus, nor for another language of these countries.
    {0x0408, IDM_DRACHMA_TO_EURO},       // Greek (Greece)
    {0x0424, IDM_TOLAR_TO_EURO},         // Slovenian (Slovenia)
    {0x043A, IDM_MALTESE_LIRA_TO_EURO},  // Maltese (Malta)
    {0x041B, IDM_KORUNA_TO_EURO},        // Slovak (Slovakia)
    {0x0425, IDM_KROON_TO_EURO},         // Estonian (Estonia)
    {0x0426, IDM_LATS_TO_EURO},          // Latvian (Latvia)
    {0x0427, IDM_LITAS_TO_EURO},         // Lithuanian (Lithuania)
    {0x041A, IDM_KUNA_TO_EURO},          // Croatian (Croatia)
    {0x0402, IDM_LEV_TO_EURO},           // Bulgarian (Bulgaria)
};

bool IsFrenchLanguage(uint16_t languageId);

// What the language asks for: the "²" euro key or its item grayed, then the
// currency of the language, if any.
struct LanguageRules {
    bool GrayUpperTwoKeyItem;
    std::size_t PostedCount;
    uint32_t Posted[2];  // in the order they are posted
};
LanguageRules LanguageRulesFor(uint16_t languageId);

// Grays the "²" item or posts its command, then posts the language's currency.
void ApplyLanguageRules(const ControllerPlatform& platform, uint16_t languageId);

// decimalSeparatorText: what the system gives, of which only the first
// character counts; an empty text is not ",".
uint8_t DecimalKeyFor(const char* decimalSeparatorText, uint16_t languageId);

// Every byte of the block zero, as a block made afresh is. Another process
// that holds the block open (a program that opened it, the handle of an
// instance not yet gone) keeps the old one alive with what it held, and the
// start-up values and the user-defined fields of a first start would
// otherwise be mixed with that.
void ClearBlock(const ControllerPlatform& platform);

// kDefaultSnapshot, with LanguageId 0 until the system's is known.
ControllerSettings InitialControllerSettings();

// Every published field in its fixed order, LanguageId again, and 0 at offset 52.
void PublishInitialSettings(const ControllerPlatform& platform, const ControllerSettings& settings);
