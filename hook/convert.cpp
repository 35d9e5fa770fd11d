#include "hook/convert.h"

#include "hook/capture.h"
#include "hook/key_classes.h"
#include "hook/wide_math.h"

namespace {

// The result has 16 integer slots.
constexpr uint64_t kWholePartLimit = 10000000000000000ULL;  // 10^16

// The cents of remainder / divisor units, rounded half up on the exact
// quotient: 100 for a remainder that rounds up to the next whole unit.
// remainder < divisor < 2^31, so 200 * remainder + divisor stays below 2^40.
uint32_t RoundedCents(uint32_t remainder, uint32_t divisor) {
    return static_cast<uint32_t>((200u * static_cast<uint64_t>(remainder) + divisor) /
                                 (2u * static_cast<uint64_t>(divisor)));
}

}  // namespace

uint8_t DIGITVALUE(uint8_t keyCode) {
    return static_cast<uint8_t>(keyCode <= kVk0 + 9 ? keyCode - kVk0 : keyCode - kVkNumpad0);
}

char DigitCharacter(uint8_t keyCode) { return static_cast<char>('0' + DIGITVALUE(keyCode)); }

void ADDDIGIT(HookState& state, uint8_t value, uint16_t power) {
    uint64_t term = value;
    // Wraps modulo 2^64 like the accumulator; once 2^64 divides the term it
    // stays 0, so the loop never runs more than 64 times whatever the power.
    for (uint16_t i = 0; i < power && term != 0; ++i) term *= 10;
    state.AmountAccumulator += term;
}

bool CONVERTAMOUNT(HookState& state) {
    AmountBuffer& amount = state.Amount;
    const SettingsSnapshot& settings = state.Settings;
    const uint8_t code = settings.ConversionCode;
    // Any program can write the block: take only what the controller can publish.
    if (settings.Scale < 1 || settings.Rate < 1) return false;
    const uint32_t scale = static_cast<uint32_t>(settings.Scale);
    const uint32_t rate = static_cast<uint32_t>(settings.Rate);
    const bool withCents = code < kFirstWithoutCentsCode;
    // Out of euro with cents the controller publishes only multiples of 100
    // (10^6 to 10^8); any other Scale there was not written by it.
    if (code >= kFirstFromEuroCode && withCents && scale % 100 != 0) return false;
    uint16_t power = 0;
    for (int position = kSlotCount - 1; position >= 0; --position) {
        const uint8_t slot = amount.Slots[position];
        if (slot == kEmptySlot) continue;
        // Only digit keys and empty slots make an amount.
        if (!ISDIGITKEY(slot)) return false;
        ADDDIGIT(state, DIGITVALUE(slot), power);
        ++power;
    }
    const uint64_t amountValue = state.AmountAccumulator;

    uint64_t whole = 0;
    uint32_t remainder = 0;
    uint32_t cents = 0;
    if (code < kFirstFromEuroCode) {
        if (!WideDivide(WideMultiply(amountValue, scale), rate, &whole, &remainder)) return false;
        cents = RoundedCents(remainder, rate);
    } else {
        if (!WideDivide(WideMultiply(amountValue, rate), scale, &whole, &remainder)) return false;
        if (withCents) {
            cents = RoundedCents(remainder, scale);
        } else if (2u * remainder >= scale) {  // remainder < Scale < 2^31: no overflow
            ++whole;
        }
    }
    if (whole >= kWholePartLimit) return false;
    if (cents == 100) {
        ++whole;
        cents = 0;
    }
    if (whole >= kWholePartLimit) return false;

    for (int position = 0; position < kIntegerSlotCount; ++position) amount.Slots[position] = 0;
    amount.Slots[kTenthsSlot] = static_cast<uint8_t>(kVkNumpad0 + cents / 10);
    amount.Slots[kHundredthsSlot] = static_cast<uint8_t>(kVkNumpad0 + cents % 10);
    int position = kUnitsSlot;
    for (;;) {
        amount.Slots[position] = static_cast<uint8_t>(kVkNumpad0 + whole % 10);
        whole /= 10;
        if (position == 0 || whole == 0) break;
        --position;
    }
    state.FirstDigit = static_cast<uint8_t>(position);
    return true;
}
