#include "controller/user_rate.h"

#include <cstring>

#include "controller/commands.h"
#include "controller/publish.h"

namespace {

// Position of the first '.' or ',' or the length when there is none.
std::size_t SeparatorPosition(const char* text) {
    std::size_t i = 0;
    while (text[i] != '\0' && text[i] != '.' && text[i] != ',') ++i;
    return i;
}

// The four currency buttons: whether that money has cents, and its key in
// the rates file.
struct CurrencyButton {
    uint32_t Control;
    uint8_t NoCents;
    const char* Key;
};
const CurrencyButton kCurrencyButtons[] = {
    {IDC_DOLLAR, 0, "dollar"},
    {IDC_YEN, 1, "yen"},
    {IDC_CANADIAN_DOLLAR, 0, "candollar"},
    {IDC_POUND, 0, "pound"},
};

void RestoreFlags(ControllerState& state, const ControllerPlatform& platform) {
    PublishUserFromEuro(platform, state.SavedUserFromEuro);
    PublishUserNoCents(platform, state.SavedUserNoCents);
}

void SetNoCents(const ControllerPlatform& platform, uintptr_t dialog, uint8_t value) {
    PublishUserNoCents(platform, value);
    SetCheckBox(platform, dialog, IDC_NO_CENTS, value);
}

// A notice of the dialog: owned by the dialog, so that the dialog cannot be
// used or ended behind it, then the entry again with the focus. The dialog's
// commands still arrive while the box waits (posted ones, a Return queued
// behind the first); the flag keeps them from stacking a second box.
void ShowNotice(ControllerState& state, const ControllerPlatform& platform, uintptr_t dialog, const char* text,
                uint32_t style) {
    state.DialogNoticeShown = true;
    ShowMessage(platform, dialog, text, kMessageCaption, style);
    state.DialogNoticeShown = false;
    FocusItem(platform, dialog, IDC_RATE_EDIT);
}

void ReadRatesFile(ControllerState& state, const ControllerPlatform& platform, uintptr_t dialog, const char* key) {
    // A standard user cannot write the Windows directory: the file there is
    // read only when the user has none of their own.
    char userFile[kRatesFilePathSize];
    const char* file = FindUserRatesFile(platform, userFile, sizeof userFile) ? userFile : kRatesFile;
    const std::size_t copied = ReadProfileString(platform, kRatesSection, key, state.DecimalSeparatorText,
                                                 state.RateFileBuffer, kRateFileBufferSize, file);
    // One character is what a missing file or key gives with a one-character
    // default; a value of one character cannot be told apart from it.
    if (copied == 1) {
        ShowNotice(state, platform, dialog, kRatesMissingText, kMbIconInformation);
        return;
    }
    SetItemText(platform, dialog, IDC_RATE_EDIT, state.RateFileBuffer);
}

void AcceptRate(ControllerState& state, const ControllerPlatform& platform, uintptr_t dialog) {
    char typed[kRateReadSize] = {};
    GetItemText(platform, dialog, IDC_RATE_EDIT, typed, sizeof typed);
    typed[kRateReadSize - 1] = '\0';
    // Every character of the entry would count in the rate: anything but a
    // plain number is refused rather than read as a different rate.
    char trimmed[kRateReadSize];
    TrimRateEntry(typed, trimmed, sizeof trimmed);
    if (!IsPlainRateEntry(trimmed)) {
        ShowNotice(state, platform, dialog, kRateNotANumberText, kMbIconExclamation);
        return;
    }
    char entry[kRateEntrySize];
    TrimRateEntry(trimmed, entry, sizeof entry);
    // Refused here, with the dialog left open, so that the published Rate is
    // always the rate the user typed.
    if (RateNumberOfEntry(entry) >= controller::kRateNumberLimit) {
        ShowNotice(state, platform, dialog, kRateTooLargeText, kMbIconExclamation);
        return;
    }
    std::memcpy(state.AcceptedRateText, entry, std::strlen(entry) + 1);
    StoreRateText(platform, entry);
    FinishDialog(platform, dialog, 1);
}

bool IsRateSpace(char c) { return c == ' ' || c == '\t' || static_cast<unsigned char>(c) == 0xA0; }

}  // namespace

void TrimRateEntry(const char* text, char* out, std::size_t size) {
    while (IsRateSpace(*text)) ++text;
    std::size_t length = std::strlen(text);
    while (length > 0 && IsRateSpace(text[length - 1])) --length;
    if (length > size - 1) length = size - 1;
    std::memcpy(out, text, length);
    out[length] = '\0';
}

bool IsPlainRateEntry(const char* entry) {
    int separators = 0;
    for (const char* c = entry; *c != '\0'; ++c) {
        if (*c == '.' || *c == ',') {
            if (++separators > 1) return false;
        } else if (*c < '0' || *c > '9') {
            return false;
        }
    }
    return true;
}

void NormaliseRateText(const char* text, char* out) {
    std::size_t length = 0;
    while (length + 1 < kUserRateTextSize && text[length] != '\0') {
        out[length] = text[length];
        ++length;
    }
    out[length] = '\0';
    const std::size_t separator = SeparatorPosition(out);
    if (separator == length) {
        out[length++] = ',';
        for (std::size_t i = 0; i < kRateDecimals; ++i) out[length++] = '0';
    } else {
        const std::size_t decimals = length - separator - 1;
        for (std::size_t k = decimals; k < kRateDecimals; ++k) out[length++] = '0';
    }
    out[length] = '\0';
}

uint64_t ReadRateNumber(const char* normalised) {
    const std::size_t separator = SeparatorPosition(normalised);
    if (normalised[separator] == '\0') return 0;  // not normalised: no separator to count from
    uint64_t number = 0;
    uint64_t power = 1;  // 10^j, j the digits already read; held once past the limit
    for (std::size_t i = separator + kRateDecimals + 1; i-- > 0;) {
        const char c = normalised[i];
        if (c < '0' || c > '9') continue;
        number += static_cast<uint64_t>(c - '0') * power;
        if (number >= controller::kRateNumberLimit) return controller::kRateNumberLimit;
        if (power < controller::kRateNumberLimit) power *= 10;
    }
    return number;
}

uint64_t RateNumberOfEntry(const char* entry) {
    char normalised[kNormalisedRateSize];
    NormaliseRateText(entry, normalised);
    return ReadRateNumber(normalised);
}

int32_t UserRate(uint64_t rateNumber) { return rateNumber == 0 ? 100000 : static_cast<int32_t>(rateNumber); }

uint8_t UserConversionCode(uint8_t userNoCents, uint8_t userFromEuro) {
    return static_cast<uint8_t>(6 * userNoCents + 10 * userFromEuro);
}

int32_t UserScale(uint8_t userFromEuro) { return userFromEuro == 0 ? 1000 : 10000000; }

void OpenUserRateDialog(ControllerState& state, const ControllerPlatform& platform, uintptr_t dialog) {
    state.RateDialog = dialog;
    state.SavedUserFromEuro = ReadUserFromEuro(platform);
    state.SavedUserNoCents = ReadUserNoCents(platform);
    PlaceDialog(platform, dialog);
    CheckRadio(platform, dialog, IDC_INTO_EURO, IDC_FROM_EURO, IDC_INTO_EURO + ReadUserFromEuro(platform));
    SetCheckBox(platform, dialog, IDC_NO_CENTS, ReadUserNoCents(platform));
    char text[kUserRateTextSize];
    LoadRateText(platform, text);
    SetItemText(platform, dialog, IDC_RATE_EDIT, text);
}

void CloseUserRateDialog(ControllerState& state, const ControllerPlatform& platform, uintptr_t dialog) {
    RestoreFlags(state, platform);
    FinishDialog(platform, dialog, 0);
}

void UserRateDialogCommand(ControllerState& state, const ControllerPlatform& platform, uintptr_t dialog,
                           uint32_t wParam) {
    switch (wParam) {
        case IDC_NO_CENTS:
            SetNoCents(platform, dialog, static_cast<uint8_t>(ReadUserNoCents(platform) ^ 1));
            return;
        case IDC_INTO_EURO:
        case IDC_FROM_EURO:
            PublishUserFromEuro(platform, wParam == IDC_FROM_EURO ? 1 : 0);
            CheckRadio(platform, dialog, IDC_INTO_EURO, IDC_FROM_EURO, wParam);
            return;
        case IDC_RATE_OK:
            if (!state.DialogNoticeShown) AcceptRate(state, platform, dialog);
            return;
        case IDC_RATE_CANCEL:
            CloseUserRateDialog(state, platform, dialog);
            return;
        default:
            break;
    }
    for (const CurrencyButton& button : kCurrencyButtons) {
        if (button.Control != wParam) continue;
        if (state.DialogNoticeShown) return;  // it could show a second notice
        SetNoCents(platform, dialog, button.NoCents);
        ReadRatesFile(state, platform, dialog, button.Key);
        return;
    }
    // Anything else does nothing: edit notifications, the Escape key's cancel (2).
}

void UserDefinedMenuCommand(ControllerState& state, const ControllerPlatform& platform) {
    // The main window's commands still arrive while the dialog runs modal. A
    // second dialog would share the first's saved flags and enable the main
    // window behind the first when it closes: the open one comes forward.
    if (state.RateDialogRunning) {
        if (state.RateDialog != 0) BringToFront(platform, state.RateDialog);
        return;
    }
    state.RateDialogRunning = true;
    const int32_t result = RunUserRateDialog(platform);
    state.RateDialogRunning = false;
    state.RateDialog = 0;
    UserDefinedCommand(state, platform, result);
}

void UserDefinedCommand(ControllerState& state, const ControllerPlatform& platform, int32_t dialogResult) {
    // Only OK: Cancel gives 0, and a dialog that could not be shown gives -1.
    if (dialogResult != 1) return;
    MoveConversionMark(state, platform, IDM_USER_DEFINED);
    const uint8_t noCents = ReadUserNoCents(platform);
    const uint8_t fromEuro = ReadUserFromEuro(platform);

    // The text OK validated, not the block's, which any program can rewrite.
    // Normalised in a buffer wide enough for ",00000" after any text; the
    // field keeps what fits, and Rate comes from the whole normalised text.
    char normalised[kNormalisedRateSize];
    NormaliseRateText(state.AcceptedRateText, normalised);
    StoreRateText(platform, normalised);

    state.Settings.ConversionCode = UserConversionCode(noCents, fromEuro);
    state.Settings.Scale = UserScale(fromEuro);
    state.Settings.Rate = UserRate(ReadRateNumber(normalised));
    PublishConversionCode(platform, state.Settings.ConversionCode);
    PublishScale(platform, state.Settings.Scale);
    PublishRate(platform, state.Settings.Rate);
}
