// The 4096-byte settings block shared between the controller and every hooked
// process: its name, its byte layout, single-field stores and the hook's copy.
// Works on any 4096-byte view, so the logic runs on a plain buffer natively.
#pragma once

#include <cstddef>
#include <cstdint>

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "the block is little-endian and read with native loads"
#endif

inline constexpr char kBlockName[] = "KAMBRELIX";
inline constexpr std::size_t kBlockSize = 4096;

// Byte offsets. The layout is packed: Scale and Rate sit at odd offsets.
inline constexpr std::size_t kSeparatorOnOffset = 4;      // 4 bytes
inline constexpr std::size_t kConfirmOnOffset = 8;        // 4 bytes
inline constexpr std::size_t kAppendSymbolOnOffset = 16;  // 4 bytes
inline constexpr std::size_t kConversionCodeOffset = 20;  // 1 byte
inline constexpr std::size_t kEuroKeyOffset = 21;         // 1 byte
inline constexpr std::size_t kDecimalKeyOffset = 22;      // 1 byte
inline constexpr std::size_t kScaleOffset = 23;           // 4 bytes
inline constexpr std::size_t kRateOffset = 27;            // 4 bytes
inline constexpr std::size_t kUserNoCentsOffset = 31;     // 1 byte
inline constexpr std::size_t kUserFromEuroOffset = 32;    // 1 byte
inline constexpr std::size_t kUserRateTextOffset = 33;    // 17 bytes
inline constexpr std::size_t kUserRateTextSize = 17;
inline constexpr std::size_t kLanguageIdOffset = 50;      // 2 bytes
inline constexpr std::size_t kReserved52Offset = 52;      // 2 bytes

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

// Values a process works with before it has read any block.
inline constexpr SettingsSnapshot kDefaultSnapshot = {0, 0, 0, 0, 0x23, 0xBC, 1000, 655957, 0x040C};

// Each store and load is one memory access of the field's width, so a reader
// in another process never sees a field half written.
void Store8(uint8_t* view, std::size_t offset, uint8_t value);
void Store16(uint8_t* view, std::size_t offset, uint16_t value);
void Store32(uint8_t* view, std::size_t offset, uint32_t value);
uint8_t Load8(const uint8_t* view, std::size_t offset);
uint16_t Load16(const uint8_t* view, std::size_t offset);
uint32_t Load32(const uint8_t* view, std::size_t offset);

// Controller-side stores of single fields.
void StoreSeparatorOn(uint8_t* view, uint32_t value);
void StoreConfirmOn(uint8_t* view, uint32_t value);
void StoreAppendSymbolOn(uint8_t* view, uint32_t value);
void StoreConversionCode(uint8_t* view, uint8_t value);
void StoreEuroKey(uint8_t* view, uint8_t value);
void StoreDecimalKey(uint8_t* view, uint8_t value);
void StoreScale(uint8_t* view, int32_t value);
void StoreRate(uint8_t* view, int32_t value);
void StoreLanguageId(uint8_t* view, uint16_t value);
void StoreUserNoCents(uint8_t* view, uint8_t value);
void StoreUserFromEuro(uint8_t* view, uint8_t value);

// The rate text field: the text is cut to 16 characters so that its zero
// byte always lies inside the field and nothing reaches LanguageId.
void StoreUserRateText(uint8_t* view, const char* text);
// Copies the field into out (at least kUserRateTextSize bytes), always
// zero-ended even when the block holds no zero byte in the field.
void LoadUserRateText(const uint8_t* view, char* out);
uint8_t LoadUserNoCents(const uint8_t* view);
uint8_t LoadUserFromEuro(const uint8_t* view);

// The hook's per-event copy of the nine fields.
void READSETTINGS(const uint8_t* view, SettingsSnapshot* snapshot);
