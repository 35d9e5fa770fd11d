// The exact result of a conversion, from half-up rounding of the exact
// quotient in 128 bits: the yardstick of the conversion's tests and of its
// fuzz target. Amounts in hundredths, as the capture reads them.
#pragma once

#include <cstdint>

namespace exact_conversion {

using u128 = unsigned __int128;

constexpr uint64_t kWholeLimit = 10000000000000000ULL;  // 10^16: no 17-digit whole part

struct Expected {
    bool Accepted;
    uint64_t Whole;
    uint32_t Cents;
};

// Floor division; in 64 bits when both fit, which keeps the sweeps quick.
inline u128 Divide(u128 dividend, u128 divisor) {
    if ((dividend >> 64) == 0 && (divisor >> 64) == 0)
        return static_cast<uint64_t>(dividend) / static_cast<uint64_t>(divisor);
    return dividend / divisor;
}

// For a Scale and Rate of 1 to 2^31 - 1; code below 10 into euro, below 16
// out of euro with cents, otherwise out of euro to whole units.
inline Expected Reference(uint8_t code, uint64_t amount, uint32_t scale, uint32_t rate) {
    u128 whole;
    u128 cents = 0;
    if (code < 10) {
        const u128 hundredths = Divide(u128(200) * amount * scale + rate, u128(2) * rate);
        whole = hundredths / 100;
        cents = hundredths % 100;
    } else if (code < 16) {
        const u128 hundredths = Divide(u128(200) * amount * rate + scale, u128(2) * scale);
        whole = hundredths / 100;
        cents = hundredths % 100;
    } else {
        whole = Divide(u128(2) * amount * rate + scale, u128(2) * scale);
    }
    if (whole >= kWholeLimit) return {false, 0, 0};
    return {true, static_cast<uint64_t>(whole), static_cast<uint32_t>(cents)};
}

}  // namespace exact_conversion
