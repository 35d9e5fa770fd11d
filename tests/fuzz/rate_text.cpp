// The user-defined rate from the dialog's entry to the published values:
// any entry, any block contents before the dialog opens and any rewriting
// of the block between OK and the command. Whatever happens, the published
// Rate is the one OK accepted, read exactly from the accepted text, and a
// conversion can use it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "controller/commands.h"
#include "controller/controller_state.h"
#include "controller/user_rate.h"
#include "tests/fakes/fake_controller_platform.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

constexpr uint16_t kLanguage = 0x0407;
constexpr uint8_t kBeyondTheFields = 0x5A;  // offsets 52 to 63, never written

// The exact rate of a plain text (digits and at most one separator): its
// number times 100000, the decimals past the fifth cut off.
uint64_t ExactRateNumber(const std::string& text) {
    uint64_t whole = 0;
    uint64_t decimals = 0;
    int places = -1;
    for (char c : text) {
        if (c == '.' || c == ',') {
            places = 0;
        } else if (places < 0) {
            whole = whole * 10 + static_cast<uint64_t>(c - '0');
            if (whole > controller::kRateNumberLimit) whole = controller::kRateNumberLimit;  // beyond any accepted rate
        } else if (places < 5) {
            decimals = decimals * 10 + static_cast<uint64_t>(c - '0');
            ++places;
        }
    }
    for (; places < 5; ++places) decimals *= 10;
    return whole * 100000 + decimals;
}

bool IsPlain(const std::string& text) {
    int separators = 0;
    for (char c : text) {
        if (c == '.' || c == ',') ++separators;
        else if (c < '0' || c > '9') return false;
    }
    return separators <= 1;
}

// The pure functions on any text the field can hold.
void CheckNormalisation(const std::string& text) {
    char field[kUserRateTextSize] = {};
    std::memcpy(field, text.data(), text.size() < kUserRateTextSize - 1 ? text.size() : kUserRateTextSize - 1);
    char normalised[kNormalisedRateSize];
    NormaliseRateText(field, normalised);
    const uint64_t number = ReadRateNumber(normalised);
    Require(number <= controller::kRateNumberLimit);
    // A normalised text normalises to itself, as far as the field keeps it.
    char kept[kUserRateTextSize] = {};
    std::memcpy(kept, normalised, kUserRateTextSize - 1);
    char again[kNormalisedRateSize];
    NormaliseRateText(kept, again);
    Require(ReadRateNumber(again) == number);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    FuzzInput input(data, size);
    const uint8_t clicks = input.Byte();
    const std::string entry = input.Text(kRateReadSize + 8);
    CheckNormalisation(entry);

    FakeController fake;
    const ControllerPlatform platform = MakeFakeControllerPlatform(fake);
    ControllerState state = InitialControllerState();
    state.MainWindow = kFakeMainWindow;
    StoreField(fake.Block, kLanguageIdField, kLanguage);
    std::memset(fake.Block + 52, kBeyondTheFields, 12);
    // What another program left in the user-defined fields (31 to 49).
    for (std::size_t offset = kUserNoCentsField.Offset; offset < kLanguageIdField.Offset; ++offset) {
        fake.Block[offset] = input.Byte();
    }

    bool accepted = false;
    fake.RunDialog = [&]() -> int32_t {
        OpenUserRateDialog(state, platform, kFakeDialog);
        if (clicks & 1) UserRateDialogCommand(state, platform, kFakeDialog, IDC_NO_CENTS);
        if (clicks & 2) UserRateDialogCommand(state, platform, kFakeDialog, IDC_FROM_EURO);
        fake.EditText = entry;
        UserRateDialogCommand(state, platform, kFakeDialog, IDC_RATE_OK);
        if (!fake.Ended) {
            // Refused: a notice, and the user gives up.
            Require(!fake.MessageBoxes.empty());
            CloseUserRateDialog(state, platform, kFakeDialog);
            return fake.EndResult;
        }
        accepted = true;
        // Another program rewrites the fields between OK and the command.
        while (!input.Done()) {
            const std::size_t offset =
                kUserNoCentsField.Offset + input.Byte() % (kLanguageIdField.Offset - kUserNoCentsField.Offset);
            fake.Block[offset] = input.Byte();
        }
        return fake.EndResult;
    };
    const ControllerSettings before = state.Settings;
    HandleCommand(state, platform, IDM_USER_DEFINED, 0);

    Require(Load16(fake.Block, kLanguageIdField.Offset) == kLanguage);
    for (std::size_t offset = 52; offset < 64; ++offset) Require(fake.Block[offset] == kBeyondTheFields);
    if (!accepted) {
        Require(state.Settings.Rate == before.Rate && state.Settings.Scale == before.Scale &&
                state.Settings.ConversionCode == before.ConversionCode);
        return 0;
    }
    const std::string taken = state.AcceptedRateText;
    Require(taken.size() < kRateEntrySize && IsPlain(taken));
    Require(entry.find(taken) != std::string::npos);
    const uint64_t number = ExactRateNumber(taken);
    Require(number < controller::kRateNumberLimit);
    const int32_t rate = static_cast<int32_t>(Load32(fake.Block, kRateField.Offset));
    Require(rate == (number == 0 ? 100000 : static_cast<int32_t>(number)));
    Require(rate == state.Settings.Rate);
    const uint8_t code = Load8(fake.Block, kConversionCodeField.Offset);
    Require(code == 0 || code == 6 || code == 10 || code == 16);
    Require(code == state.Settings.ConversionCode);
    Require(static_cast<int32_t>(Load32(fake.Block, kScaleField.Offset)) == (code >= 10 ? 10000000 : 1000));
    return 0;
}
