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

void StoreField(uint8_t* view, BlockField field, uint32_t value) {
    if (field.Width == 1) Store8(view, field.Offset, static_cast<uint8_t>(value));
    if (field.Width == 2) Store16(view, field.Offset, static_cast<uint16_t>(value));
    if (field.Width == 4) Store32(view, field.Offset, value);
}

uint32_t LoadField(const uint8_t* view, BlockField field) {
    if (field.Width == 1) return Load8(view, field.Offset);
    if (field.Width == 2) return Load16(view, field.Offset);
    return Load32(view, field.Offset);
}

void StoreUserRateText(uint8_t* view, const char* text) {
    std::size_t i = 0;
    for (; i + 1 < kUserRateTextSize && text[i] != '\0'; ++i)
        view[kUserRateTextField.Offset + i] = static_cast<uint8_t>(text[i]);
    view[kUserRateTextField.Offset + i] = 0;
}

void LoadUserRateText(const uint8_t* view, char* out) {
    for (std::size_t i = 0; i < kUserRateTextSize; ++i) out[i] = static_cast<char>(view[kUserRateTextField.Offset + i]);
    out[kUserRateTextSize - 1] = '\0';
}

void READSETTINGS(const uint8_t* view, SettingsSnapshot* snapshot) {
    snapshot->SeparatorOn = LoadField(view, kSeparatorOnField);
    snapshot->ConfirmOn = LoadField(view, kConfirmOnField);
    snapshot->AppendSymbolOn = LoadField(view, kAppendSymbolOnField);
    snapshot->ConversionCode = static_cast<uint8_t>(LoadField(view, kConversionCodeField));
    snapshot->EuroKey = static_cast<uint8_t>(LoadField(view, kEuroKeyField));
    snapshot->DecimalKey = static_cast<uint8_t>(LoadField(view, kDecimalKeyField));
    snapshot->Scale = static_cast<int32_t>(LoadField(view, kScaleField));
    snapshot->Rate = static_cast<int32_t>(LoadField(view, kRateField));
    snapshot->LanguageId = static_cast<uint16_t>(LoadField(view, kLanguageIdField));
}
