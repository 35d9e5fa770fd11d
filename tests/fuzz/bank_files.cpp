// The rates tool's reading of the bank's files: any content parses or is
// refused without a fault or an exception, and whatever it would write is a
// value the controller reads back as the same positive rate.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_input.h"
#include "tools/eurorate/ecb_rates.h"

namespace {

// A value of the rates file: 2 to 10 characters, digits with at most one
// '.', at most five decimals, and times 100000 a number from 1 to 2^31 - 1.
void CheckProfileValue(const std::string& value) {
    Require(value.size() >= 2 && value.size() <= kProfileValueMaxLength);
    uint64_t number = 0;
    int decimals = -1;
    for (char c : value) {
        if (c == '.') {
            Require(decimals < 0);
            decimals = 0;
            continue;
        }
        Require(c >= '0' && c <= '9');
        number = number * 10 + static_cast<uint64_t>(c - '0');
        if (decimals >= 0) ++decimals;
    }
    Require(decimals <= kProfileDecimals);
    for (int d = decimals < 0 ? 0 : decimals; d < kProfileDecimals; ++d) number *= 10;
    Require(number >= 1 && number < eurorate::kRateNumberLimit);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string content(reinterpret_cast<const char*>(data), size);
    const RatesParse parse = ParseReferenceRates(content);
    if (!parse.Ok) {
        Require(!parse.Error.empty());
        return 0;
    }
    for (const auto& rate : parse.Rates.Rates) {
        const ProfileRate value = FormatProfileRate(rate.second);
        if (value.Status == RateStatus::Ok) CheckProfileValue(value.Text);
    }
    const RatesFile file = BuildRatesFile(parse.Rates);
    if (!file.Ok) {
        Require(!file.Errors.empty());
        return 0;
    }
    std::string expectedStart = "[NonEuropeanCurrencies]\r\n";
    Require(file.Content.compare(0, expectedStart.size(), expectedStart) == 0);
    std::size_t at = expectedStart.size();
    for (const RatesFileKey& key : kRatesFileKeys) {
        const std::string name = std::string(key.Key) + "=";
        Require(file.Content.compare(at, name.size(), name) == 0);
        at += name.size();
        const std::size_t end = file.Content.find("\r\n", at);
        Require(end != std::string::npos);
        CheckProfileValue(file.Content.substr(at, end - at));
        at = end + 2;
    }
    Require(at == file.Content.size());
    return 0;
}
