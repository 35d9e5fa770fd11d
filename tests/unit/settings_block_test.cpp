#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "shared/settings_block.h"

namespace {

struct FieldCase {
    const char* Name;
    BlockField Field;
    uint32_t Value;
    std::size_t Offset;  // where the field must lie, written out apart from the table
    std::size_t Width;
    const char* Bytes;  // little-endian bytes expected at Offset
};

// Each store, on a block of 0xAA bytes, changes exactly its field's bytes.
const FieldCase kFieldCases[] = {
    {"SeparatorOn", kSeparatorOnField, 0x01020304, 4, 4, "\x04\x03\x02\x01"},
    {"ConfirmOn", kConfirmOnField, 1, 8, 4, "\x01\x00\x00\x00"},
    {"AppendSymbolOn", kAppendSymbolOnField, 1, 16, 4, "\x01\x00\x00\x00"},
    {"ConversionCode", kConversionCodeField, 17, 20, 1, "\x11"},
    {"EuroKey", kEuroKeyField, 0x23, 21, 1, "\x23"},
    {"DecimalKey", kDecimalKeyField, 0xBC, 22, 1, "\xBC"},
    {"Scale", kScaleField, 10000000, 23, 4, "\x80\x96\x98\x00"},
    {"Rate", kRateField, 655957, 27, 4, "\x55\x02\x0A\x00"},
    {"UserNoCents", kUserNoCentsField, 1, 31, 1, "\x01"},
    {"UserFromEuro", kUserFromEuroField, 1, 32, 1, "\x01"},
    {"LanguageId", kLanguageIdField, 0x080C, 50, 2, "\x0C\x08"},
    {"Reserved52", kReserved52Field, 0x1234, 52, 2, "\x34\x12"},
};

TEST(SettingsBlock, EachStoreWritesItsFieldAtItsOffsetAndWidthOnly) {
    for (const FieldCase& field : kFieldCases) {
        SCOPED_TRACE(field.Name);
        EXPECT_EQ(field.Field.Offset, field.Offset);
        EXPECT_EQ(field.Field.Width, field.Width);
        uint8_t block[kBlockSize];
        std::memset(block, 0xAA, sizeof block);
        StoreField(block, field.Field, field.Value);
        for (std::size_t i = 0; i < kBlockSize; ++i) {
            const bool inField = i >= field.Offset && i < field.Offset + field.Width;
            const uint8_t expected = inField ? static_cast<uint8_t>(field.Bytes[i - field.Offset]) : 0xAA;
            ASSERT_EQ(block[i], expected) << "offset " << i;
        }
        EXPECT_EQ(LoadField(block, field.Field), field.Value);
    }
    EXPECT_EQ(kUserRateTextField.Offset, 33u);
    EXPECT_EQ(kUserRateTextField.Width, 17u);
}

// READSETTINGS reads the nine fields at their offsets, Scale and Rate at
// their odd ones included, whatever the bytes around them hold.
TEST(SettingsBlock, ReadSettingsCopiesTheNineFieldsIncludingUnalignedScaleAndRate) {
    uint8_t block[kBlockSize];
    std::memset(block, 0xAA, sizeof block);
    Store32(block, 4, 1);
    Store32(block, 8, 7);  // any nonzero value counts as on; the copy keeps it
    Store32(block, 16, 1);
    block[20] = 15;
    block[21] = 0x7B;
    block[22] = 0x6E;
    Store32(block, 23, 100000000u);
    Store32(block, 27, 787564u);
    Store16(block, 50, 0x1809);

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
    Store32(block, kScaleField.Offset, 0xFFFFFFFFu);
    Store32(block, kRateField.Offset, 0x80000000u);
    SettingsSnapshot snapshot = kDefaultSnapshot;
    READSETTINGS(block, &snapshot);
    EXPECT_EQ(snapshot.Scale, -1);
    EXPECT_EQ(snapshot.Rate, INT32_MIN);
}

TEST(SettingsBlock, ALongRateTextNeverReachesLanguageId) {
    uint8_t block[kBlockSize] = {};
    StoreField(block, kLanguageIdField, 0x0407);
    StoreUserRateText(block, "123456789012345678901234567890");
    EXPECT_EQ(Load16(block, kLanguageIdField.Offset), 0x0407);
    char text[kUserRateTextSize];
    LoadUserRateText(block, text);
    EXPECT_EQ(std::string(text), "1234567890123456");
    EXPECT_EQ(block[kUserRateTextField.Offset + 16], 0);
}

TEST(SettingsBlock, LoadingARateTextWithoutItsZeroByteStaysInsideTheField) {
    uint8_t block[kBlockSize] = {};
    std::memset(block + kUserRateTextField.Offset, '7', kUserRateTextSize);  // another program's doing
    StoreField(block, kLanguageIdField, 0x4141);
    char text[kUserRateTextSize];
    LoadUserRateText(block, text);
    EXPECT_EQ(std::string(text), std::string(16, '7'));
}
}  // namespace
