// The conversion against the exact reference: an amount typed as keys of
// either digit row, any ConversionCode, Scale and Rate. The result in the
// slots is the exactly rounded one, or the conversion is refused exactly
// when the reference says it must be.
#include <cstddef>
#include <cstdint>

#include "hook/capture.h"
#include "hook/convert.h"
#include "hook/hook_state.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/reference/exact_conversion.h"

namespace {

constexpr uint8_t kKeypadZero = 0x60;
constexpr uint8_t kMainRowZero = 0x30;

void TypeDigit(HookState& state, uint8_t choice, uint64_t& number) {
    const uint8_t digit = choice % 10;
    OnDigit(state, static_cast<uint8_t>(((choice & 0x80) ? kKeypadZero : kMainRowZero) + digit));
    number = number * 10 + digit;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    HookState state = InitialHookState();
    state.Settings.ConversionCode = input.Byte();
    state.Settings.Scale = static_cast<int32_t>(input.Word());
    state.Settings.Rate = static_cast<int32_t>(input.Word());
    const uint8_t shape = input.Byte();

    // 1 to 16 integer digits, then, when asked, the decimal key and 0 to 2
    // cents digits: the amount in hundredths.
    uint64_t whole = 0;
    const int integerDigits = 1 + shape % 16;
    for (int i = 0; i < integerDigits; ++i) TypeDigit(state, input.Byte(), whole);
    uint64_t cents = 0;
    int centsDigits = 0;
    if (shape & 0x10) {
        OnDecimal(state);
        centsDigits = (shape >> 5) % 3;
        for (int i = 0; i < centsDigits; ++i) TypeDigit(state, input.Byte(), cents);
    }
    for (int i = centsDigits; i < 2; ++i) cents *= 10;
    const uint64_t amount = whole * 100 + cents;

    const uint8_t code = state.Settings.ConversionCode;
    const int32_t scale = state.Settings.Scale;
    const int32_t rate = state.Settings.Rate;
    const bool usable = scale >= 1 && rate >= 1 && !(code >= 10 && code < 16 && scale % 100 != 0);
    const bool converted = CONVERTAMOUNT(state);
    if (!usable) {
        Require(!converted);
        return 0;
    }
    const exact_conversion::Expected expected =
        exact_conversion::Reference(code, amount, static_cast<uint32_t>(scale), static_cast<uint32_t>(rate));
    Require(converted == expected.Accepted);
    if (!converted) return 0;

    // Zeros left of FirstDigit, keypad digits from it on, no leading zero
    // but for a whole part of 0.
    const int first = state.FirstDigit;
    Require(first < kIntegerSlotCount);
    for (int i = 0; i < first; ++i) Require(state.Amount.Slots[i] == 0);
    uint64_t gotWhole = 0;
    for (int i = first; i < kSlotCount; ++i) {
        Require(state.Amount.Slots[i] >= kKeypadZero && state.Amount.Slots[i] <= kKeypadZero + 9);
    }
    Require(first == kIntegerSlotCount - 1 || state.Amount.Slots[first] != kKeypadZero);
    for (int i = first; i < kIntegerSlotCount; ++i) gotWhole = gotWhole * 10 + (state.Amount.Slots[i] - kKeypadZero);
    const uint32_t gotCents = (state.Amount.Slots[16] - kKeypadZero) * 10u + (state.Amount.Slots[17] - kKeypadZero);
    Require(gotWhole == expected.Whole);
    Require(gotCents == expected.Cents);
    return 0;
}
