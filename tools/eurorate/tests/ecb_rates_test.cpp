#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tools/eurorate/ecb_rates.h"

namespace {

std::string Fixture(const char* name) {
    std::ifstream in(std::string(EURORATE_FIXTURES) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct RateCase {
    const char* Bank;
    RateStatus Status;
    const char* Text;
};

const RateCase kRates[] = {
    // The bank's digits are kept as they come, trailing zeros included.
    {"1.0913", RateStatus::Ok, "1.0913"},
    {"168.27", RateStatus::Ok, "168.27"},
    {"0.85417", RateStatus::Ok, "0.85417"},
    {"1.0870", RateStatus::Ok, "1.0870"},
    {"163", RateStatus::Ok, "163"},
    {"0.00001", RateStatus::Ok, "0.00001"},
    // A single character would read back as a missing key.
    {"2", RateStatus::Ok, "2.0"},
    {"002", RateStatus::Ok, "2.0"},
    {"007.5", RateStatus::Ok, "7.5"},
    // More than five decimals: half up at the fifth, carried through.
    {"1.234565", RateStatus::Ok, "1.23457"},
    {"1.2345649999", RateStatus::Ok, "1.23456"},
    {"0.999995", RateStatus::Ok, "1.00000"},
    {"99.999999", RateStatus::Ok, "100.00000"},
    {"0.000005", RateStatus::Ok, "0.00001"},
    {"0.000004", RateStatus::NotPositive, ""},
    // Ten characters at most; zeros that carry nothing go first.
    {"21474.8364", RateStatus::Ok, "21474.8364"},
    {"12345.67890", RateStatus::Ok, "12345.6789"},
    {"12345.000001", RateStatus::Ok, "12345.0000"},
    {"21474.83647", RateStatus::TooLong, ""},
    {"12345.123456", RateStatus::TooLong, ""},
    // Rate x 100000 must stay below 2^31.
    {"21474.83648", RateStatus::TooLarge, ""},
    {"21474.836475", RateStatus::TooLarge, ""},
    {"25000", RateStatus::TooLarge, ""},
    {"99999999999999999999999", RateStatus::TooLarge, ""},
    {"0", RateStatus::NotPositive, ""},
    {"0.00000", RateStatus::NotPositive, ""},
    {"-1.5", RateStatus::NotPositive, ""},
    {"N/A", RateStatus::NotAvailable, ""},
    {"", RateStatus::Malformed, ""},
    {"abc", RateStatus::Malformed, ""},
    {"1,0913", RateStatus::Malformed, ""},
    {"1.", RateStatus::Malformed, ""},
    {".5", RateStatus::Malformed, ""},
    {"1e3", RateStatus::Malformed, ""},
    {"+1.2", RateStatus::Malformed, ""},
    {"1.2.3", RateStatus::Malformed, ""},
    {"-", RateStatus::Malformed, ""},
};

TEST(EcbRates, RateValues) {
    for (const RateCase& c : kRates) {
        SCOPED_TRACE(c.Bank);
        const ProfileRate rate = FormatProfileRate(c.Bank);
        EXPECT_EQ(rate.Status, c.Status);
        EXPECT_EQ(rate.Text, c.Text);
    }
}

struct DailyCase {
    const char* File;
    RatesFormat Format;
    const char* Date;
    std::vector<std::pair<std::string, std::string>> Rates;  // a few of the bank's, as read
};

// The bank's files of one day, in both formats, make the same rates file.
TEST(EcbRates, DailyFiles) {
    const DailyCase cases[] = {
        // ZAR: the last column, before the trailing comma.
        {"daily.csv", RatesFormat::Csv, "07 May 2031", {{"ISK", "N/A"}, {"ZAR", "20.1387"}}},
        {"daily.xml", RatesFormat::Xml, "2031-05-07", {{"IDR", "17481.62"}}},
        // Double quotes, spaces around '=', attributes in either order; the
        // comment's Cube and the older second day are not read.
        {"two_days.xml", RatesFormat::Xml, "2031-05-07", {}},
    };
    const std::string expected = Fixture("daily.ini");
    for (const DailyCase& c : cases) {
        SCOPED_TRACE(c.File);
        const RatesParse parse = ParseReferenceRates(Fixture(c.File));
        EXPECT_TRUE(parse.Ok) << parse.Error;
        if (!parse.Ok) continue;
        EXPECT_EQ(parse.Rates.Format, c.Format);
        EXPECT_EQ(parse.Rates.Date, c.Date);
        for (const auto& rate : c.Rates) EXPECT_EQ(parse.Rates.Rates.at(rate.first), rate.second) << rate.first;
        const RatesFile file = BuildRatesFile(parse.Rates);
        EXPECT_TRUE(file.Ok);
        EXPECT_EQ(file.Content, expected);
    }
}

struct ShapeCase {
    const char* Name;
    const char* Content;
    RatesFormat Format;
    const char* Usd;
};

const ShapeCase kShapes[] = {
    {"CSV with CRLF and a byte order mark",
     "\xEF\xBB\xBF"
     "Date, USD, JPY, \r\n07 May 2031, 1.0913, 168.27, \r\n",
     RatesFormat::Csv, "1.0913"},
    {"CSV without spaces or trailing comma", "Date,JPY,USD\n2031-05-07,168.27,1.0913\n2031-05-06,167.90,1.0871\n",
     RatesFormat::Csv, "1.0913"},
    {"CSV after blank lines", "\n\nDate, USD\n\n07 May 2031, 1.0913\n", RatesFormat::Csv, "1.0913"},
    {"XML on one line, prefixed",
     "<e:Envelope xmlns:e='x'><e:Cube><e:Cube time='1'><e:Cube currency='USD' rate=' 1.0913 '/>"
     "</e:Cube></e:Cube></e:Envelope>",
     RatesFormat::Xml, "1.0913"},
    {"XML with a Cube-like name",
     "<Envelope><CubeX currency='USD' rate='9'/><Cube currency='USD' rate='1.0913'/></Envelope>", RatesFormat::Xml,
     "1.0913"},
};

TEST(EcbRates, ShapesOfTheFiles) {
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.Name);
        const RatesParse parse = ParseReferenceRates(c.Content);
        ASSERT_TRUE(parse.Ok) << parse.Error;
        EXPECT_EQ(parse.Rates.Format, c.Format);
        EXPECT_EQ(parse.Rates.Rates.at("USD"), c.Usd);
    }
}

struct BadInputCase {
    const char* Name;
    std::string Content;
    const char* Error;
};

TEST(EcbRates, InputThatIsNotTheRates) {
    const BadInputCase cases[] = {
        {"empty", "", "not the bank's reference rates"},
        {"text", Fixture("not_rates.txt"), "not the bank's reference rates"},
        {"CSV without its header", "07 May 2031, 1.0913, 168.27\n", "not the bank's reference rates"},
        // The usual wrong inputs are named, with what to do instead.
        {"the web page", Fixture("rates_page.html"), "a web page saved from the browser"},
        {"a page saved with the browser's mark", "<!-- saved from url=(0044) -->\r\n<HTML><BODY>USD 1.09</BODY></HTML>",
         "a web page saved from the browser"},
        {"the zip", std::string("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + "eurofxref.csv", "unzip it first"},
        {"semicolons", "Date;USD;JPY;\r\n07 May 2031;1,0913;168,27;\r\n", "a CSV with semicolons"},
        {"semicolons, quoted", "\xEF\xBB\xBF\"Date\";\"USD\"\n\"07 May 2031\";\"1,0913\"\n", "a CSV with semicolons"},
        {"an XML that merely mentions html", "<Cube><Cube currency='USD' rate='1.09'/></Cube><!-- <html -->", ""},
        {"cut-off XML", Fixture("truncated.xml"), "malformed XML at line 6"},
        {"unquoted attribute", "<Cube currency=USD rate=1.0913/>", "malformed XML at line 1"},
        {"CSV header alone", "Date, USD, JPY, \n", "no line of rates after the header line"},
        {"CSV line shorter than its header", "Date, USD, JPY, \n07 May 2031, 1.0913, \n",
         "the line of rates has 2 fields where the header line has 3"},
        {"CSV header of 1001 fields", "Date" + std::string(1000, ',') + "\n1\n", "more than 1000 fields"},
        {"CSV line of 1001 fields", "Date, USD\n1" + std::string(1000, ',') + "\n", "more than 1000 fields"},
    };
    for (const BadInputCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const RatesParse parse = ParseReferenceRates(c.Content);
        if (c.Error[0] == '\0') {
            EXPECT_TRUE(parse.Ok) << parse.Error;
            continue;
        }
        EXPECT_FALSE(parse.Ok);
        EXPECT_NE(parse.Error.find(c.Error), std::string::npos) << parse.Error;
    }
}

TEST(EcbRates, MissingOrUnavailableCurrency) {
    const RatesParse missing = ParseReferenceRates(Fixture("no_gbp.csv"));
    ASSERT_TRUE(missing.Ok) << missing.Error;
    RatesFile file = BuildRatesFile(missing.Rates);
    EXPECT_FALSE(file.Ok);
    EXPECT_EQ(file.Errors, std::vector<std::string>{"GBP (pound): no rate in the input"});
    EXPECT_EQ(file.Content, "");

    const RatesParse unavailable = ParseReferenceRates(Fixture("gbp_na.csv"));
    ASSERT_TRUE(unavailable.Ok) << unavailable.Error;
    file = BuildRatesFile(unavailable.Rates);
    EXPECT_FALSE(file.Ok);
    EXPECT_EQ(file.Errors, std::vector<std::string>{"GBP (pound): the bank gives no rate (N/A)"});
    EXPECT_EQ(file.Content, "");
}

TEST(EcbRates, EveryUnusableRateIsReported) {
    ReferenceRates rates;
    rates.Rates = {{"USD", "1,0913"}, {"JPY", "25000"}, {"CAD", "0"}, {"GBP", "12345.123456"}};
    const RatesFile file = BuildRatesFile(rates);
    EXPECT_FALSE(file.Ok);
    const std::vector<std::string> expected = {
        "USD (dollar): \"1,0913\" is not a rate",
        "JPY (yen): rate \"25000\" is too large; it must be below 21474.83648",
        "CAD (candollar): rate \"0\" is not above zero at five decimals",
        "GBP (pound): rate \"12345.123456\" does not fit in 10 characters",
    };
    EXPECT_EQ(file.Errors, expected);
    EXPECT_EQ(file.Content, "");
}

}  // namespace
