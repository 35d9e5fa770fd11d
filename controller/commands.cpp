#include "controller/commands.h"

#include <cstring>

#include "controller/publish.h"
#include "controller/rates_download.h"
#include "controller/user_rate.h"
#include "shared/virtual_keys.h"

namespace {

// Into euro the code is the row and Scale 10^(d-2); out of euro the code is
// the row plus 10 and Scale 10^(d+2); Rate is the rate per euro with d
// implied decimals, six significant figures.
// Two choices a row, one row of the menu each.
// clang-format off
const CurrencyChoice kCurrencyChoices[] = {
    {IDM_FRANC_TO_EURO, 0, 1000, 655957}, {IDM_EURO_TO_FRANC, 10, 10000000, 655957},  // 6.55957
    {IDM_MARK_TO_EURO, 1, 1000, 195583}, {IDM_EURO_TO_MARK, 11, 10000000, 195583},  // 1.95583
    {IDM_GUILDER_TO_EURO, 2, 1000, 220371}, {IDM_EURO_TO_GUILDER, 12, 10000000, 220371},  // 2.20371
    {IDM_FINNISH_MARK_TO_EURO, 3, 1000, 594573}, {IDM_EURO_TO_FINNISH_MARK, 13, 10000000, 594573},  // 5.94573
    {IDM_SCHILLING_TO_EURO, 4, 100, 137603}, {IDM_EURO_TO_SCHILLING, 14, 1000000, 137603},  // 13.7603
    {IDM_PUNT_TO_EURO, 5, 10000, 787564}, {IDM_EURO_TO_PUNT, 15, 100000000, 787564},  // 0.787564
    {IDM_BELGIAN_FRANC_TO_EURO, 6, 100, 403399}, {IDM_EURO_TO_BELGIAN_FRANC, 16, 1000000, 403399},  // 40.3399
    {IDM_LIRA_TO_EURO, 7, 1, 193627}, {IDM_EURO_TO_LIRA, 17, 10000, 193627},  // 1936.27
    {IDM_PESETA_TO_EURO, 8, 10, 166386}, {IDM_EURO_TO_PESETA, 18, 100000, 166386},  // 166.386
    {IDM_ESCUDO_TO_EURO, 9, 10, 200482}, {IDM_EURO_TO_ESCUDO, 19, 100000, 200482},  // 200.482
    // The later currencies have no code of their own: the hook tells only the
    // direction and the cents from it, so they take the user-defined
    // currency's codes, 0 and 10, or 6 and 16 for a currency without cents.
    // A trailing zero of the rate still counts among its d decimals.
    {IDM_DRACHMA_TO_EURO, 6, 10, 340750}, {IDM_EURO_TO_DRACHMA, 16, 100000, 340750},  // 340.750, no cents
    {IDM_TOLAR_TO_EURO, 0, 10, 239640}, {IDM_EURO_TO_TOLAR, 10, 100000, 239640},  // 239.640
    {IDM_CYPRUS_POUND_TO_EURO, 0, 10000, 585274}, {IDM_EURO_TO_CYPRUS_POUND, 10, 100000000, 585274},  // 0.585274
    {IDM_MALTESE_LIRA_TO_EURO, 0, 10000, 429300}, {IDM_EURO_TO_MALTESE_LIRA, 10, 100000000, 429300},  // 0.429300
    {IDM_KORUNA_TO_EURO, 0, 100, 301260}, {IDM_EURO_TO_KORUNA, 10, 1000000, 301260},  // 30.1260
    {IDM_KROON_TO_EURO, 0, 100, 156466}, {IDM_EURO_TO_KROON, 10, 1000000, 156466},  // 15.6466
    {IDM_LATS_TO_EURO, 0, 10000, 702804}, {IDM_EURO_TO_LATS, 10, 100000000, 702804},  // 0.702804
    {IDM_LITAS_TO_EURO, 0, 1000, 345280}, {IDM_EURO_TO_LITAS, 10, 10000000, 345280},  // 3.45280
    {IDM_KUNA_TO_EURO, 0, 1000, 753450}, {IDM_EURO_TO_KUNA, 10, 10000000, 753450},  // 7.53450
    {IDM_LEV_TO_EURO, 0, 1000, 195583}, {IDM_EURO_TO_LEV, 10, 10000000, 195583},  // 1.95583
};
// clang-format on

const EuroKeyChoice kEuroKeyChoices[] = {
    {IDM_UPPER_TWO_KEY, kVkOemQuote},
    {IDM_END_KEY, kVkEnd},
    {IDM_F12_KEY, kVkF12},
    {IDM_INSERT_KEY, kVkInsert},
};

void CurrencyCommand(ControllerState& state, const ControllerPlatform& platform, const CurrencyChoice& choice) {
    state.Settings.ConversionCode = choice.ConversionCode;
    state.Settings.Scale = choice.Scale;
    state.Settings.Rate = choice.Rate;
    MoveConversionMark(state, platform, choice.Command);
    PublishConversionCode(platform, state.Settings.ConversionCode);
    PublishScale(platform, state.Settings.Scale);
    PublishRate(platform, state.Settings.Rate);
}

void EuroKeyCommand(ControllerState& state, const ControllerPlatform& platform, const EuroKeyChoice& choice) {
    state.Settings.EuroKey = choice.EuroKey;
    SetMenuMark(platform, state.CheckedEuroKeyId, kMenuUnchecked);
    SetMenuMark(platform, choice.Command, kMenuChecked);
    state.CheckedEuroKeyId = choice.Command;
    PublishEuroKey(platform, state.Settings.EuroKey);
}

// The mark is set from the new value, never flipped on its own, so mark and
// value cannot drift apart.
void ToggleOption(const ControllerPlatform& platform, uint32_t command, uint32_t& flag,
                  void (*publish)(const ControllerPlatform&, uint32_t)) {
    flag ^= 1;
    SetMenuMark(platform, command, flag * kMenuChecked);
    publish(platform, flag);
}

void TellPageNotOpened(const ControllerState& state, const ControllerPlatform& platform, const char* where) {
    char text[sizeof kPageNotOpenedText + kPagePathSize];
    const std::size_t prefix = sizeof kPageNotOpenedText - 1;
    std::memcpy(text, kPageNotOpenedText, prefix);
    std::size_t length = 0;
    while (where[length] != '\0' && prefix + length + 1 < sizeof text) ++length;
    std::memcpy(text + prefix, where, length);
    text[prefix + length] = '\0';
    ShowMessage(platform, state.MainWindow, text, kMessageCaption, kMbIconExclamation);
}

}  // namespace

const CurrencyChoice* FindCurrencyChoice(uint32_t command) {
    for (const CurrencyChoice& choice : kCurrencyChoices) {
        if (choice.Command == command) return &choice;
    }
    return nullptr;
}

const EuroKeyChoice* FindEuroKeyChoice(uint32_t command) {
    for (const EuroKeyChoice& choice : kEuroKeyChoices) {
        if (choice.Command == command) return &choice;
    }
    return nullptr;
}

void MoveConversionMark(ControllerState& state, const ControllerPlatform& platform, uint32_t item) {
    SetMenuMark(platform, state.CheckedConversionId, kMenuUnchecked);
    SetMenuMark(platform, item, kMenuChecked);
    state.CheckedConversionId = item;
}

void OpenPage(const ControllerState& state, const ControllerPlatform& platform, const char* page,
              const char* siteCommandLine) {
    char path[kPagePathSize] = {};
    switch (OpenShippedPage(platform, page, path, sizeof path)) {
        case PageOpening::Opened:
            return;
        case PageOpening::NoProgram:
            path[kPagePathSize - 1] = '\0';
            TellPageNotOpened(state, platform, path);
            return;
        case PageOpening::NotShipped:
            break;
    }
    if (RunCommandLine(platform, siteCommandLine)) return;
    const char* address = siteCommandLine;
    while (*address != '\0' && *address != ' ') ++address;  // after "explorer "
    TellPageNotOpened(state, platform, *address == ' ' ? address + 1 : siteCommandLine);
}

bool HandleMenuCommand(ControllerState& state, const ControllerPlatform& platform, uint32_t command) {
    if (const CurrencyChoice* currency = FindCurrencyChoice(command)) {
        CurrencyCommand(state, platform, *currency);
        return true;
    }
    if (const EuroKeyChoice* key = FindEuroKeyChoice(command)) {
        EuroKeyCommand(state, platform, *key);
        return true;
    }
    switch (command) {
        case IDM_SEPARATOR:
            ToggleOption(platform, command, state.Settings.SeparatorOn, PublishSeparatorOn);
            return true;
        case IDM_CONFIRMATION:
            ToggleOption(platform, command, state.Settings.ConfirmOn, PublishConfirmOn);
            return true;
        case IDM_APPEND_SYMBOL:
            ToggleOption(platform, command, state.Settings.AppendSymbolOn, PublishAppendSymbolOn);
            return true;
        default:
            return false;
    }
}

void HandleCommand(ControllerState& state, const ControllerPlatform& platform, uint32_t wParam, uint32_t lParam) {
    // A control's notification carries its window in lParam: not a command.
    if ((lParam & 0xFFFFu) != 0) return;
    switch (wParam) {
        case IDM_QUIT:
            Quit(platform);
            return;
        case IDM_ABOUT:
            ShowMessage(platform, state.MainWindow, kAboutText, kAboutTitle, 0);
            return;
        case IDM_HELP:
            OpenPage(state, platform, kHelpPage, kHelpCommandLine);
            return;
        case IDM_DOWNLOAD_RATES:
            DownloadRatesCommand(state, platform);
            return;
        case IDM_USER_DEFINED:
            UserDefinedMenuCommand(state, platform);
            return;
        default:
            // Identifiers outside the menu's, or with a nonzero upper half, fall
            // through every table and do nothing.
            HandleMenuCommand(state, platform, wParam);
            return;
    }
}
