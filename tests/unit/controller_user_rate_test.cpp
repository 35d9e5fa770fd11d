#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "controller/commands.h"
#include "controller/controller_state.h"
#include "controller/user_rate.h"
#include "tests/fakes/fake_controller_platform.h"

namespace {

struct RateTextCase {
    const char* Entry;
    const char* Normalised;
    uint64_t Number;
};

const RateTextCase kRateTexts[] = {
    {"1.08", "1.08000", 108000},
    {"6,55957", "6,55957", 655957},
    {"6.5595799", "6.5595799", 655957},  // truncated, not rounded
    {"130", "130,00000", 13000000},
    {"0.9", "0.90000", 90000},
    {"0.00001", "0.00001", 1},
    {"$1.08", "$1.08000", 108000},
    {"1 000,5", "1 000,50000", 100050000},
    {"0", "0,00000", 0},
    {"abc", "abc,00000", 0},
    {"", ",00000", 0},
    {"5.", "5.00000", 500000},
    {",5", ",50000", 50000},
    {"1,5x", "1,5x000", 15000},      // every character after the separator counts as a place
    {"1.2.3", "1.2.300", 12300},     // only the first separator is one
    {"12.3,4", "12.3,400", 123400},  // the ',' after it is skipped like any other non-digit
    {"21474.83647", "21474.83647", 2147483647},
    {"21474.83648", "21474.83648", controller::kRateNumberLimit},  // 2^31: at the limit
    {"99999999999", "99999999999,00000", controller::kRateNumberLimit},
    {"00000000001", "00000000001,00000", 100000},  // 11 characters, no separator: 17 after
};

TEST(ControllerUserRate, NormalisationAndTheNumberRead) {
    for (const RateTextCase& c : kRateTexts) {
        SCOPED_TRACE(c.Entry);
        char normalised[kNormalisedRateSize];
        std::memset(normalised, 0x7F, sizeof normalised);
        NormaliseRateText(c.Entry, normalised);
        EXPECT_STREQ(normalised, c.Normalised);
        EXPECT_EQ(ReadRateNumber(normalised), c.Number);
        EXPECT_EQ(RateNumberOfEntry(c.Entry), c.Number);
        // A normalised text normalises to itself.
        char again[kNormalisedRateSize];
        if (std::strlen(normalised) < kUserRateTextSize) {
            NormaliseRateText(normalised, again);
            EXPECT_STREQ(again, normalised);
        }
    }
}

TEST(ControllerUserRate, DerivedValuesForTheFourFlagCombinations) {
    const struct {
        uint8_t NoCents;
        uint8_t FromEuro;
        uint8_t Code;
        int32_t Scale;
    } cases[] = {{0, 0, 0, 1000}, {1, 0, 6, 1000}, {0, 1, 10, 10000000}, {1, 1, 16, 10000000}};
    for (const auto& c : cases) {
        EXPECT_EQ(UserConversionCode(c.NoCents, c.FromEuro), c.Code);
        EXPECT_EQ(UserScale(c.FromEuro), c.Scale);
    }
    EXPECT_EQ(UserRate(0), 100000);
    EXPECT_EQ(UserRate(1), 1);
    EXPECT_EQ(UserRate(2147483647), 2147483647);
}

std::string BlockText(const FakeController& fake) {
    char text[kUserRateTextSize];
    LoadUserRateText(fake.Block, text);
    return text;
}
uint8_t BlockNoCents(const FakeController& fake) {
    return static_cast<uint8_t>(LoadField(fake.Block, kUserNoCentsField));
}
uint8_t BlockFromEuro(const FakeController& fake) {
    return static_cast<uint8_t>(LoadField(fake.Block, kUserFromEuroField));
}

struct UserRateTest : ::testing::Test {
    FakeController fake;
    ControllerPlatform platform = MakeFakeControllerPlatform(fake);
    ControllerState state = InitialControllerState();

    void SetUp() override {
        state.MainWindow = kFakeMainWindow;
        StoreField(fake.Block, kLanguageIdField, 0x0407);
    }
    void Open() { OpenUserRateDialog(state, platform, kFakeDialog); }
    void Click(uint32_t wParam) { UserRateDialogCommand(state, platform, kFakeDialog, wParam); }
    void Type(const std::string& text) { fake.EditText = text; }

    // Command 131 with the user's actions in the open dialog; the dialog
    // must have ended by the end of them.
    void ChooseUserDefined(const std::function<void()>& user) {
        fake.RunDialog = [this, user] {
            Open();
            user();
            EXPECT_TRUE(fake.Ended);
            return fake.EndResult;
        };
        HandleCommand(state, platform, IDM_USER_DEFINED, 0);
    }
    void Accept(const std::string& entry) {
        ChooseUserDefined([&] {
            Type(entry);
            Click(IDC_RATE_OK);
        });
    }
};

TEST_F(UserRateTest, FirstOpeningShowsIntoEuroNoCheckAndAnEmptyBox) {
    Type("left over");
    Open();
    EXPECT_EQ(fake.Placed, 1);
    EXPECT_EQ(fake.CheckedRadio, IDC_INTO_EURO);
    EXPECT_EQ(fake.NoCentsBox, 0u);
    EXPECT_EQ(fake.EditText, "");
    EXPECT_TRUE(fake.Stores.empty());
}

TEST_F(UserRateTest, OpeningShowsTheFieldsOfTheBlock) {
    StoreField(fake.Block, kUserNoCentsField, 1);
    StoreField(fake.Block, kUserFromEuroField, 1);
    StoreUserRateText(fake.Block, "1.08000");
    Open();
    EXPECT_EQ(fake.CheckedRadio, IDC_FROM_EURO);
    EXPECT_EQ(fake.NoCentsBox, 1u);
    EXPECT_EQ(fake.EditText, "1.08000");
    EXPECT_EQ(fake.Calls, (std::vector<std::string>{"PlaceDialog", "CheckRadio", "SetCheckBox", "SetItemText"}));
}

TEST_F(UserRateTest, CheckBoxAndRadioButtonsStoreAtOnce) {
    Open();
    Click(IDC_NO_CENTS);
    EXPECT_EQ(BlockNoCents(fake), 1);
    EXPECT_EQ(fake.NoCentsBox, 1u);
    Click(IDC_NO_CENTS);
    EXPECT_EQ(BlockNoCents(fake), 0);
    EXPECT_EQ(fake.NoCentsBox, 0u);

    Click(IDC_FROM_EURO);
    EXPECT_EQ(BlockFromEuro(fake), 1);
    EXPECT_EQ(fake.CheckedRadio, IDC_FROM_EURO);
    Click(IDC_INTO_EURO);
    EXPECT_EQ(BlockFromEuro(fake), 0);
    EXPECT_EQ(fake.CheckedRadio, IDC_INTO_EURO);
    EXPECT_FALSE(fake.Ended);
}

TEST_F(UserRateTest, OnlyBareButtonIdentifiersAct) {
    Open();
    fake.Calls.clear();
    for (uint32_t wParam : {0x00010000u | IDC_NO_CENTS, 0x03000000u | IDC_RATE_EDIT, 2u, 1u, 143u, 0u}) {
        Click(wParam);
    }
    EXPECT_TRUE(fake.Calls.empty());
    EXPECT_FALSE(fake.Ended);
}

// Both starting directions: a Cancel that put back a flag the opening did not
// save would show in one of them.
TEST_F(UserRateTest, CancelAndCloseRestoreBothFlagsAndLeaveTheRateText) {
    StoreUserRateText(fake.Block, "7,5");
    fake.RatesFile = {{"yen", "128.44"}, {"dollar", "1.0812"}};
    const struct {
        uint8_t NoCents;
        uint8_t FromEuro;
    } starts[] = {{1, 0}, {1, 1}};
    for (const auto& start : starts) {
        for (bool viaClose : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (viaClose ? "close box" : "Cancel") << ", UserFromEuro " << int{start.FromEuro});
            StoreField(fake.Block, kUserNoCentsField, start.NoCents);
            StoreField(fake.Block, kUserFromEuroField, start.FromEuro);
            Open();
            Click(IDC_NO_CENTS);
            Click(start.FromEuro != 0 ? IDC_INTO_EURO : IDC_FROM_EURO);
            Click(IDC_DOLLAR);  // fills the edit box, clears the check box
            Type("9.99");
            if (viaClose) {
                CloseUserRateDialog(state, platform, kFakeDialog);
            } else {
                Click(IDC_RATE_CANCEL);
            }
            EXPECT_TRUE(fake.Ended);
            EXPECT_EQ(fake.EndResult, 0);
            EXPECT_EQ(BlockNoCents(fake), start.NoCents);
            EXPECT_EQ(BlockFromEuro(fake), start.FromEuro);
            EXPECT_EQ(BlockText(fake), "7,5");
        }
    }
}

TEST_F(UserRateTest, CancelledCommandChangesNothingOfTheMenuOrThePublishedPair) {
    const std::vector<uint8_t> before(fake.Block, fake.Block + kBlockSize);
    ChooseUserDefined([&] {
        Click(IDC_NO_CENTS);
        Type("2.5");
        Click(IDC_RATE_CANCEL);
    });
    EXPECT_EQ(std::vector<uint8_t>(fake.Block, fake.Block + kBlockSize), before);
    EXPECT_EQ(state.CheckedConversionId, 102u);
    EXPECT_EQ(fake.CheckedItems, (std::set<uint32_t>{102, 105}));
    EXPECT_EQ(state.Settings.Rate, 655957);

    // Nor does a dialog that could not be shown at all.
    fake.RunDialog = [] { return -1; };
    HandleCommand(state, platform, IDM_USER_DEFINED, 0);
    EXPECT_EQ(std::vector<uint8_t>(fake.Block, fake.Block + kBlockSize), before);
    EXPECT_EQ(state.CheckedConversionId, 102u);
}

TEST_F(UserRateTest, CurrencyButtonsSetTheNoCentsFlagAndFillTheBoxFromTheRatesFile) {
    const struct {
        uint32_t Button;
        const char* Key;
        uint8_t NoCents;
        const char* Value;
    } buttons[] = {{IDC_DOLLAR, "dollar", 0, "1.0812"},
                   {IDC_YEN, "yen", 1, "128.44"},
                   {IDC_CANADIAN_DOLLAR, "candollar", 0, "1.4533"},
                   {IDC_POUND, "pound", 0, "0.85"}};
    fake.RatesFile = {{"dollar", "1.0812"}, {"yen", "128.44"}, {"candollar", "1.4533"}, {"pound", "0.85"}};
    Open();
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.Key);
        StoreField(fake.Block, kUserNoCentsField, b.NoCents ^ 1);
        fake.ProfileReads.clear();
        Click(b.Button);
        EXPECT_EQ(BlockNoCents(fake), b.NoCents);
        EXPECT_EQ(fake.NoCentsBox, b.NoCents);
        EXPECT_EQ(fake.EditText, b.Value);
        EXPECT_EQ(fake.ProfileReads,
                  std::vector<std::string>{std::string("NonEuropeanCurrencies/") + b.Key + "/,/11/eurorate.ini"});
    }
    EXPECT_TRUE(fake.MessageBoxes.empty());
    EXPECT_EQ(BlockText(fake), "");  // the text reaches the block only through OK
    EXPECT_FALSE(fake.Ended);
}

TEST_F(UserRateTest, OneCharacterCopiedFromTheRatesFileCountsAsMissing) {
    const struct {
        const char* Separator;
        std::map<std::string, std::string> File;
        bool Message;
        const char* EditAfter;
    } cases[] = {
        {",", {}, true, "keep me"},                   // no file: the default "," comes back
        {".", {{"dollar", "1.5"}}, true, "keep me"},  // key missing
        {",", {{"yen", "7"}}, true, "keep me"},       // a one-character value
        {"", {}, false, ""},                          // empty default: box emptied, no message
        {",", {{"yen", "12"}}, false, "12"},
        {",", {{"yen", "123456.789012"}}, false, "123456.789"},  // cut to 10 characters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "separator \"" << c.Separator << "\"");
        std::strcpy(state.DecimalSeparatorText, c.Separator);
        fake.RatesFile = c.File;
        fake.MessageBoxes.clear();
        Open();
        Type("keep me");
        Click(IDC_YEN);
        EXPECT_EQ(fake.EditText, c.EditAfter);
        EXPECT_EQ(BlockNoCents(fake), 1);
        if (c.Message) {
            ASSERT_EQ(fake.MessageBoxes.size(), 1u);
            // The dialog's own notice: the dialog cannot be used behind it,
            // and takes the focus back on its edit box.
            EXPECT_EQ(fake.MessageBoxes[0].Owner, kFakeDialog);
            EXPECT_EQ(fake.Calls.back(), "FocusItem");
            EXPECT_EQ(fake.Focused.back(), IDC_RATE_EDIT);
            EXPECT_EQ(fake.MessageBoxes[0].Text,
                      "EURORATE.INI file not found\rThis file contains the latest currencies rates\r"
                      "Download it from the Options menu");
            EXPECT_EQ(fake.MessageBoxes[0].Caption, "KAMBRELIX");
            EXPECT_EQ(fake.MessageBoxes[0].Style, 0x40u);
        } else {
            EXPECT_TRUE(fake.MessageBoxes.empty());
        }
        EXPECT_FALSE(fake.Ended);
    }
}

// This user's file is read whenever it exists, even without the key (the
// Windows directory's file is then not asked); without it, the Windows
// directory's file as before.
TEST_F(UserRateTest, TheUsersOwnRatesFileComesBeforeTheWindowsDirectorys) {
    const struct {
        bool UserFile;
        std::map<std::string, std::string> UserValues;
        const char* File;
        const char* EditAfter;
        bool Message;
    } cases[] = {
        {true, {{"dollar", "1.0913"}}, kFakeUserRatesFile, "1.0913", false},
        {true, {{"yen", "160.5"}}, kFakeUserRatesFile, "keep me", true},
        {false, {}, "eurorate.ini", "1.05", false},
    };
    fake.RatesFile = {{"dollar", "1.05"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        fake.UserRatesFileExists = c.UserFile;
        fake.UserRatesFile = c.UserValues;
        fake.MessageBoxes.clear();
        Open();
        Type("keep me");
        fake.ProfileReads.clear();
        Click(IDC_DOLLAR);
        EXPECT_EQ(fake.ProfileReads,
                  std::vector<std::string>{std::string("NonEuropeanCurrencies/dollar/,/11/") + c.File});
        EXPECT_EQ(fake.EditText, c.EditAfter);
        EXPECT_EQ(fake.MessageBoxes.size(), c.Message ? 1u : 0u);
    }
}

TEST_F(UserRateTest, AcceptedRateIsNormalisedInTheBlockAndPublishedInOrder) {
    Accept("1.08");
    EXPECT_EQ(fake.StoredOffsets(), (std::vector<std::size_t>{33, 33, 20, 23, 27}));  // OK, then the handler
    EXPECT_EQ(BlockText(fake), "1.08000");
    EXPECT_EQ(Load8(fake.Block, kConversionCodeField.Offset), 0);
    EXPECT_EQ(Load32(fake.Block, kScaleField.Offset), 1000u);
    EXPECT_EQ(Load32(fake.Block, kRateField.Offset), 108000u);
    EXPECT_EQ(state.Settings.ConversionCode, 0);
    EXPECT_EQ(state.Settings.Scale, 1000);
    EXPECT_EQ(state.Settings.Rate, 108000);
    EXPECT_EQ(state.CheckedConversionId, 131u);
    EXPECT_EQ(fake.CheckedItems, (std::set<uint32_t>{131, 105}));

    // The next opening shows the normalised text; OK without a change
    // publishes the same values again.
    fake.Stores.clear();
    ChooseUserDefined([&] {
        EXPECT_EQ(fake.EditText, "1.08000");
        Click(IDC_RATE_OK);
    });
    EXPECT_EQ(BlockText(fake), "1.08000");
    EXPECT_EQ(Load32(fake.Block, kRateField.Offset), 108000u);
    ASSERT_EQ(fake.Stores.size(), 5u);
    EXPECT_EQ(fake.CheckedItems, (std::set<uint32_t>{131, 105}));
}

TEST_F(UserRateTest, FlagsGiveTheCodeAndScaleAfterOk) {
    ChooseUserDefined([&] {
        Click(IDC_NO_CENTS);
        Click(IDC_FROM_EURO);
        Type("130");
        Click(IDC_RATE_OK);
    });
    EXPECT_EQ(Load8(fake.Block, kConversionCodeField.Offset), 16);
    EXPECT_EQ(Load32(fake.Block, kScaleField.Offset), 10000000u);
    EXPECT_EQ(Load32(fake.Block, kRateField.Offset), 13000000u);
    EXPECT_EQ(BlockText(fake), "130,00000");

    ChooseUserDefined([&] {
        Click(IDC_INTO_EURO);
        Click(IDC_RATE_OK);
    });
    EXPECT_EQ(Load8(fake.Block, kConversionCodeField.Offset), 6);
    EXPECT_EQ(Load32(fake.Block, kScaleField.Offset), 1000u);
}

// An empty entry is a rate of 1; OK takes at most eleven characters; the
// largest rate that fits is published as typed.
TEST_F(UserRateTest, AcceptedEntriesAreStoredNormalisedAndPublished) {
    const struct {
        const char* Entry;
        const char* Stored;
        uint32_t Rate;
    } cases[] = {
        {"", ",00000", 100000u},
        {"1.2345678901234", "1.234567890", 123456u},
        {"21474.83647", "21474.83647", 2147483647u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry \"" << c.Entry << "\"");
        Accept(c.Entry);
        EXPECT_EQ(BlockText(fake), c.Stored);
        EXPECT_EQ(Load32(fake.Block, kRateField.Offset), c.Rate);
    }
}

TEST_F(UserRateTest, ElevenCharactersWithoutSeparatorStayInsideTheField) {
    std::memset(fake.Block + kUserRateTextField.Offset, 0x5A, 20);
    StoreField(fake.Block, kLanguageIdField, 0x0407);
    Accept("00000000001");
    EXPECT_EQ(BlockText(fake), "00000000001,0000");  // the first 16 characters
    EXPECT_EQ(fake.Block[49], 0);
    EXPECT_EQ(Load16(fake.Block, kLanguageIdField.Offset), 0x0407);
    EXPECT_EQ(fake.Block[52], 0x5A);
    EXPECT_EQ(Load32(fake.Block, kRateField.Offset), 100000u);  // from all the normalised digits

    // The cut text still reads the same rate at the next OK.
    ChooseUserDefined([&] { Click(IDC_RATE_OK); });
    EXPECT_EQ(Load32(fake.Block, kRateField.Offset), 100000u);
    EXPECT_EQ(Load16(fake.Block, kLanguageIdField.Offset), 0x0407);
}

TEST_F(UserRateTest, RateOfTwoToThe31OrMoreIsRefusedWithTheDialogLeftOpen) {
    StoreUserRateText(fake.Block, "2,5");
    for (const char* entry : {"21474.83648", "99999999999", "1000000"}) {
        SCOPED_TRACE(entry);
        fake.MessageBoxes.clear();
        fake.Stores.clear();
        Open();
        Type(entry);
        Click(IDC_RATE_OK);
        EXPECT_FALSE(fake.Ended);
        ASSERT_EQ(fake.MessageBoxes.size(), 1u);
        EXPECT_EQ(fake.MessageBoxes[0].Owner, kFakeDialog);
        EXPECT_EQ(fake.MessageBoxes[0].Caption, "KAMBRELIX");
        EXPECT_NE(fake.MessageBoxes[0].Text.find("21474.83647"), std::string::npos);
        EXPECT_EQ(fake.Calls.back(), "FocusItem");
        EXPECT_TRUE(fake.Stores.empty());
        EXPECT_EQ(BlockText(fake), "2,5");
    }
    // The user corrects it in the same dialog.
    Type("21474.83647");
    Click(IDC_RATE_OK);
    EXPECT_TRUE(fake.Ended);
    EXPECT_EQ(fake.EndResult, 1);
}

// Spaces around the rate are dropped before it is stored and read; any
// other character than digits and one separator refuses the entry, which
// would otherwise be read as another rate ("1.08 " as 10800).
TEST_F(UserRateTest, SpacesAroundTheRateAreDroppedAndOtherCharactersRefused) {
    const struct {
        const char* Entry;
        const char* Stored;  // nullptr: refused
    } cases[] = {
        {" 1.08", "1.08000"},
        {"1.08 ", "1.08000"},
        {"\t 6,55957 \xA0", "6,55957"},
        {"    21474.83647    ", "21474.83647"},  // read wide: the spaces push no digit out
        {"   ", ",00000"},                       // nothing typed: a rate of 1, as an empty entry
        {"5.", "5.00000"},
        {"1.08$", nullptr},
        {"$1.08", nullptr},
        {"1,08EUR", nullptr},
        {"1 000,5", nullptr},
        {"1.2.3", nullptr},
        {"1,0.8", nullptr},
        {"-1.08", nullptr},
        {"1e3", nullptr},
        {"1.2345678901x", nullptr},  // past the eleven characters OK keeps, still counted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "entry \"" << c.Entry << "\"");
        StoreUserRateText(fake.Block, "2,5");
        fake.MessageBoxes.clear();
        fake.Stores.clear();
        fake.Ended = false;
        Open();
        Type(c.Entry);
        Click(IDC_RATE_OK);
        if (c.Stored != nullptr) {
            EXPECT_TRUE(fake.Ended);
            EXPECT_TRUE(fake.MessageBoxes.empty());
            UserDefinedCommand(state, platform, 1);
            EXPECT_EQ(BlockText(fake), c.Stored);
            continue;
        }
        EXPECT_FALSE(fake.Ended);
        ASSERT_EQ(fake.MessageBoxes.size(), 1u);
        EXPECT_EQ(fake.MessageBoxes[0].Owner, kFakeDialog);
        EXPECT_EQ(fake.MessageBoxes[0].Text, kRateNotANumberText);
        EXPECT_EQ(fake.MessageBoxes[0].Caption, "KAMBRELIX");
        EXPECT_EQ(fake.MessageBoxes[0].Style, 0x30u);
        EXPECT_EQ(fake.Calls.back(), "FocusItem");
        EXPECT_EQ(fake.Focused.back(), IDC_RATE_EDIT);
        EXPECT_TRUE(fake.Stores.empty());
        EXPECT_EQ(BlockText(fake), "2,5");
    }
}

// Another program rewrites the block's user-defined fields after OK and
// before command 131 runs: the command still publishes the rate that OK
// validated, and a code of the four the flags can give.
TEST_F(UserRateTest, BlockRewrittenAfterOkDoesNotChangeThePublishedRate) {
    const char* kHostileTexts[] = {"99999999999", "21474.83648", "", "1"};
    for (const char* hostile : kHostileTexts) {
        SCOPED_TRACE(hostile);
        ChooseUserDefined([&] {
            Click(IDC_FROM_EURO);
            Type("1.08");
            Click(IDC_RATE_OK);
            StoreUserRateText(fake.Block, hostile);
            fake.Block[kUserNoCentsField.Offset] = 0xFF;
            fake.Block[kUserFromEuroField.Offset] = 0x02;
        });
        EXPECT_EQ(Load32(fake.Block, kRateField.Offset), 108000u);
        EXPECT_EQ(state.Settings.Rate, 108000);
        EXPECT_EQ(BlockText(fake), "1.08000");
        EXPECT_EQ(Load8(fake.Block, kConversionCodeField.Offset), 16);
        EXPECT_EQ(Load32(fake.Block, kScaleField.Offset), 10000000u);
    }
    // Seventeen bytes with no zero byte among them.
    ChooseUserDefined([&] {
        Type("6,55957");
        Click(IDC_RATE_OK);
        std::memset(fake.Block + kUserRateTextField.Offset, '9', kUserRateTextSize);
    });
    EXPECT_EQ(Load32(fake.Block, kRateField.Offset), 655957u);
    EXPECT_EQ(BlockText(fake), "6,55957");
}

TEST_F(UserRateTest, ACurrencyCommandTakesTheMarkBackAndLeavesTheUserFields) {
    ChooseUserDefined([&] {
        Click(IDC_YEN);  // no rates file: the message, the check box set
        Click(IDC_FROM_EURO);
        Type("128.5");
        Click(IDC_RATE_OK);
    });
    const std::vector<uint8_t> userFields(fake.Block + kUserNoCentsField.Offset, fake.Block + kLanguageIdField.Offset);
    HandleCommand(state, platform, 122, 0);  // Euro -> Lira
    EXPECT_EQ(fake.CheckedItems, (std::set<uint32_t>{122, 105}));
    EXPECT_EQ(state.CheckedConversionId, 122u);
    EXPECT_EQ(Load8(fake.Block, kConversionCodeField.Offset), 17);
    EXPECT_EQ(Load32(fake.Block, kScaleField.Offset), 10000u);
    EXPECT_EQ(Load32(fake.Block, kRateField.Offset), 193627u);
    EXPECT_EQ(std::vector<uint8_t>(fake.Block + kUserNoCentsField.Offset, fake.Block + kLanguageIdField.Offset),
              userFields);
    EXPECT_EQ(BlockNoCents(fake), 1);
    EXPECT_EQ(BlockFromEuro(fake), 1);
    EXPECT_EQ(BlockText(fake), "128.50000");
}

// The later currencies' submenu belongs to the same group as User Defined.
TEST_F(UserRateTest, ALaterCurrencyAndUserDefinedTakeTheMarkFromEachOther) {
    ChooseUserDefined([&] {
        Type("1.1");
        Click(IDC_RATE_OK);
    });
    HandleCommand(state, platform, 163, 0);  // Euro -> Bulgarian Lev
    EXPECT_EQ(fake.CheckedItems, (std::set<uint32_t>{163, 105}));
    EXPECT_EQ(Load32(fake.Block, kRateField.Offset), 195583u);
    ChooseUserDefined([&] {
        Type("1.1");
        Click(IDC_RATE_OK);
    });
    EXPECT_EQ(fake.CheckedItems, (std::set<uint32_t>{131, 105}));
    EXPECT_EQ(state.CheckedConversionId, 131u);
    EXPECT_EQ(Load32(fake.Block, kRateField.Offset), 110000u);
}

// The command again while the dialog runs (posted twice at once, once more
// later, or while a notice waits): no second dialog, whose opening would
// take the changed flag as the one to restore; the open one comes forward.
TEST_F(UserRateTest, UserDefinedAgainWhileTheDialogRunsBringsTheOpenOneForward) {
    int runs = 0;
    fake.RunDialog = [&] {
        if (++runs > 1) return 0;  // a second dialog: counted, not run
        Open();
        HandleCommand(state, platform, IDM_USER_DEFINED, 0);
        Click(IDC_NO_CENTS);
        Click(IDC_FROM_EURO);
        const std::size_t calls = fake.Calls.size();
        HandleCommand(state, platform, IDM_USER_DEFINED, 0);
        EXPECT_EQ(fake.Calls.size(), calls + 1);  // BringToFront, nothing else
        fake.WhileMessageShown = [&] { HandleCommand(state, platform, IDM_USER_DEFINED, 0); };
        Click(IDC_DOLLAR);  // no rates file: the notice
        EXPECT_EQ(fake.NoCentsBox, 0u);
        EXPECT_EQ(fake.CheckedRadio, IDC_FROM_EURO);
        Click(IDC_RATE_CANCEL);
        return fake.EndResult;
    };
    HandleCommand(state, platform, IDM_USER_DEFINED, 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(fake.Placed, 1);
    EXPECT_EQ(fake.BroughtToFront, (std::vector<uintptr_t>{kFakeDialog, kFakeDialog, kFakeDialog}));
    EXPECT_EQ(BlockNoCents(fake), 0);
    EXPECT_EQ(BlockFromEuro(fake), 0);
    EXPECT_EQ(state.CheckedConversionId, 102u);

    // Once it has ended, the command opens the dialog again.
    Accept("2.5");
    EXPECT_EQ(std::count(fake.Calls.begin(), fake.Calls.end(), "RunUserRateDialog"), 2);
    EXPECT_EQ(fake.BroughtToFront.size(), 3u);
    EXPECT_EQ(Load32(fake.Block, kRateField.Offset), 250000u);
}

// OK (or a currency button) again while one of the dialog's notices waits
// for its answer does nothing at all: one box at a time.
TEST_F(UserRateTest, CommandsThatShowANoticeDoNothingWhileOneIsShown) {
    const struct {
        const char* Entry;
        uint32_t Button;
    } notices[] = {{"1.08$", IDC_RATE_OK}, {"30000", IDC_RATE_OK}, {"2.5", IDC_YEN}};
    for (const auto& notice : notices) {
        SCOPED_TRACE(testing::Message() << notice.Entry << " then " << notice.Button);
        fake.MessageBoxes.clear();
        fake.Ended = false;
        Open();
        Type(notice.Entry);
        std::size_t callsWhileShown = 0;
        fake.WhileMessageShown = [&] {
            const std::size_t before = fake.Calls.size();
            for (uint32_t again : {IDC_RATE_OK, IDC_RATE_OK, IDC_DOLLAR, IDC_YEN, IDC_CANADIAN_DOLLAR, IDC_POUND}) {
                Click(again);
            }
            callsWhileShown = fake.Calls.size() - before;
        };
        Click(notice.Button);
        EXPECT_EQ(callsWhileShown, 0u);
        EXPECT_EQ(fake.MessageBoxes.size(), 1u);
        EXPECT_FALSE(fake.Ended);
        EXPECT_EQ(fake.Calls.back(), "FocusItem");
    }
    // With the box answered, OK acts again.
    Type("1.08");
    Click(IDC_RATE_OK);
    EXPECT_TRUE(fake.Ended);
    EXPECT_EQ(fake.EndResult, 1);
}

// A paste of twelve characters and more: OK reads the rate from the first
// eleven, and nothing is written past the text it keeps, in the state or in
// the block.
TEST_F(UserRateTest, LongPasteIsReadFromItsFirstElevenCharacters) {
    const std::string digits = "1.2345678901234567890";
    const struct {
        std::string Paste;
        const char* Accepted;  // nullptr: refused as too large
        uint32_t Rate;
    } cases[] = {
        {"1.2345678901", "1.234567890", 123456u},
        {digits, "1.234567890", 123456u},
        {"6,55957" + std::string(56, '0'), "6,559570000", 655957u},   // 63: the whole read
        {"6,55957" + std::string(300, '9'), "6,559579999", 655957u},  // past what is read
        {"   " + digits + "   ", "1.234567890", 123456u},
        {"123456789012", nullptr, 0},  // eleven digits and no separator: too large, as before
    };
    constexpr std::size_t kKeptEnd = offsetof(ControllerState, AcceptedRateText) + sizeof state.AcceptedRateText;
    constexpr std::size_t kTailEnd = offsetof(ControllerState, MainWindow) + sizeof state.MainWindow;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Paste.size() << " characters: " << c.Paste);
        // What lies after the kept text in the state (padding, the main
        // window), and the block past the rate text field.
        unsigned char* raw = reinterpret_cast<unsigned char*>(&state);
        std::memset(raw + kKeptEnd, 0xA5, kTailEnd - kKeptEnd);
        std::memset(fake.Block + kLanguageIdField.Offset, 0x5A, kBlockSize - kLanguageIdField.Offset);
        fake.MessageBoxes.clear();
        fake.Ended = false;
        Open();
        Type(c.Paste);
        Click(IDC_RATE_OK);
        for (std::size_t i = kKeptEnd; i < kTailEnd; ++i) ASSERT_EQ(raw[i], 0xA5) << "state byte " << i;
        if (c.Accepted == nullptr) {
            EXPECT_FALSE(fake.Ended);
            ASSERT_EQ(fake.MessageBoxes.size(), 1u);
            EXPECT_EQ(fake.MessageBoxes[0].Text, kRateTooLargeText);
            continue;
        }
        ASSERT_TRUE(fake.Ended);
        EXPECT_STREQ(state.AcceptedRateText, c.Accepted);
        EXPECT_EQ(BlockText(fake), c.Accepted);
        UserDefinedCommand(state, platform, 1);
        EXPECT_EQ(Load32(fake.Block, kRateField.Offset), c.Rate);
        for (std::size_t i = kLanguageIdField.Offset; i < kBlockSize; ++i) ASSERT_EQ(fake.Block[i], 0x5A) << i;
        for (std::size_t i = kKeptEnd; i < kTailEnd; ++i) ASSERT_EQ(raw[i], 0xA5) << "state byte " << i;
    }
}

}  // namespace
