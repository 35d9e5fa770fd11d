// Unsigned arithmetic wider than 64 bits, for the conversion's products
// (a 64-bit amount times a 32-bit Scale or Rate). Built from 32x32->64
// multiplications and 64/32 divisions only: the 32-bit compiler has no
// 128-bit integer type, and the hook must not use the floating-point unit.
#pragma once

#include <cstdint>

// A 96-bit unsigned value in three 32-bit words, least significant first.
struct Wide96 {
    uint32_t Low;
    uint32_t Middle;
    uint32_t High;
};

// The exact product of a 64-bit and a 32-bit unsigned value (always < 2^96).
Wide96 WideMultiply(uint64_t factor, uint32_t multiplier);

// Floor division of a 96-bit value by a 32-bit divisor. False, with nothing
// written, when the divisor is 0 or the quotient does not fit in 64 bits.
bool WideDivide(Wide96 dividend, uint32_t divisor, uint64_t* quotient, uint32_t* remainder);
