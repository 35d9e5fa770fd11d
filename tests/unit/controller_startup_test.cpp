#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controller/commands.h"
#include "controller/controller_state.h"
#include "controller/publish.h"
#include "controller/startup.h"
#include "tests/fakes/fake_controller_platform.h"

namespace {

struct LanguageCase {
    uint16_t LanguageId;
    bool Grayed;
    std::vector<uint32_t> Posted;
};

TEST(ControllerStartup, LanguageRulesPostTheEuroKeyThenTheCurrencyOrGrayTheUpperTwoKey) {
    const LanguageCase cases[] = {
        {0x040C, false, {104}},       // French (France): the initial currency stays
        {0x080C, false, {104, 119}},  // French (Belgium): both, in this order
        {0x0407, true, {109}},       {0x0413, true, {111}}, {0x040B, true, {113}}, {0x0C07, true, {115}},
        {0x1809, true, {117}},       {0x0410, true, {121}}, {0x040A, true, {123}},  // traditional sort only
        {0x0816, true, {125}},       {0x0409, true, {}},  // English (United States): no rule at all
        {0x0C0A, true, {123}},                            // Spanish, modern sort: what Spanish systems report
        {0x0403, true, {123}},                            // Catalan (Spain)
        {0x042D, true, {123}},                            // Basque (Spain)
        {0x0456, true, {123}},                            // Galician (Spain)
        {0x0813, true, {119}},                            // Dutch (Belgium): Belgian Francs, no "²" rule
        {0x081D, true, {113}},                            // Swedish (Finland)
        {0x0C3B, true, {113}},                            // Sami, Northern (Finland)
        {0x203B, true, {113}},                            // Sami, Skolt (Finland)
        {0x243B, true, {113}},                            // Sami, Inari (Finland)
        {0x0462, true, {111}},                            // Frisian (Netherlands)
        {0x083C, true, {117}},                            // Irish (Ireland)
        {0x042E, true, {109}},                            // Upper Sorbian (Germany)
        {0x082E, true, {109}},                            // Lower Sorbian (Germany)
        {0x100C, true, {}},                               // French (Switzerland): another country's money
        {0x140C, true, {119}},  // French (Luxembourg): the Belgian Franc, at par, and no "²" rule
        {0x1007, true, {119}},  // German (Luxembourg)
        {0x046E, true, {119}},  // Luxembourgish
        {0x0408, true, {144}},  // Greek (Greece): Greek Drachma
        {0x0424, true, {146}},  // Slovenian: Slovenian Tolar
        {0x043A, true, {150}},  // Maltese: Maltese Lira
        {0x041B, true, {152}},  // Slovak: Slovak Koruna
        {0x0425, true, {154}},  // Estonian: Estonian Kroon
        {0x0426, true, {156}},  // Latvian: Latvian Lats
        {0x0427, true, {158}},  // Lithuanian: Lithuanian Litas
        {0x041A, true, {160}},  // Croatian (Croatia): Croatian Kuna
        {0x0402, true, {162}},  // Bulgarian: Bulgarian Lev
        {0x101A, true, {}},     // Croatian (Bosnia and Herzegovina): another country's money
        {0x081A, true, {}},     // Serbian (Latin, Serbia), of the same primary language
        {0x0810, true, {}},     // Italian (Switzerland)
        {0x041D, true, {}},     // Swedish (Sweden)
        {0x0807, true, {}},     // German (Switzerland)
        {0x0000, true, {}},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "language 0x" << c.LanguageId);
        const LanguageRules rules = LanguageRulesFor(c.LanguageId);
        EXPECT_EQ(rules.GrayUpperTwoKeyItem, c.Grayed);
        EXPECT_EQ(std::vector<uint32_t>(rules.Posted, rules.Posted + rules.PostedCount), c.Posted);
    }
}

TEST(ControllerStartup, ApplyingTheRulesGraysOrPostsThroughThePlatformInOrder) {
    FakeController belgian;
    ApplyLanguageRules(MakeFakeControllerPlatform(belgian), 0x080C);
    EXPECT_EQ(belgian.Posted, (std::vector<uint32_t>{104, 119}));
    EXPECT_TRUE(belgian.GrayedItems.empty());

    FakeController german;
    ApplyLanguageRules(MakeFakeControllerPlatform(german), 0x0407);
    EXPECT_EQ(german.Calls, (std::vector<std::string>{"GrayMenuItem", "PostCommand"}));
    EXPECT_EQ(german.GrayedItems, (std::set<uint32_t>{104}));
    EXPECT_EQ(german.Posted, (std::vector<uint32_t>{109}));
}

TEST(ControllerStartup, DecimalKeyFollowsTheFirstCharacterOfTheSeparatorAndTheLanguage) {
    struct Case {
        const char* Separator;
        uint16_t LanguageId;
        uint8_t DecimalKey;
    };
    const Case cases[] = {
        {",", 0x0407, 0xBC},
        {",", 0x040C, 0xBC},
        {",", 0x0409, 0xBC},
        {".", 0x040C, 0x6E},
        {".", 0x080C, 0x6E},
        {".", 0x0409, 0xBE},
        {".", 0x0407, 0xBE},
        {"", 0x040C, 0x6E},
        {"", 0x0409, 0xBE},  // present but empty: not
                             // ","
        {",.", 0x0409, 0xBC},
        {".,", 0x0409, 0xBE},
        {" ,", 0x040C, 0x6E},  // only the first character counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "separator \"" << c.Separator << "\" language " << c.LanguageId);
        EXPECT_EQ(DecimalKeyFor(c.Separator, c.LanguageId), c.DecimalKey);
    }
}

TEST(ControllerStartup, InitialStateIsFrenchFrancIntoEuroWithTheEndKeyAndAllOptionsOff) {
    const ControllerState state = InitialControllerState();
    EXPECT_EQ(state.Settings.SeparatorOn, 0u);
    EXPECT_EQ(state.Settings.ConfirmOn, 0u);
    EXPECT_EQ(state.Settings.AppendSymbolOn, 0u);
    EXPECT_EQ(state.Settings.ConversionCode, 0);
    EXPECT_EQ(state.Settings.EuroKey, 0x23);
    EXPECT_EQ(state.Settings.DecimalKey, 0xBC);
    EXPECT_EQ(state.Settings.Scale, 1000);
    EXPECT_EQ(state.Settings.Rate, 655957);
    EXPECT_EQ(state.CheckedConversionId, 102u);
    EXPECT_EQ(state.CheckedEuroKeyId, 105u);
    EXPECT_STREQ(state.DecimalSeparatorText, ",");
}

TEST(ControllerStartup, PublishWritesLanguageIdFirstThenEveryFieldInOrderAndZeroAtOffset52) {
    FakeController fake;
    std::memset(fake.Block, 0xAA, sizeof fake.Block);
    const ControllerPlatform platform = MakeFakeControllerPlatform(fake);
    ControllerSettings settings = InitialControllerSettings();
    settings.DecimalKey = 0x6E;
    settings.LanguageId = 0x080C;

    PublishLanguageId(platform, settings.LanguageId);
    PublishInitialSettings(platform, settings);

    const std::vector<StoreRecord> expected = {
        {50, 2, 0x080C}, {4, 4, 0},     {8, 4, 0},       {16, 4, 0},      {20, 1, 0}, {21, 1, 0x23},
        {22, 1, 0x6E},   {23, 4, 1000}, {27, 4, 655957}, {50, 2, 0x080C}, {52, 2, 0},
    };
    ASSERT_EQ(fake.Stores.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fake.Stores[i].Offset, expected[i].Offset);
        EXPECT_EQ(fake.Stores[i].Width, expected[i].Width);
        EXPECT_EQ(fake.Stores[i].Value, expected[i].Value);
    }
    // Reserved words and the user-defined fields are not written.
    for (std::size_t i : {0u, 3u, 12u, 15u, 31u, 32u, 33u, 49u, 54u, 4095u}) EXPECT_EQ(fake.Block[i], 0xAA) << i;
}

// Start-up's decisions end to end: the initial publication, then the posted
// commands taken from the loop through the menu handlers.
struct StartedSystem {
    FakeController fake;
    ControllerState state = InitialControllerState();

    // found: the block as another process holds it open, or a new one.
    StartedSystem(uint16_t languageId, const char* separator, const uint8_t* found = nullptr) {
        if (found != nullptr) std::memcpy(fake.Block, found, kBlockSize);
        const ControllerPlatform platform = MakeFakeControllerPlatform(fake);
        ClearBlock(platform);
        state.Settings.LanguageId = languageId;
        PublishLanguageId(platform, languageId);
        ApplyLanguageRules(platform, languageId);
        state.Settings.DecimalKey = DecimalKeyFor(separator, languageId);
        PublishInitialSettings(platform, state.Settings);
        const std::vector<uint32_t> posted = fake.Posted;
        for (uint32_t command : posted) HandleCommand(state, platform, command, 0);
    }
};

TEST(ControllerStartup, ASystemStartsWithTheChoicesOfItsLanguage) {
    struct Case {
        uint16_t LanguageId;
        const char* Separator;
        std::set<uint32_t> Checked;
        bool UpperTwoGrayed;
        uint8_t ConversionCode;
        uint32_t Scale;
        uint32_t Rate;
        uint8_t EuroKey;
        uint8_t DecimalKey;
    };
    const Case cases[] = {
        {0x0407, ",", {109, 105}, true, 1, 1000, 195583, 0x23, 0xBC},   // German (Germany)
        {0x080C, ".", {119, 104}, false, 6, 100, 403399, 0xDE, 0x6E},   // French (Belgium)
        {0x040C, ".", {102, 104}, false, 0, 1000, 655957, 0xDE, 0x6E},  // French (France)
        {0x0409, ".", {102, 105}, true, 0, 1000, 655957, 0x23, 0xBE},   // outside every rule
        {0x0402, ",", {162, 105}, true, 0, 1000, 195583, 0x23, 0xBC},   // Bulgarian: into euro, in the submenu
        {0x0408, ",", {144, 105}, true, 6, 10, 340750, 0x23, 0xBC},     // Greek (Greece)
        {0x140C, ",", {119, 105}, true, 6, 100, 403399, 0x23, 0xBC},    // French (Luxembourg)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.LanguageId);
        StartedSystem system(c.LanguageId, c.Separator);
        EXPECT_EQ(system.fake.CheckedItems, c.Checked);
        EXPECT_EQ(system.fake.GrayedItems.count(104) == 1, c.UpperTwoGrayed);
        EXPECT_EQ(Load8(system.fake.Block, kConversionCodeField.Offset), c.ConversionCode);
        EXPECT_EQ(Load32(system.fake.Block, kScaleField.Offset), c.Scale);
        EXPECT_EQ(Load32(system.fake.Block, kRateField.Offset), c.Rate);
        EXPECT_EQ(Load8(system.fake.Block, kEuroKeyField.Offset), c.EuroKey);
        EXPECT_EQ(Load8(system.fake.Block, kDecimalKeyField.Offset), c.DecimalKey);
        EXPECT_EQ(Load16(system.fake.Block, kLanguageIdField.Offset), c.LanguageId);
    }
}

// Another program holds the block open with old contents as the controller
// starts: start-up writes all of it, the start-up values, the user-defined
// fields as at a first start and every other byte zero.
TEST(ControllerStartup, AStartOnABlockHeldOpenWritesTheWholeBlock) {
    uint8_t stale[kBlockSize];
    std::memset(stale, 0x5A, sizeof stale);
    StoreUserRateText(stale, "9.99999");
    StoreField(stale, kUserNoCentsField, 1);
    StoreField(stale, kUserFromEuroField, 1);
    const StartedSystem system(0x0409, ",", stale);

    uint8_t expected[kBlockSize] = {};
    Store8(expected, 21, 0x23);
    Store8(expected, 22, 0xBC);
    Store32(expected, 23, 1000);
    Store32(expected, 27, 655957);
    Store16(expected, 50, 0x0409);
    EXPECT_EQ(std::vector<uint8_t>(system.fake.Block, system.fake.Block + kBlockSize),
              std::vector<uint8_t>(expected, expected + kBlockSize));
}

}  // namespace
