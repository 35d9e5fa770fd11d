#include "shared/settings_block.h"

#include <cstring>

void Store8(uint8_t* view, std::size_t offset, uint8_t value) { view[offset] = value; }
void Store16(uint8_t* view, std::size_t offset, uint16_t value) { std::memcpy(view + offset, &value, 2); }
void Store32(uint8_t* view, std::size_t offset, uint32_t value) { std::memcpy(view + offset, &value, 4); }

uint8_t Load8(const uint8_t* view, std::size_t offset) { return view[offset]; }

uint16_t Load16(const uint8_t* view, std::size_t offset) {
    uint16_t value;
    std::memcpy(&value, view + offset, 2);
    return value;
}

uint32_t Load32(const uint8_t* view, std::size_t offset) {
    uint32_t value;
    std::memcpy(&value, view + offset, 4);
    return value;
}

void StoreSeparatorOn(uint8_t* view, uint32_t value) { Store32(view, kSeparatorOnOffset, value); }
void StoreConfirmOn(uint8_t* view, uint32_t value) { Store32(view, kConfirmOnOffset, value); }
void StoreAppendSymbolOn(uint8_t* view, uint32_t value) { Store32(view, kAppendSymbolOnOffset, value); }
void StoreConversionCode(uint8_t* view, uint8_t value) { Store8(view, kConversionCodeOffset, value); }
void StoreEuroKey(uint8_t* view, uint8_t value) { Store8(view, kEuroKeyOffset, value); }
void StoreDecimalKey(uint8_t* view, uint8_t value) { Store8(view, kDecimalKeyOffset, value); }
void StoreScale(uint8_t* view, int32_t value) { Store32(view, kScaleOffset, static_cast<uint32_t>(value)); }
void StoreRate(uint8_t* view, int32_t value) { Store32(view, kRateOffset, static_cast<uint32_t>(value)); }
void StoreLanguageId(uint8_t* view, uint16_t value) { Store16(view, kLanguageIdOffset, value); }
void StoreUserNoCents(uint8_t* view, uint8_t value) { Store8(view, kUserNoCentsOffset, value); }
void StoreUserFromEuro(uint8_t* view, uint8_t value) { Store8(view, kUserFromEuroOffset, value); }

void StoreUserRateText(uint8_t* view, const char* text) {
    std::size_t i = 0;
    for (; i + 1 < kUserRateTextSize && text[i] != '\0'; ++i) view[kUserRateTextOffset + i] = static_cast<uint8_t>(text[i]);
    view[kUserRateTextOffset + i] = 0;
}

void LoadUserRateText(const uint8_t* view, char* out) {
    for (std::size_t i = 0; i < kUserRateTextSize; ++i) out[i] = static_cast<char>(view[kUserRateTextOffset + i]);
    out[kUserRateTextSize - 1] = '\0';
}

uint8_t LoadUserNoCents(const uint8_t* view) { return Load8(view, kUserNoCentsOffset); }
uint8_t LoadUserFromEuro(const uint8_t* view) { return Load8(view, kUserFromEuroOffset); }

void READSETTINGS(const uint8_t* view, SettingsSnapshot* snapshot) {
    snapshot->SeparatorOn = Load32(view, kSeparatorOnOffset);
    snapshot->ConfirmOn = Load32(view, kConfirmOnOffset);
    snapshot->AppendSymbolOn = Load32(view, kAppendSymbolOnOffset);
    snapshot->ConversionCode = Load8(view, kConversionCodeOffset);
    snapshot->EuroKey = Load8(view, kEuroKeyOffset);
    snapshot->DecimalKey = Load8(view, kDecimalKeyOffset);
    snapshot->Scale = static_cast<int32_t>(Load32(view, kScaleOffset));
    snapshot->Rate = static_cast<int32_t>(Load32(view, kRateOffset));
    snapshot->LanguageId = Load16(view, kLanguageIdOffset);
}
