#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "controller/command_ids.h"
#include "controller/commands.h"
#include "hook/capture.h"
#include "hook/convert.h"
#include "hook/hook_state.h"
#include "hook/wide_math.h"
#include "tests/fakes/amount_keys.h"
#include "tests/reference/exact_conversion.h"

namespace {

using u128 = unsigned __int128;

// An amount in hundredths as the keys of its digits on the main row or the
// keypad: the whole part's, most significant first, then the two cents'.
struct AmountKeys {
    uint8_t Keys[22];
    int WholeCount;
};

AmountKeys KeysOf(uint64_t hundredths, bool keypad) {
    const uint8_t base = keypad ? 0x60 : 0x30;
    uint8_t digits[20];
    int count = 0;
    uint64_t whole = hundredths / 100;
    do {
        digits[count++] = static_cast<uint8_t>(whole % 10);
        whole /= 10;
    } while (whole != 0);
    AmountKeys keys = {};
    keys.WholeCount = count;
    for (int i = 0; i < count; ++i) keys.Keys[i] = static_cast<uint8_t>(base + digits[count - 1 - i]);
    keys.Keys[count] = static_cast<uint8_t>(base + hundredths / 10 % 10);
    keys.Keys[count + 1] = static_cast<uint8_t>(base + hundredths % 10);
    return keys;
}

// Types an amount in hundredths as its whole digits, a decimal key and two
// cents digits, on the main row or the keypad.
void TypeAmount(HookState& state, uint64_t hundredths, bool keypad) {
    const AmountKeys keys = KeysOf(hundredths, keypad);
    for (int i = 0; i < keys.WholeCount; ++i) OnDigit(state, keys.Keys[i]);
    OnDecimal(state);
    OnDigit(state, keys.Keys[keys.WholeCount]);
    OnDigit(state, keys.Keys[keys.WholeCount + 1]);
}

// The slots as the capture leaves them for that amount, without the
// capture's own work: for sweeps of many millions of amounts.
void PlaceAmount(HookState& state, uint64_t hundredths, bool keypad) {
    const AmountKeys keys = KeysOf(hundredths, keypad);
    for (int i = 0; i < kIntegerSlotCount; ++i) state.Amount.Slots[i] = i < keys.WholeCount ? keys.Keys[i] : kEmptySlot;
    state.Amount.Slots[16] = keys.Keys[keys.WholeCount];
    state.Amount.Slots[17] = keys.Keys[keys.WholeCount + 1];
    state.AmountAccumulator = 0;
}

void Configure(HookState& state, uint8_t code, int32_t scale, int32_t rate) {
    state.Settings.ConversionCode = code;
    state.Settings.Scale = scale;
    state.Settings.Rate = rate;
}

// The result slots as text: "-" for 0 (no key), a digit for a keypad digit
// key, "?" for anything else.
std::string ResultSlots(const HookState& state) {
    std::string text;
    for (int i = 0; i < kSlotCount; ++i) {
        const uint8_t slot = state.Amount.Slots[i];
        if (slot == 0) text += '-';
        else if (slot >= 0x60 && slot <= 0x69) text += static_cast<char>('0' + slot - 0x60);
        else text += '?';
    }
    return text;
}

using exact_conversion::Expected;
using exact_conversion::Reference;

// The result in the slots has the form CONVERTAMOUNT leaves and the given value:
// zeros left of FirstDigit, keypad digits from FirstDigit to 17, no leading
// zero digit except for a whole part of 0.
testing::AssertionResult HoldsResult(const HookState& state, uint64_t whole, uint32_t cents) {
    const int first = state.FirstDigit;
    if (first >= kIntegerSlotCount) return testing::AssertionFailure() << "FirstDigit " << first;
    for (int i = 0; i < first; ++i) {
        if (state.Amount.Slots[i] != 0)
            return testing::AssertionFailure() << "slot " << i << " left of FirstDigit: " << ResultSlots(state);
    }
    for (int i = first; i < kSlotCount; ++i) {
        const uint8_t slot = state.Amount.Slots[i];
        if (slot < 0x60 || slot > 0x69)
            return testing::AssertionFailure() << "slot " << i << " not a keypad digit: " << ResultSlots(state);
    }
    if (first < 15 && state.Amount.Slots[first] == 0x60)
        return testing::AssertionFailure() << "leading zero: " << ResultSlots(state);
    uint64_t gotWhole = 0;
    for (int i = first; i < kIntegerSlotCount; ++i) gotWhole = gotWhole * 10 + (state.Amount.Slots[i] - 0x60);
    const uint32_t gotCents = (state.Amount.Slots[16] - 0x60) * 10u + (state.Amount.Slots[17] - 0x60);
    if (gotWhole != whole || gotCents != cents) {
        return testing::AssertionFailure() << "got " << gotWhole << "." << gotCents << " (" << ResultSlots(state)
                                           << "), expected " << whole << "." << cents;
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult ConvertsLikeReference(HookState& state, uint64_t amount) {
    const SettingsSnapshot& settings = state.Settings;
    const Expected expected = Reference(settings.ConversionCode, amount, static_cast<uint32_t>(settings.Scale),
                                        static_cast<uint32_t>(settings.Rate));
    const bool accepted = CONVERTAMOUNT(state);
    if (state.AmountAccumulator != amount)
        return testing::AssertionFailure() << "read " << state.AmountAccumulator << " for " << amount;
    if (accepted != expected.Accepted) {
        return testing::AssertionFailure()
               << "amount " << amount << " code " << int(settings.ConversionCode) << " scale " << settings.Scale
               << " rate " << settings.Rate << ": accepted " << accepted << ", reference " << expected.Accepted;
    }
    if (!accepted) return testing::AssertionSuccess();
    testing::AssertionResult held = HoldsResult(state, expected.Whole, expected.Cents);
    if (!held)
        held << " for amount " << amount << " code " << int(settings.ConversionCode) << " scale " << settings.Scale
             << " rate " << settings.Rate;
    return held;
}

struct Pair {
    uint8_t Code;
    int32_t Scale;
    int32_t Rate;
};

// The twenty built-in pairs, into euro and out of euro.
const Pair kBuiltInPairs[] = {
    {0, 1000, 655957}, {10, 10000000, 655957}, {1, 1000, 195583},  {11, 10000000, 195583},
    {2, 1000, 220371}, {12, 10000000, 220371}, {3, 1000, 594573},  {13, 10000000, 594573},
    {4, 100, 137603},  {14, 1000000, 137603},  {5, 10000, 787564}, {15, 100000000, 787564},
    {6, 100, 403399},  {16, 1000000, 403399},  {7, 1, 193627},     {17, 10000, 193627},
    {8, 10, 166386},   {18, 100000, 166386},   {9, 10, 200482},    {19, 100000, 200482},
};

// The pairs of the currencies that adopted the euro later, as the
// controller publishes them: into euro and out of euro for each, in menu
// order.
std::vector<Pair> LaterPairs() {
    std::vector<Pair> pairs;
    for (uint32_t command = IDM_DRACHMA_TO_EURO; command <= IDM_EURO_TO_LEV; ++command) {
        const CurrencyChoice* choice = FindCurrencyChoice(command);
        if (choice) pairs.push_back({choice->ConversionCode, choice->Scale, choice->Rate});
    }
    return pairs;
}

// Every built-in pair: the first ten currencies' and the later ones'.
std::vector<Pair> AllBuiltInPairs() {
    std::vector<Pair> pairs(std::begin(kBuiltInPairs), std::end(kBuiltInPairs));
    const std::vector<Pair> later = LaterPairs();
    pairs.insert(pairs.end(), later.begin(), later.end());
    return pairs;
}

std::string PairName(const testing::TestParamInfo<Pair>& info) {
    return "Code" + std::to_string(info.param.Code) + "Rate" + std::to_string(info.param.Rate);
}

TEST(Convert, TheLaterCurrenciesAreTwentyPairsOfTheKindsTheHookKnows) {
    const std::vector<Pair> later = LaterPairs();
    ASSERT_EQ(later.size(), 20u);
    for (std::size_t i = 0; i < later.size(); i += 2) {
        SCOPED_TRACE(later[i].Rate);
        // The same rate both ways; into euro below 10, out of euro from 10 on.
        EXPECT_EQ(later[i].Rate, later[i + 1].Rate);
        EXPECT_LT(later[i].Code, 10);
        EXPECT_GE(later[i + 1].Code, 10);
        EXPECT_LE(later[i + 1].Code, 19);
        // Scale 10^(d-2) into euro, 10^(d+2) out of euro.
        EXPECT_EQ(int64_t(later[i + 1].Scale), int64_t(later[i].Scale) * 10000);
    }
}

// Every amount from 0 to last hundredths, put into the slots by enter on
// either digit row in turn, converts as the exact reference says; the first
// amount that does not is reported.
void ExpectEveryAmountUpTo(const Pair& pair, uint64_t last, void (*enter)(HookState&, uint64_t, bool)) {
    HookState state = InitialHookState();
    Configure(state, pair.Code, pair.Scale, pair.Rate);
    for (uint64_t amount = 0; amount <= last; ++amount) {
        enter(state, amount, amount % 2 == 1);
        const testing::AssertionResult result = ConvertsLikeReference(state, amount);
        if (!result) {
            ADD_FAILURE() << result.message();
            return;
        }
    }
}

// Every amount up to a million units, typed on either digit row and
// converted by the hook's own code, against exact half-up rounding.
class ConvertLaterPair : public testing::TestWithParam<Pair> {};

TEST_P(ConvertLaterPair, EveryAmountUpToAMillionUnits) { ExpectEveryAmountUpTo(GetParam(), 100000000, PlaceAmount); }

INSTANTIATE_TEST_SUITE_P(Convert, ConvertLaterPair, testing::ValuesIn(LaterPairs()), PairName);

class ConvertBuiltInPair : public testing::TestWithParam<Pair> {};

TEST_P(ConvertBuiltInPair, EveryAmountUpToTenThousandUnits) {
    ExpectEveryAmountUpTo(GetParam(), 1000000, [](HookState& state, uint64_t amount, bool keypad) {
        RESETCAPTURE(state);
        TypeAmount(state, amount, keypad);
    });
}

INSTANTIATE_TEST_SUITE_P(Convert, ConvertBuiltInPair, testing::ValuesIn(kBuiltInPairs),
                         [](const testing::TestParamInfo<Pair>& info) {
                             return "Code" + std::to_string(info.param.Code);
                         });

// A value with a uniformly chosen number of bits, 1 to maxBits.
uint64_t LogUniform(std::mt19937_64& random, int maxBits) {
    const int bits = 1 + static_cast<int>(random() % static_cast<uint64_t>(maxBits));
    const uint64_t low = uint64_t(1) << (bits - 1);
    return low + random() % low;
}

TEST(Convert, RandomAmountsAndRatesOverTheWholeCapturableRange) {
    std::mt19937_64 random(20020101);
    const std::vector<Pair> builtIn = AllBuiltInPairs();
    HookState state = InitialHookState();
    int wideAccepted = 0;  // accepted although the product reached 2^63
    int refused = 0;
    for (int i = 0; i < 400000; ++i) {
        Pair pair;
        switch (i % 5) {
            case 0:
                pair = builtIn[random() % builtIn.size()];
                break;
            case 1: {  // the user-defined currency, five implied decimals
                static const uint8_t kUserCodes[] = {0, 6, 10, 16};
                const uint8_t code = kUserCodes[random() % 4];
                pair = {code, code < 10 ? 1000 : 10000000, static_cast<int32_t>(LogUniform(random, 31))};
                break;
            }
            case 2:  // any Scale and Rate to euro
                pair = {static_cast<uint8_t>(random() % 10), static_cast<int32_t>(LogUniform(random, 31)),
                        static_cast<int32_t>(LogUniform(random, 31))};
                break;
            case 3:  // any Scale and Rate out of euro without cents
                pair = {static_cast<uint8_t>(16 + random() % 240), static_cast<int32_t>(LogUniform(random, 31)),
                        static_cast<int32_t>(LogUniform(random, 31))};
                break;
            default: {  // out of euro with cents: Scale a multiple of 100, odd halves included
                const int32_t scale = static_cast<int32_t>(100 * (1 + random() % (INT32_MAX / 100)));
                pair = {static_cast<uint8_t>(10 + random() % 6), scale, static_cast<int32_t>(LogUniform(random, 31))};
                break;
            }
        }
        // A uniformly chosen number of digits, 1 to 18, then the digits.
        const int digits = 1 + static_cast<int>(random() % 18);
        uint64_t top = 1;
        for (int d = 0; d < digits; ++d) top *= 10;
        const uint64_t amount = random() % top;

        RESETCAPTURE(state);
        Configure(state, pair.Code, pair.Scale, pair.Rate);
        TypeAmount(state, amount, i % 3 == 0);
        const testing::AssertionResult result = ConvertsLikeReference(state, amount);
        ASSERT_TRUE(result);
        const uint32_t factor = static_cast<uint32_t>(pair.Code < 10 ? pair.Scale : pair.Rate);
        const bool wide = u128(amount) * factor >= (u128(1) << 63);
        if (wide && Reference(pair.Code, amount, pair.Scale, pair.Rate).Accepted) ++wideAccepted;
        if (!Reference(pair.Code, amount, pair.Scale, pair.Rate).Accepted) ++refused;
    }
    // The sample must reach both the wide products and the refusals.
    EXPECT_GT(wideAccepted, 1000);
    EXPECT_GT(refused, 1000);
}

// The largest amount in hundredths that the conversion accepts with a pair:
// the largest that can be typed (16 digits and two cents), unless the whole
// part of its result would reach 10^16 first. Since the rounded result grows
// with the amount, the bound comes from solving the closed form of the
// rounding for the first result with 17 digits.
constexpr uint64_t kLargestTypable = 999999999999999999ULL;  // 9999999999999999,99

uint64_t LargestAcceptedAmount(const Pair& pair) {
    const u128 typable = kLargestTypable;
    const u128 scale = static_cast<uint32_t>(pair.Scale);
    const u128 rate = static_cast<uint32_t>(pair.Rate);
    const u128 hundredthsLimit = u128(exact_conversion::kWholeLimit) * 100;
    u128 largest;
    if (pair.Code < 10) {  // floor((200 A Scale + Rate) / (2 Rate)) < 10^18
        largest = (2 * rate * hundredthsLimit - rate - 1) / (200 * scale);
    } else if (pair.Code < 16) {  // floor((200 A Rate + Scale) / (2 Scale)) < 10^18
        largest = (2 * scale * hundredthsLimit - scale - 1) / (200 * rate);
    } else {  // floor((2 A Rate + Scale) / (2 Scale)) < 10^16
        largest = (2 * scale * exact_conversion::kWholeLimit - scale - 1) / (2 * rate);
    }
    return static_cast<uint64_t>(largest < typable ? largest : typable);
}

// The result as the user sees it typed: whole digits, then a comma and the
// cents unless the target has none.
std::string ResultText(const HookState& state) {
    std::string text;
    for (int i = state.FirstDigit; i < kIntegerSlotCount; ++i)
        text += static_cast<char>('0' + state.Amount.Slots[i] - 0x60);
    if (state.Settings.ConversionCode >= 16) return text;
    return text + ',' + static_cast<char>('0' + state.Amount.Slots[16] - 0x60) +
           static_cast<char>('0' + state.Amount.Slots[17] - 0x60);
}

// Worked by hand from the rates, half up to the cent (to the unit for the
// drachma): one euro, a hundred units, and the largest amount each way.
struct LaterCurrencyCase {
    const char* Currency;
    uint32_t IntoEuro;  // the out-of-euro command follows it
    const char* OneEuro;
    const char* HundredUnits;
    const char* LargestIntoEuro;
    const char* LargestOutOfEuro;
};

const LaterCurrencyCase kLaterCurrencyCases[] = {
    {"Greek Drachma", IDM_DRACHMA_TO_EURO, "341", "0,29", "29347028613352,90", "9999999999999997"},
    {"Slovenian Tolar", IDM_TOLAR_TO_EURO, "239,64", "0,42", "41729260557502,92", "9999999999999999,75"},
    {"Cyprus Pound", IDM_CYPRUS_POUND_TO_EURO, "0,59", "170,86", "9999999999999999,98", "5852739999999999,99"},
    {"Maltese Lira", IDM_MALTESE_LIRA_TO_EURO, "0,43", "232,94", "9999999999999999,98", "4293000000000000,00"},
    {"Slovak Koruna", IDM_KORUNA_TO_EURO, "30,13", "3,32", "331939188740622,72", "9999999999999999,76"},
    {"Estonian Kroon", IDM_KROON_TO_EURO, "15,65", "6,39", "639116485370623,65", "9999999999999999,85"},
    {"Latvian Lats", IDM_LATS_TO_EURO, "0,70", "142,29", "9999999999999999,99", "7028039999999999,99"},
    {"Lithuanian Litas", IDM_LITAS_TO_EURO, "3,45", "28,96", "2896200185356811,86", "9999999999999999,99"},
    {"Croatian Kuna", IDM_KUNA_TO_EURO, "7,53", "13,27", "1327228084146260,53", "9999999999999999,96"},
    // The Bulgarian authorities' own example: 100 lev are 51,13 euro.
    {"Bulgarian Lev", IDM_LEV_TO_EURO, "1,96", "51,13", "5112918811962184,85", "9999999999999999,98"},
};

// Converts amount with the command's pair: the text typed, or "refused".
std::string ConvertWith(uint32_t command, uint64_t amount) {
    const CurrencyChoice* choice = FindCurrencyChoice(command);
    if (!choice) return "no such command";
    HookState state = InitialHookState();
    Configure(state, choice->ConversionCode, choice->Scale, choice->Rate);
    TypeAmount(state, amount, false);
    return CONVERTAMOUNT(state) ? ResultText(state) : "refused";
}

TEST(Convert, LaterCurrenciesWorkedByHand) {
    for (const LaterCurrencyCase& c : kLaterCurrencyCases) {
        SCOPED_TRACE(c.Currency);
        const uint32_t outOfEuro = c.IntoEuro + 1;
        EXPECT_EQ(ConvertWith(outOfEuro, 100), c.OneEuro);
        EXPECT_EQ(ConvertWith(c.IntoEuro, 10000), c.HundredUnits);
        for (const uint32_t command : {c.IntoEuro, outOfEuro}) {
            const CurrencyChoice* choice = FindCurrencyChoice(command);
            ASSERT_NE(choice, nullptr);
            const uint64_t largest = LargestAcceptedAmount({choice->ConversionCode, choice->Scale, choice->Rate});
            EXPECT_EQ(ConvertWith(command, largest), command == c.IntoEuro ? c.LargestIntoEuro : c.LargestOutOfEuro);
            // One hundredth more is refused, unless nothing more can be typed.
            if (largest < kLargestTypable) {
                EXPECT_EQ(ConvertWith(command, largest + 1), "refused");
            }
        }
    }
}

struct ExampleCase {
    const char* What;
    const char* Keys;
    uint8_t Code;
    int32_t Scale;
    int32_t Rate;
    const char* Result;  // the 18 slots after the conversion
    int FirstDigit;
};

const ExampleCase kExamples[] = {
    {"100 French francs to euro", "100", 0, 1000, 655957, "--------------1524", 14},
    {"65.59 French francs: the cents carry", "65,59", 0, 1000, 655957, "--------------1000", 14},
    {"0.01 French franc", "0,01", 0, 1000, 655957, "---------------000", 15},
    {"1000 lire to euro", "1000", 7, 1, 193627, "---------------052", 15},
    {"15.24 euro to French francs", "15,24", 10, 10000000, 655957, "--------------9997", 14},
    {"1 euro to French francs", "1", 10, 10000000, 655957, "---------------656", 15},
    {"500 euro: an exact half rounds up", "500", 10, 10000000, 655957, "------------327979", 12},
    {"5.64 euro: the cents carry", "5,64", 10, 10000000, 655957, "--------------3700", 14},
    {"1 euro to lire", "1", 17, 10000, 193627, "------------193600", 12},
    {"50 euro to lire: an exact half rounds up", "50", 17, 10000, 193627, "-----------9681400", 11},
    {"zero", "0", 0, 1000, 655957, "---------------000", 15},
    {"zero out of euro without cents", "0", 17, 10000, 193627, "---------------000", 15},
    {"a 16-digit whole part", "99999999999,99", 0, 1000, 1, "999999999999900000", 0},
    {"keypad digits", "#1#0#0", 0, 1000, 655957, "--------------1524", 14},
    {"mixed digit keys", "1#00", 0, 1000, 655957, "--------------1524", 14},
    {"one decimal digit is tenths", "1#5,2", 10, 10000000, 655957, "--------------9971", 14},
    {"a Scale of 100 has no rounding step", "12,34", 10, 100, 1, "--------------1234", 14},
    // Scale / 100 odd: 0.004 is below one half cent and rounds down, 0.006 up.
    {"Scale 500: 0.004 rounds down", "0,01", 10, 500, 2, "---------------000", 15},
    {"Scale 500: 0.006 rounds up", "0,03", 10, 500, 1, "---------------001", 15},
    {"sixteen digits and cents, lire to euro", "1234567890123456,78", 7, 1, 193627, "----63760110424861", 4},
};

TEST(Convert, WorkedExamples) {
    for (const ExampleCase& c : kExamples) {
        SCOPED_TRACE(c.What);
        HookState state = InitialHookState();
        Configure(state, c.Code, c.Scale, c.Rate);
        Type(state, c.Keys);
        const uint8_t keyCount = state.Amount.KeyCount;
        ASSERT_TRUE(CONVERTAMOUNT(state));
        EXPECT_EQ(ResultSlots(state), c.Result);
        EXPECT_EQ(state.FirstDigit, c.FirstDigit);
        // The typing erases as many keystrokes as were typed.
        EXPECT_EQ(state.Amount.KeyCount, keyCount);
    }
}

TEST(Convert, ReadsTheSlotsAsHundredths) {
    const struct {
        const char* Keys;
        uint64_t Amount;
    } cases[] = {
        {"100", 10000},
        {"1234,5", 123450},
        {"#1#2#3#4,#5", 123450},
        {"1#23#4,5", 123450},
        {",5", 50},  // no integer digit: the decimal slots alone
        {"1234567890123456,78", 123456789012345678},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Keys);
        HookState state = InitialHookState();
        Configure(state, 7, 1, 193627);
        Type(state, c.Keys);
        CONVERTAMOUNT(state);
        EXPECT_EQ(state.AmountAccumulator, c.Amount);
    }
}

TEST(Convert, AWholePartOfSeventeenDigitsIsRefused) {
    const struct {
        const char* What;
        const char* Keys;
        uint8_t Code;
        int32_t Scale;
        int32_t Rate;
        bool Accepted;
    } cases[] = {
        {"q just below 10^16", "99999999999,99", 0, 1000, 1, true},
        {"q exactly 10^16", "100000000000", 0, 1000, 1, false},
        {"rounding up to 10^16 without cents", "199999999999999,99", 16, 2, 1, false},
        {"rounding up just below 10^16", "199999999999999,97", 16, 2, 1, true},
        {"the cents carry into a 17th digit", "8333333333333333,33", 0, 12, 1000, false},
        {"the largest amount at the largest Scale", "9999999999999999,99", 0, INT32_MAX, 1, false},
        {"the largest amount at the largest Rate", "9999999999999999,99", 16, 1, INT32_MAX, false},
        {"the largest amount with cents", "9999999999999999,99", 10, 200, INT32_MAX, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        HookState state = InitialHookState();
        Configure(state, c.Code, c.Scale, c.Rate);
        Type(state, c.Keys);
        EXPECT_EQ(CONVERTAMOUNT(state), c.Accepted);
        const uint64_t amount = state.AmountAccumulator;
        // The boundaries are where the exact result says they are.
        EXPECT_EQ(Reference(c.Code, amount, c.Scale, c.Rate).Accepted, c.Accepted);
        if (c.Accepted) {
            EXPECT_EQ(state.FirstDigit, 0);
        }
    }
}

TEST(Convert, ScaleOrRateOutsideOneToTwoToThe31IsRefused) {
    const int32_t bad[] = {0, -1, -655957, INT32_MIN};
    const uint8_t codes[] = {0, 9, 10, 15, 16, 19, 255};
    for (const uint8_t code : codes) {
        for (const int32_t value : bad) {
            SCOPED_TRACE(testing::Message() << "code " << int(code) << " value " << value);
            HookState state = InitialHookState();
            Type(state, "100");
            Configure(state, code, value, 655957);
            EXPECT_FALSE(CONVERTAMOUNT(state));
            Configure(state, code, 10000000, value);
            EXPECT_FALSE(CONVERTAMOUNT(state));
        }
    }
}

TEST(Convert, CentsNeedAScaleThatIsAMultipleOfOneHundred) {
    // Scale / 100 is the cents divisor: 0 below 100, and cents beyond 99
    // for a Scale that is not a multiple of 100.
    const int32_t scales[] = {1, 99, 150, 10000001};
    for (const int32_t scale : scales) {
        SCOPED_TRACE(scale);
        HookState state = InitialHookState();
        Type(state, "1,99");
        Configure(state, 10, scale, 655957);
        EXPECT_FALSE(CONVERTAMOUNT(state));
        // Without cents any positive Scale will do.
        Configure(state, 16, scale, 655957);
        EXPECT_TRUE(CONVERTAMOUNT(state));
    }
}

TEST(Convert, SlotsHoldingNoDigitKeyAreRefused) {
    const uint8_t odd[] = {0x00, 0x2F, 0x3A, 0x5F, 0x6A, 0x80, 0xFE};
    for (const uint8_t code : odd) {
        SCOPED_TRACE(int(code));
        HookState state = InitialHookState();
        Type(state, "12,34");
        state.Amount.Slots[1] = code;
        EXPECT_FALSE(CONVERTAMOUNT(state));
        RESETCAPTURE(state);
        Type(state, "12,34");
        state.Amount.Slots[17] = code;
        EXPECT_FALSE(CONVERTAMOUNT(state));
    }
}

TEST(Convert, NeverFaultsWhateverTheSlotsAndSettingsHold) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 100000; ++i) {
        HookState state = InitialHookState();
        for (int s = 0; s < kSlotCount; ++s) {
            // Mostly digit keys and empty slots, so that some are accepted.
            const uint64_t pick = random() % 8;
            state.Amount.Slots[s] = static_cast<uint8_t>(pick < 3   ? 0x30 + random() % 10
                                                         : pick < 6 ? 0x60 + random() % 10
                                                         : pick < 7 ? 0xFF
                                                                    : random());
        }
        state.AmountAccumulator = random() % 4 == 0 ? random() : 0;
        state.Settings.ConversionCode = static_cast<uint8_t>(random());
        state.Settings.Scale = static_cast<int32_t>(random() % 2 ? LogUniform(random, 32) : random());
        state.Settings.Rate = static_cast<int32_t>(random() % 2 ? LogUniform(random, 32) : random());
        if (CONVERTAMOUNT(state)) {
            ASSERT_LT(state.FirstDigit, kIntegerSlotCount);
            for (int s = 0; s < state.FirstDigit; ++s) ASSERT_EQ(state.Amount.Slots[s], 0);
            for (int s = state.FirstDigit; s < kSlotCount; ++s) {
                ASSERT_GE(state.Amount.Slots[s], 0x60);
                ASSERT_LE(state.Amount.Slots[s], 0x69);
            }
        }
    }
}

TEST(Convert, DigitValueOfBothDigitRows) {
    for (uint8_t d = 0; d < 10; ++d) {
        EXPECT_EQ(DIGITVALUE(static_cast<uint8_t>(0x30 + d)), d);
        EXPECT_EQ(DIGITVALUE(static_cast<uint8_t>(0x60 + d)), d);
    }
}

TEST(Convert, AddDigitAddsValueTimesAPowerOfTenModulo2To64) {
    HookState state = InitialHookState();
    ADDDIGIT(state, 7, 0);
    ADDDIGIT(state, 3, 17);
    EXPECT_EQ(state.AmountAccumulator, 300000000000000007u);
    state.AmountAccumulator = 0;
    ADDDIGIT(state, 1, 19);
    EXPECT_EQ(state.AmountAccumulator, 10000000000000000000u);
    // 10^64 is a multiple of 2^64: a huge power adds nothing, and returns.
    ADDDIGIT(state, 9, 64);
    ADDDIGIT(state, 255, 65535);
    EXPECT_EQ(state.AmountAccumulator, 10000000000000000000u);
}

TEST(WideMath, ProductAndQuotientAgainstTheHostsWideIntegers) {
    std::mt19937_64 random(3);
    for (int i = 0; i < 200000; ++i) {
        const uint64_t factor = i % 2 ? random() : LogUniform(random, 64);
        const uint32_t multiplier = static_cast<uint32_t>(i % 3 ? random() : LogUniform(random, 32));
        const uint32_t divisor = static_cast<uint32_t>(i % 5 == 0 ? random() % 4 : LogUniform(random, 32));
        const Wide96 product = WideMultiply(factor, multiplier);
        const u128 exact = u128(factor) * multiplier;
        ASSERT_EQ((u128(product.High) << 64) | (u128(product.Middle) << 32) | product.Low, exact);
        uint64_t quotient = 0;
        uint32_t remainder = 0;
        const bool fits = divisor != 0 && exact / divisor <= UINT64_MAX;
        ASSERT_EQ(WideDivide(product, divisor, &quotient, &remainder), fits)
            << factor << " " << multiplier << " " << divisor;
        if (fits) {
            ASSERT_EQ(quotient, static_cast<uint64_t>(exact / divisor));
            ASSERT_EQ(remainder, static_cast<uint32_t>(exact % divisor));
        }
    }
    uint64_t quotient = 0;
    uint32_t remainder = 0;
    // The largest product and divisors around its top word.
    const Wide96 top = WideMultiply(UINT64_MAX, UINT32_MAX);
    EXPECT_FALSE(WideDivide(top, UINT32_MAX - 1, &quotient, &remainder));
    EXPECT_TRUE(WideDivide(top, UINT32_MAX, &quotient, &remainder));
    EXPECT_EQ(quotient, UINT64_MAX);
    EXPECT_EQ(remainder, 0u);
}

}  // namespace
