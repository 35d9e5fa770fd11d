// The 4096-byte settings block shared between the controller and every hooked
// process: its name, its layout as a table of fields, single-field stores,
// and the hook's copy with its inverse. Works on any 4096-byte view, so the
// logic runs on a plain buffer natively.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/virtual_keys.h"

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the block is little-endian and read with native loads"
#endif

inline constexpr char kBlockName[] = "KAMBRELIX";
inline constexpr std::size_t kBlockSize = 4096;

// Where a field lies in the block: its byte offset and its width in bytes.
struct BlockField {
    std::size_t Offset;
    std::size_t Width;
};

// The layout. It is packed: Scale and Rate sit at odd offsets.
inline constexpr BlockField kSeparatorOnField = {4, 4};
inline constexpr BlockField kConfirmOnField = {8, 4};
inline constexpr BlockField kAppendSymbolOnField = {16, 4};
inline constexpr BlockField kConversionCodeField = {20, 1};
inline constexpr BlockField kEuroKeyField = {21, 1};
inline constexpr BlockField kDecimalKeyField = {22, 1};
inline constexpr BlockField kScaleField = {23, 4};
inline constexpr BlockField kRateField = {27, 4};
inline constexpr BlockField kUserNoCentsField = {31, 1};
inline constexpr BlockField kUserFromEuroField = {32, 1};
inline constexpr BlockField kUserRateTextField = {33, 17};
inline constexpr BlockField kLanguageIdField = {50, 2};
inline constexpr BlockField kReserved52Field = {52, 2};
inline constexpr std::size_t kUserRateTextSize = kUserRateTextField.Width;

// The nine published fields, as the hook copies them and as the controller
// keeps its own copy of what it published.
struct SettingsSnapshot {
    uint32_t SeparatorOn;
    uint32_t ConfirmOn;
    uint32_t AppendSymbolOn;
    uint8_t ConversionCode;
    uint8_t EuroKey;
    uint8_t DecimalKey;
    int32_t Scale;
    int32_t Rate;
    uint16_t LanguageId;
};
using ControllerSettings = SettingsSnapshot;

// Values a process works with before it has read any block, and the
// controller's initial settings: French Franc into euro, the End key, all
// options off, the comma key.
inline constexpr SettingsSnapshot kDefaultSnapshot = {
    .SeparatorOn = 0,
    .ConfirmOn = 0,
    .AppendSymbolOn = 0,
    .ConversionCode = 0,
    .EuroKey = kVkEnd,
    .DecimalKey = kVkOemComma,
    .Scale = 1000,
    .Rate = 655957,
    .LanguageId = 0x040C,
};

// Each store and load is one memory access of the field's width, so a reader
// in another process never sees a field half written.
void Store8(uint8_t* view, std::size_t offset, uint8_t value);
void Store16(uint8_t* view, std::size_t offset, uint16_t value);
void Store32(uint8_t* view, std::size_t offset, uint32_t value);
uint8_t Load8(const uint8_t* view, std::size_t offset);
uint16_t Load16(const uint8_t* view, std::size_t offset);
uint32_t Load32(const uint8_t* view, std::size_t offset);
// A field of 1, 2 or 4 bytes, the value cut to its width.
void StoreField(uint8_t* view, BlockField field, uint32_t value);
uint32_t LoadField(const uint8_t* view, BlockField field);

// The rate text field: the text is cut to 16 characters so that its zero
// byte always lies inside the field and nothing reaches LanguageId.
void StoreUserRateText(uint8_t* view, const char* text);
// Copies the field into out (at least kUserRateTextSize bytes), always
// zero-ended even when the block holds no zero byte in the field.
void LoadUserRateText(const uint8_t* view, char* out);

// The hook's per-event copy of the nine fields.
void READSETTINGS(const uint8_t* view, SettingsSnapshot* snapshot);
