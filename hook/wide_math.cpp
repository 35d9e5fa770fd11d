#include "hook/wide_math.h"

Wide96 WideMultiply(uint64_t factor, uint32_t multiplier) {
    const uint64_t lowProduct = static_cast<uint64_t>(static_cast<uint32_t>(factor)) * multiplier;
    const uint64_t highProduct = static_cast<uint64_t>(static_cast<uint32_t>(factor >> 32)) * multiplier;
    // Both partial products are below 2^64 and the middle sum below 2^33.
    const uint64_t middle = (lowProduct >> 32) + static_cast<uint32_t>(highProduct);
    Wide96 product;
    product.Low = static_cast<uint32_t>(lowProduct);
    product.Middle = static_cast<uint32_t>(middle);
    product.High = static_cast<uint32_t>(highProduct >> 32) + static_cast<uint32_t>(middle >> 32);
    return product;
}

namespace {

// One step of long division by 32-bit words: (carry:word) / divisor with
// carry < divisor, so the quotient word fits in 32 bits.
uint32_t DivideStep(uint32_t carry, uint32_t word, uint32_t divisor, uint32_t* newCarry) {
    const uint64_t part = (static_cast<uint64_t>(carry) << 32) | word;
    const uint32_t quotientWord = static_cast<uint32_t>(part / divisor);
    *newCarry = static_cast<uint32_t>(part - static_cast<uint64_t>(quotientWord) * divisor);
    return quotientWord;
}

}  // namespace

bool WideDivide(Wide96 dividend, uint32_t divisor, uint64_t* quotient, uint32_t* remainder) {
    if (divisor == 0) return false;
    // The quotient fits in 64 bits exactly when the top word is below the divisor.
    if (dividend.High >= divisor) return false;
    if (dividend.High == 0) {  // the usual case: one 64-bit division
        const uint64_t value = (static_cast<uint64_t>(dividend.Middle) << 32) | dividend.Low;
        const uint64_t wholeQuotient = value / divisor;
        *quotient = wholeQuotient;
        *remainder = static_cast<uint32_t>(value - wholeQuotient * divisor);
        return true;
    }
    uint32_t carry = dividend.High;
    const uint32_t middleWord = DivideStep(carry, dividend.Middle, divisor, &carry);
    const uint32_t lowWord = DivideStep(carry, dividend.Low, divisor, &carry);
    *quotient = (static_cast<uint64_t>(middleWord) << 32) | lowWord;
    *remainder = carry;
    return true;
}
