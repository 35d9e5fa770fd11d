#include "controller/startup.h"

#include "controller/commands.h"
#include "controller/publish.h"

bool IsFrenchLanguage(uint16_t languageId) {
    return languageId == kLanguageFrenchFrance || languageId == kLanguageFrenchBelgium;
}

LanguageRules LanguageRulesFor(uint16_t languageId) {
    LanguageRules rules = {};
    if (IsFrenchLanguage(languageId)) {
        rules.Posted[rules.PostedCount++] = IDM_UPPER_TWO_KEY;
    } else {
        rules.GrayUpperTwoKeyItem = true;
    }
    for (const LanguageCurrencyRow& row : LanguageCurrencyTable) {
        if (row.LanguageId == languageId) {
            rules.Posted[rules.PostedCount++] = row.Command;
            break;
        }
    }
    return rules;
}

void ApplyLanguageRules(const ControllerPlatform& platform, uint16_t languageId) {
    const LanguageRules rules = LanguageRulesFor(languageId);
    if (rules.GrayUpperTwoKeyItem) GrayMenuItem(platform, IDM_UPPER_TWO_KEY);
    for (std::size_t i = 0; i < rules.PostedCount; ++i) PostCommand(platform, rules.Posted[i]);
}

uint8_t DecimalKeyFor(const char* decimalSeparatorText, uint16_t languageId) {
    if (decimalSeparatorText[0] == ',') return kVkOemComma;
    return IsFrenchLanguage(languageId) ? kVkDecimal : kVkOemPeriod;
}

void ClearBlock(const ControllerPlatform& platform) {
    for (std::size_t offset = 0; offset < kBlockSize; offset += 4) Store(platform, BlockField{offset, 4}, 0);
}

ControllerSettings InitialControllerSettings() {
    ControllerSettings settings = kDefaultSnapshot;
    settings.LanguageId = 0;  // set from the system at start-up
    return settings;
}

void PublishInitialSettings(const ControllerPlatform& platform, const ControllerSettings& settings) {
    PublishSeparatorOn(platform, settings.SeparatorOn);
    PublishConfirmOn(platform, settings.ConfirmOn);
    PublishAppendSymbolOn(platform, settings.AppendSymbolOn);
    PublishConversionCode(platform, settings.ConversionCode);
    PublishEuroKey(platform, settings.EuroKey);
    PublishDecimalKey(platform, settings.DecimalKey);
    PublishScale(platform, settings.Scale);
    PublishRate(platform, settings.Rate);
    PublishLanguageId(platform, settings.LanguageId);
    Store(platform, kReserved52Field, 0);
}
