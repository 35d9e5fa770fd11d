// Turns the European Central Bank's daily euro reference rates, as the user
// saved them (CSV or XML), into the rates file eurorate.ini that the
// controller's user-defined rate dialog reads.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

enum class RatesFormat { Unknown, Csv, Xml };

// The rates of one day as the bank wrote them: currency code -> rate text,
// trimmed but otherwise untouched ("N/A" included).
struct ReferenceRates {
    RatesFormat Format = RatesFormat::Unknown;
    std::string Date;  // as the bank wrote it; may be empty
    std::map<std::string, std::string> Rates;
};

struct RatesParse {
    bool Ok = false;
    std::string Error;  // why not, when !Ok
    ReferenceRates Rates;
};

// Recognises the format from the content: XML when the first thing after an
// optional UTF-8 byte order mark and white space is '<', CSV when the first
// line's first field is "Date".
RatesFormat DetectRatesFormat(const std::string& content);

// The first day in the file; the bank lists the newest day first.
RatesParse ParseReferenceRates(const std::string& content);

enum class RateStatus { Ok, NotAvailable, Malformed, NotPositive, TooLarge, TooLong };

struct ProfileRate {
    RateStatus Status = RateStatus::Malformed;
    std::string Text;  // the value to write, when Ok
};

// What the controller reads back: at most 10 characters (its buffer holds
// 10 and a zero byte), never exactly one (that reads as a missing key), and a
// rate times 100000 below 2^31.
inline constexpr std::size_t kProfileValueMaxLength = 10;
inline constexpr int kProfileDecimals = 5;
namespace eurorate {
inline constexpr uint64_t kRateNumberLimit = 0x80000000u;
}  // namespace eurorate

// The bank's text of one rate as a value of the rates file: '.' as the
// separator, rounded half up to five decimals when it has more, the bank's
// digits otherwise; redundant leading zeros dropped, ".0" added to a single
// digit, and trailing zeros of the decimals dropped only where the text would
// otherwise be too long.
ProfileRate FormatProfileRate(const std::string& bankText);

// One key of the rates file and the bank's code of its currency.
struct RatesFileKey {
    const char* Key;
    const char* Currency;
};
inline constexpr RatesFileKey kRatesFileKeys[] = {
    {"dollar", "USD"},
    {"yen", "JPY"},
    {"candollar", "CAD"},
    {"pound", "GBP"},
};

struct RatesFile {
    bool Ok = false;
    std::vector<std::string> Errors;  // one line per currency that failed
    std::string Content;              // the whole file, CRLF line ends, when Ok
};

// All four currencies, or the reason for each one that is missing or unusable.
RatesFile BuildRatesFile(const ReferenceRates& rates);
