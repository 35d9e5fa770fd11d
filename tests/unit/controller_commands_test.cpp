#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "controller/commands.h"
#include "controller/controller_state.h"
#include "tests/fakes/fake_controller_platform.h"

namespace {

// The first ten currencies, User Defined and the later currencies' submenu.
const std::set<uint32_t> kConversionGroup = {102, 103, 109, 110, 111, 112, 113, 114, 115, 116, 117, 118, 119, 120,
                                             121, 122, 123, 124, 125, 126, 131, 144, 145, 146, 147, 148, 149, 150,
                                             151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163};
const std::set<uint32_t> kEuroKeyGroup = {104, 105, 129, 130};

std::set<uint32_t> CheckedIn(const FakeController& fake, const std::set<uint32_t>& group) {
    std::set<uint32_t> checked;
    for (uint32_t item : fake.CheckedItems) {
        if (group.count(item)) checked.insert(item);
    }
    return checked;
}

struct CommandsTest : ::testing::Test {
    FakeController fake;
    ControllerPlatform platform = MakeFakeControllerPlatform(fake);
    ControllerState state = InitialControllerState();

    void SetUp() override { state.MainWindow = kFakeMainWindow; }
    void Command(uint32_t wParam, uint32_t lParam = 0) { HandleCommand(state, platform, wParam, lParam); }
};

struct CurrencyRow {
    uint32_t Command;
    uint8_t ConversionCode;
    uint32_t Scale;
    uint32_t Rate;
};

const CurrencyRow kCurrencyRows[] = {
    {102, 0, 1000, 655957}, {103, 10, 10000000, 655957}, {109, 1, 1000, 195583},  {110, 11, 10000000, 195583},
    {111, 2, 1000, 220371}, {112, 12, 10000000, 220371}, {113, 3, 1000, 594573},  {114, 13, 10000000, 594573},
    {115, 4, 100, 137603},  {116, 14, 1000000, 137603},  {117, 5, 10000, 787564}, {118, 15, 100000000, 787564},
    {119, 6, 100, 403399},  {120, 16, 1000000, 403399},  {121, 7, 1, 193627},     {122, 17, 10000, 193627},
    {123, 8, 10, 166386},   {124, 18, 100000, 166386},   {125, 9, 10, 200482},    {126, 19, 100000, 200482},
};

// The later currencies, in the submenu's order: Greek Drachma 340.750 (no
// cents, so the codes 6 and 16), Slovenian Tolar 239.640, Cyprus Pound
// 0.585274, Maltese Lira 0.429300, Slovak Koruna 30.1260, Estonian Kroon
// 15.6466, Latvian Lats 0.702804, Lithuanian Litas 3.45280, Croatian Kuna
// 7.53450, Bulgarian Lev 1.95583.
const CurrencyRow kLaterCurrencyRows[] = {
    {144, 6, 10, 340750},    {145, 16, 100000, 340750},    {146, 0, 10, 239640},    {147, 10, 100000, 239640},
    {148, 0, 10000, 585274}, {149, 10, 100000000, 585274}, {150, 0, 10000, 429300}, {151, 10, 100000000, 429300},
    {152, 0, 100, 301260},   {153, 10, 1000000, 301260},   {154, 0, 100, 156466},   {155, 10, 1000000, 156466},
    {156, 0, 10000, 702804}, {157, 10, 100000000, 702804}, {158, 0, 1000, 345280},  {159, 10, 10000000, 345280},
    {160, 0, 1000, 753450},  {161, 10, 10000000, 753450},  {162, 0, 1000, 195583},  {163, 10, 10000000, 195583},
};

TEST_F(CommandsTest, EachCurrencyCommandPublishesItsPairAndTakesTheConversionMark) {
    // One after another, so the mark is seen to move away from each, from
    // the first ten to the later ones and back.
    std::vector<CurrencyRow> rows(std::begin(kCurrencyRows), std::end(kCurrencyRows));
    rows.insert(rows.end(), std::begin(kLaterCurrencyRows), std::end(kLaterCurrencyRows));
    rows.push_back(kCurrencyRows[5]);
    for (const CurrencyRow& row : rows) {
        SCOPED_TRACE(row.Command);
        fake.Stores.clear();
        Command(row.Command);
        EXPECT_EQ(fake.StoredOffsets(), (std::vector<std::size_t>{20, 23, 27}));
        EXPECT_EQ(Load8(fake.Block, kConversionCodeField.Offset), row.ConversionCode);
        EXPECT_EQ(Load32(fake.Block, kScaleField.Offset), row.Scale);
        EXPECT_EQ(Load32(fake.Block, kRateField.Offset), row.Rate);
        EXPECT_EQ(state.Settings.ConversionCode, row.ConversionCode);
        EXPECT_EQ(static_cast<uint32_t>(state.Settings.Scale), row.Scale);
        EXPECT_EQ(static_cast<uint32_t>(state.Settings.Rate), row.Rate);
        EXPECT_EQ(state.CheckedConversionId, row.Command);
        EXPECT_EQ(CheckedIn(fake, kConversionGroup), std::set<uint32_t>{row.Command});
    }
}

TEST_F(CommandsTest, ChoosingTheCheckedCurrencyAgainKeepsItsMarkAndStoresTheSameValues) {
    Command(121);
    fake.Stores.clear();
    Command(121);
    EXPECT_EQ(CheckedIn(fake, kConversionGroup), std::set<uint32_t>{121});
    ASSERT_EQ(fake.Stores.size(), 3u);
    EXPECT_EQ(fake.Stores[0].Value, 7u);
    EXPECT_EQ(fake.Stores[1].Value, 1u);
    EXPECT_EQ(fake.Stores[2].Value, 193627u);
}

TEST_F(CommandsTest, EuroKeyCommandsPublishTheirKeyAndMoveTheEuroKeyMark) {
    const struct {
        uint32_t Command;
        uint8_t EuroKey;
    } keys[] = {{129, 0x7B}, {130, 0x2D}, {104, 0xDE}, {105, 0x23}};
    for (const auto& key : keys) {
        SCOPED_TRACE(key.Command);
        fake.Stores.clear();
        Command(key.Command);
        EXPECT_EQ(fake.StoredOffsets(), std::vector<std::size_t>{21});
        EXPECT_EQ(Load8(fake.Block, kEuroKeyField.Offset), key.EuroKey);
        EXPECT_EQ(state.Settings.EuroKey, key.EuroKey);
        EXPECT_EQ(state.CheckedEuroKeyId, key.Command);
        EXPECT_EQ(CheckedIn(fake, kEuroKeyGroup), std::set<uint32_t>{key.Command});
    }
}

TEST_F(CommandsTest, EachToggleFlipsItsFlagAndSetsItsMarkFromTheNewValue) {
    const struct {
        uint32_t Command;
        std::size_t Offset;
        uint32_t ControllerSettings::*Field;
    } toggles[] = {{106, kSeparatorOnField.Offset, &ControllerSettings::SeparatorOn},
                   {107, kConfirmOnField.Offset, &ControllerSettings::ConfirmOn},
                   {127, kAppendSymbolOnField.Offset, &ControllerSettings::AppendSymbolOn}};
    for (const auto& toggle : toggles) {
        SCOPED_TRACE(toggle.Command);
        Command(toggle.Command);
        EXPECT_EQ(Load32(fake.Block, toggle.Offset), 1u);
        EXPECT_EQ(state.Settings.*toggle.Field, 1u);
        EXPECT_TRUE(fake.CheckedItems.count(toggle.Command));
        fake.Stores.clear();
        Command(toggle.Command);
        EXPECT_EQ(Load32(fake.Block, toggle.Offset), 0u);
        EXPECT_EQ(state.Settings.*toggle.Field, 0u);
        EXPECT_FALSE(fake.CheckedItems.count(toggle.Command));
        ASSERT_EQ(fake.Stores.size(), 1u);
        EXPECT_EQ(fake.Stores[0].Offset, toggle.Offset);
        EXPECT_EQ(fake.Stores[0].Width, 4u);
    }
    // Each toggle is independent of the others.
    Command(107);
    EXPECT_EQ(Load32(fake.Block, kSeparatorOnField.Offset), 0u);
    EXPECT_EQ(Load32(fake.Block, kConfirmOnField.Offset), 1u);
    EXPECT_EQ(Load32(fake.Block, kAppendSymbolOnField.Offset), 0u);
}

TEST_F(CommandsTest, MenuCommandsChangeOnlyTheirOwnBytesOfTheBlock) {
    const struct {
        uint32_t Command;
        std::vector<std::size_t> Bytes;
    } cases[] = {
        {122, {20, 23, 24, 25, 26, 27, 28, 29, 30}},
        {129, {21}},
        {106, {4, 5, 6, 7}},  // the whole 32-bit flag
        {107, {8, 9, 10, 11}},
        {127, {16, 17, 18, 19}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Command);
        FakeController block;
        std::memset(block.Block, 0x5A, sizeof block.Block);
        ControllerState fresh = InitialControllerState();
        HandleCommand(fresh, MakeFakeControllerPlatform(block), c.Command, 0);
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < kBlockSize; ++i) {
            if (block.Block[i] != 0x5A) changed.push_back(i);
        }
        EXPECT_EQ(changed, c.Bytes);
    }
}

TEST_F(CommandsTest, OnlyABareIdentifierWithLowHalfOfLParamZeroIsACommand) {
    const struct {
        uint32_t WParam;
        uint32_t LParam;
    } ignored[] = {
        {106, 0x0001},
        {106, 0xFFFF},
        {106, 0x00120034},  // a control's notification
        {0x00010000 | 106, 0},
        {0xFFFF0000 | 102, 0},  // upper half of wParam not 0
        {128, 0},
        {0, 0},
        {99, 0},
        {132, 0},
        {136, 0},
        {139, 0},
        {143, 0},
        {164, 0},  // after the later currencies
        {200, 0},  // not menu commands
        {0x00010000 | 100, 0},
        {100, 1},  // not even Quit
    };
    for (const auto& message : ignored) {
        SCOPED_TRACE(testing::Message() << std::hex << message.WParam << " " << message.LParam);
        Command(message.WParam, message.LParam);
        EXPECT_TRUE(fake.Calls.empty());
        EXPECT_EQ(state.CheckedConversionId, 102u);
    }
    // Only the low half of lParam is looked at.
    Command(106, 0x00010000);
    EXPECT_EQ(Load32(fake.Block, kSeparatorOnField.Offset), 1u);
}

TEST_F(CommandsTest, FileHelpAndRatesCommands) {
    Command(101);
    ASSERT_EQ(fake.MessageBoxes.size(), 1u);
    EXPECT_EQ(fake.MessageBoxes[0].Owner, kFakeMainWindow);
    EXPECT_EQ(fake.MessageBoxes[0].Caption, "About Kambrelix");
    EXPECT_EQ(fake.MessageBoxes[0].Style, 0u);
    const std::string& about = fake.MessageBoxes[0].Text;
    const std::size_t lineBreak = about.find('\r');
    ASSERT_NE(lineBreak, std::string::npos);
    EXPECT_EQ(about.find('\n'), std::string::npos);
    EXPECT_EQ(about.rfind("KAMBRELIX 3.1 ", 0), 0u);
    EXPECT_EQ(about.substr(lineBreak + 1), "http://www.kambrelix.example/");

    // Without the shipped page, the site's; with it, the shipped page alone.
    Command(108);
    EXPECT_EQ(fake.CommandLines, std::vector<std::string>{"explorer http://www.kambrelix.example/index.htm"});
    EXPECT_TRUE(fake.OpenedPages.empty());
    fake.CommandLines.clear();
    fake.ShippedPages = {"index.htm"};
    Command(108);
    EXPECT_EQ(fake.OpenedPages, std::vector<std::string>{"index.htm"});
    EXPECT_TRUE(fake.CommandLines.empty());

    // Download Rates downloads; no page is opened for it.
    Command(138);
    EXPECT_EQ(fake.DownloadsStarted, 1);
    EXPECT_EQ(fake.OpenedPages.size(), 1u);

    EXPECT_EQ(fake.MessageBoxes.size(), 1u);  // the About box alone

    EXPECT_EQ(fake.Quits, 0);
    Command(100);
    EXPECT_EQ(fake.Quits, 1);
    EXPECT_TRUE(fake.Stores.empty());
}

// When nothing opens the page, shipped or the site's, a message owned by
// the main window says so with the page's full path or address.
TEST_F(CommandsTest, APageThatNoProgramOpensIsToldWithItsPath) {
    const struct {
        bool Shipped;
        bool PagesOpen;
        bool CommandLinesStart;
        const char* Told;  // nullptr: no message
    } cases[] = {
        {true, false, true, "C:\\Program Files\\KAMBRELIX\\web\\index.htm"},
        {false, true, false, "http://www.kambrelix.example/index.htm"},
        {true, true, false, nullptr},
        {false, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Told ? c.Told : "opened");
        fake.ShippedPages.clear();
        if (c.Shipped) fake.ShippedPages = {"index.htm"};
        fake.PagesOpen = c.PagesOpen;
        fake.CommandLinesStart = c.CommandLinesStart;
        fake.MessageBoxes.clear();
        fake.CommandLines.clear();
        Command(108);
        EXPECT_EQ(fake.CommandLines.size(), c.Shipped ? 0u : 1u);  // never the site's when the page is shipped
        if (c.Told == nullptr) {
            EXPECT_TRUE(fake.MessageBoxes.empty());
            continue;
        }
        ASSERT_EQ(fake.MessageBoxes.size(), 1u);
        EXPECT_EQ(fake.MessageBoxes[0].Owner, kFakeMainWindow);
        EXPECT_EQ(fake.MessageBoxes[0].Text,
                  std::string("No program on this computer opened the page.\rOpen it yourself: ") + c.Told);
        EXPECT_EQ(fake.MessageBoxes[0].Caption, "KAMBRELIX");
        EXPECT_EQ(fake.MessageBoxes[0].Style, 0x30u);
    }
}

}  // namespace
