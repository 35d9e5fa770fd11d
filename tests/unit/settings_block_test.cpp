#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shared/settings_block.h"

namespace {

struct FieldCase {
    const char* Name;
    void (*Store)(uint8_t* view);
    std::size_t Offset;
    std::size_t Width;
    const char* Bytes;  // little-endian bytes expected at Offset
};

// Each store, on a block of 0xAA bytes, changes exactly its field's bytes.
const FieldCase kFieldCases[] = {
    {"SeparatorOn", [](uint8_t* v) { StoreSeparatorOn(v, 0x01020304); }, 4, 4, "\x04\x03\x02\x01"},
    {"ConfirmOn", [](uint8_t* v) { StoreConfirmOn(v, 1); }, 8, 4, "\x01\x00\x00\x00"},
    {"AppendSymbolOn", [](uint8_t* v) { StoreAppendSymbolOn(v, 1); }, 16, 4, "\x01\x00\x00\x00"},
    {"ConversionCode", [](uint8_t* v) { StoreConversionCode(v, 17); }, 20, 1, "\x11"},
    {"EuroKey", [](uint8_t* v) { StoreEuroKey(v, 0x23); }, 21, 1, "\x23"},
    {"DecimalKey", [](uint8_t* v) { StoreDecimalKey(v, 0xBC); }, 22, 1, "\xBC"},
    {"Scale", [](uint8_t* v) { StoreScale(v, 10000000); }, 23, 4, "\x80\x96\x98\x00"},
    {"Rate", [](uint8_t* v) { StoreRate(v, 655957); }, 27, 4, "\x55\x02\x0A\x00"},
    {"UserNoCents", [](uint8_t* v) { StoreUserNoCents(v, 1); }, 31, 1, "\x01"},
    {"UserFromEuro", [](uint8_t* v) { StoreUserFromEuro(v, 1); }, 32, 1, "\x01"},
    {"LanguageId", [](uint8_t* v) { StoreLanguageId(v, 0x080C); }, 50, 2, "\x0C\x08"},
};

TEST(SettingsBlock, EachStoreWritesItsFieldAtItsOffsetAndWidthOnly) {
    for (const FieldCase& field : kFieldCases) {
        SCOPED_TRACE(field.Name);
        uint8_t block[kBlockSize];
        std::memset(block, 0xAA, sizeof block);
        field.Store(block);
        for (std::size_t i = 0; i < kBlockSize; ++i) {
            const bool inField = i >= field.Offset && i < field.Offset + field.Width;
            const uint8_t expected = inField ? static_cast<uint8_t>(field.Bytes[i - field.Offset]) : 0xAA;
            ASSERT_EQ(block[i], expected) << "offset " << i;
        }
    }
}

TEST(SettingsBlock, ReadSettingsCopiesTheNineFieldsIncludingUnalignedScaleAndRate) {
    uint8_t block[kBlockSize] = {};
    StoreSeparatorOn(block, 1);
    StoreConfirmOn(block, 7);  // any nonzero value counts as on; the copy keeps it
    StoreAppendSymbolOn(block, 1);
    StoreConversionCode(block, 15);
    StoreEuroKey(block, 0x7B);
    StoreDecimalKey(block, 0x6E);
    StoreScale(block, 100000000);
    StoreRate(block, 787564);
    StoreLanguageId(block, 0x1809);
    SettingsSnapshot snapshot = kDefaultSnapshot;
    READSETTINGS(block, &snapshot);
    EXPECT_EQ(snapshot.SeparatorOn, 1u);
    EXPECT_EQ(snapshot.ConfirmOn, 7u);
    EXPECT_EQ(snapshot.AppendSymbolOn, 1u);
    EXPECT_EQ(snapshot.ConversionCode, 15);
    EXPECT_EQ(snapshot.EuroKey, 0x7B);
    EXPECT_EQ(snapshot.DecimalKey, 0x6E);
    EXPECT_EQ(snapshot.Scale, 100000000);
    EXPECT_EQ(snapshot.Rate, 787564);
    EXPECT_EQ(snapshot.LanguageId, 0x1809);
}

TEST(SettingsBlock, ReadSettingsTakesScaleAndRateAsSigned) {
    uint8_t block[kBlockSize] = {};
    Store32(block, kScaleOffset, 0xFFFFFFFFu);
    Store32(block, kRateOffset, 0x80000000u);
    SettingsSnapshot snapshot = kDefaultSnapshot;
    READSETTINGS(block, &snapshot);
    EXPECT_EQ(snapshot.Scale, -1);
    EXPECT_EQ(snapshot.Rate, INT32_MIN);
}

TEST(SettingsBlock, ALongRateTextNeverReachesLanguageId) {
    uint8_t block[kBlockSize] = {};
    StoreLanguageId(block, 0x0407);
    StoreUserRateText(block, "123456789012345678901234567890");
    EXPECT_EQ(Load16(block, kLanguageIdOffset), 0x0407);
    char text[kUserRateTextSize];
    LoadUserRateText(block, text);
    EXPECT_EQ(std::string(text), "1234567890123456");
    EXPECT_EQ(block[kUserRateTextOffset + 16], 0);
}

TEST(SettingsBlock, LoadingARateTextWithoutItsZeroByteStaysInsideTheField) {
    uint8_t block[kBlockSize] = {};
    std::memset(block + kUserRateTextOffset, '7', kUserRateTextSize);  // another program's doing
    StoreLanguageId(block, 0x4141);
    char text[kUserRateTextSize];
    LoadUserRateText(block, text);
    EXPECT_EQ(std::string(text), std::string(16, '7'));
}
}  // namespace
