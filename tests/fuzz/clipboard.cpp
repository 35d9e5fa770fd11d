// The clipboard's text: any bytes, any size, after any typed cents. The
// parse writes digits into the 18 slots and nothing else, and only for an
// amount: then the slots hold the text's digits in order, integer digits
// from slot 0, the decimals after them. The whole capture then types only
// what the hook may type, empties the clipboard only when it types, lets
// the euro key through only for a text that is no amount, and leaves the
// capture empty whenever it does not.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "hook/capture.h"
#include "hook/clipboard.h"
#include "hook/hook_state.h"
#include "tests/fakes/fake_hook_platform.h"
#include "tests/fuzz/fuzz_input.h"
#include "tests/fuzz/typed_keys.h"

namespace {

// What the parse must leave alone: everything but the slots.
bool SameApartFromSlots(const HookState& a, const HookState& b) {
    return a.Amount.WritePosition == b.Amount.WritePosition && a.Amount.SavedPosition == b.Amount.SavedPosition &&
           a.Amount.KeyCount == b.Amount.KeyCount && a.AmountAccumulator == b.AmountAccumulator &&
           a.FirstDigit == b.FirstDigit && std::memcmp(a.ConfirmText, b.ConfirmText, sizeof a.ConfirmText) == 0 &&
           a.BusyFlag == b.BusyFlag;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const uint8_t setup = input.Byte();
    SettingsSnapshot settings = InitialHookState().Settings;
    settings.SeparatorOn = setup & 1;
    settings.AppendSymbolOn = (setup >> 1) & 1;
    settings.ConversionCode = input.Byte();
    settings.Scale = static_cast<int32_t>(input.Word());
    settings.Rate = static_cast<int32_t>(input.Word());
    settings.DecimalKey = input.Byte();

    HookState state = InitialHookState();
    state.Settings = settings;
    // A decimal key and cents typed before the euro key, as the user may.
    if (setup & 4) {
        OnDecimal(state);
        for (int i = 0; i < ((setup >> 3) & 3); ++i) OnDigit(state, static_cast<uint8_t>(0x30 + input.Byte() % 10));
    }
    // The text exactly as large as the clipboard says, so that a read past
    // it is caught.
    std::vector<char> text(data + input.At, data + size);

    HookState parsed = state;
    const ClipboardReading reading = ParseClipboardText(parsed, text.data(), text.size());
    Require(SameApartFromSlots(parsed, state));
    if (reading != ClipboardReading::Amount) {
        Require(std::memcmp(parsed.Amount.Slots, state.Amount.Slots, kSlotCount) == 0);
    } else {
        std::vector<char> digits;
        for (std::size_t i = 0; i < text.size() && text[i] != '\0'; ++i)
            if (text[i] >= '0' && text[i] <= '9') digits.push_back(text[i]);
        std::size_t integerDigits = 0;
        while (integerDigits < kIntegerSlotCount && parsed.Amount.Slots[integerDigits] != kEmptySlot) ++integerDigits;
        Require(integerDigits >= 1 && digits.size() >= integerDigits && digits.size() <= integerDigits + 2);
        for (std::size_t i = 0; i < integerDigits; ++i) Require(parsed.Amount.Slots[i] == digits[i]);
        for (std::size_t i = integerDigits; i < kIntegerSlotCount; ++i) Require(parsed.Amount.Slots[i] == kEmptySlot);
        const std::size_t decimals = digits.size() - integerDigits;
        if (decimals == 0) {
            Require(parsed.Amount.Slots[16] == state.Amount.Slots[16] &&
                    parsed.Amount.Slots[17] == state.Amount.Slots[17]);
        } else {
            Require(parsed.Amount.Slots[16] == digits[integerDigits]);
            Require(parsed.Amount.Slots[17] == (decimals == 2 ? digits[integerDigits + 1] : '0'));
        }
    }

    FakeHookSystem system;
    const HookPlatform platform = MakeFakeHookPlatform(system);
    system.LayoutHasCtrlAltEuro = (setup & 0x20) == 0;
    system.ClipboardHasText = true;
    system.ClipboardText.assign(text.begin(), text.end());
    const uint8_t keyCount = state.Amount.KeyCount;
    // A third cents digit loses the capture: the number may go on before
    // the caret, and nothing is inserted there.
    const bool lost = state.Amount.Lost != 0;
    state.BusyFlag = 1;  // as the key handler sets it around the capture
    const int32_t result = ClipboardCapture(state, platform, system.Focus);
    Require(result == (lost || reading == ClipboardReading::NotAnAmount ? 0 : 1));
    Require(!system.ClipboardOpen);
    // Emptied exactly when a result was typed; kept otherwise, as it was.
    Require(system.ClipboardHasText == system.Keys.empty());
    if (system.ClipboardHasText) Require(system.ClipboardText.size() == text.size());
    if (reading != ClipboardReading::Amount) Require(system.Keys.empty());
    // Let through, the capture is left to the key handler, as the key found it.
    if (result == 0) Require(state.Amount.KeyCount == keyCount);
    else Require(state.Amount.Slots[0] == kEmptySlot && state.Amount.KeyCount == 0);
    RequireSoundTyping(system.Keys);
    // The typed keys are erased first, and no other key is erased.
    std::size_t backspaces = 0;
    for (const KeyEventRecord& key : system.Keys) backspaces += key.VirtualKey == 0x08 && !key.Release;
    Require(system.Keys.empty() || backspaces == keyCount);
    return 0;
}
