// The window's commands: the filter of WM_COMMAND, the File, Help and rates
// commands, and the menu handlers that choose the conversion, the euro key
// and the options. Each menu handler changes the controller's settings,
// moves or sets its check mark and stores the changed fields at once.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/command_ids.h"
#include "controller/controller_state.h"
#include "controller/platform.h"

// The product's web site: the About text and both pages opened from the menu.
#define KAMBRELIX_WEB_SITE "http://www.kambrelix.example/"
inline constexpr char kAboutTitle[] = "About Kambrelix";
inline constexpr char kAboutText[] = "KAMBRELIX 3.1 (c) 1998-2026 Kambrelix Software\r" KAMBRELIX_WEB_SITE;
// The pages as shipped in the web folder beside TALVOR.exe; the site's
// copies are the fall-back when a page is not there.
inline constexpr char kHelpPage[] = "index.htm";
inline constexpr char kRatesPage[] = "currency.htm";
inline constexpr char kHelpCommandLine[] = "explorer " KAMBRELIX_WEB_SITE "index.htm";
inline constexpr char kRatesCommandLine[] = "explorer " KAMBRELIX_WEB_SITE "currency.htm";
// When nothing opens a page the user is told where it is, never left with
// nothing happening.
inline constexpr char kPageNotOpenedText[] = "No program on this computer opened the page.\rOpen it yourself: ";
inline constexpr std::size_t kPagePathSize = 1024;

// One currency pair in one direction, as a currency command publishes it.
struct CurrencyChoice {
    uint32_t Command;
    uint8_t ConversionCode;
    int32_t Scale;
    int32_t Rate;
};
// The built-in pairs, into euro and out of euro for each currency in menu
// order, the first ten currencies' and then the later ones'; nullptr for any
// other command.
const CurrencyChoice* FindCurrencyChoice(uint32_t command);

struct EuroKeyChoice {
    uint32_t Command;
    uint8_t EuroKey;
};
const EuroKeyChoice* FindEuroKeyChoice(uint32_t command);

// The Conversion group's mark moves to item.
void MoveConversionMark(ControllerState& state, const ControllerPlatform& platform, uint32_t item);

// The menu handlers: a currency, a euro key or an option toggle. False,
// with nothing done, for any other command.
bool HandleMenuCommand(ControllerState& state, const ControllerPlatform& platform, uint32_t command);

// Help's and the rates' page: the one shipped beside the program, or else the
// site's (commandLine); a message owned by the main window, with the page's
// full path or address, when no program opened it.
void OpenPage(const ControllerState& state, const ControllerPlatform& platform, const char* page,
              const char* siteCommandLine);

// WM_COMMAND: acts only on a menu or posted command (low half of lParam 0)
// whose wParam is exactly one of the menu's identifiers.
void HandleCommand(ControllerState& state, const ControllerPlatform& platform, uint32_t wParam, uint32_t lParam);
