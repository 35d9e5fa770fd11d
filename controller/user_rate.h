// The user-defined rate: the dialog's handling of its controls, and the
// command that turns the accepted rate text into a published conversion.
// The dialog keeps its choices in the user-defined fields of the block; the
// command normalises the text there, reads the rate from it and publishes
// ConversionCode, Scale and Rate.
#pragma once

#include <cstddef>
#include <cstdint>

#include "controller/command_ids.h"
#include "controller/controller_state.h"
#include "controller/platform.h"
#include "shared/settings_block.h"

inline constexpr std::size_t kRateEntrySize = kAcceptedRateSize;  // OK takes at most 11 characters and a zero byte
// The edit box is read wider than that, so that spaces around a rate do not
// push its last digits out.
inline constexpr std::size_t kRateReadSize = 64;
// Any text the field can hold, with ",00000" appended, and its zero byte.
inline constexpr std::size_t kNormalisedRateSize = kUserRateTextSize + 6;
inline constexpr std::size_t kRateDecimals = 5;
namespace controller {
// Rate must stay below this for the conversion; N at or above it is refused.
inline constexpr uint64_t kRateNumberLimit = 0x80000000u;
}  // namespace controller

inline constexpr char kRatesSection[] = "NonEuropeanCurrencies";
// Named without a folder, the platform looks for it in the Windows
// directory; this user's own file, when there is one, comes first.
inline constexpr char kRatesFile[] = "eurorate.ini";
inline constexpr std::size_t kRatesFilePathSize = 1024;
inline constexpr char kRatesMissingText[] =
    "EURORATE.INI file not found\rThis file contains the latest currencies rates\rDownload it from the Options menu";
inline constexpr char kRateTooLargeText[] = "This rate is too large.\rThe rate of one euro can be at most 21474.83647.";
inline constexpr char kRateNotANumberText[] =
    "This rate is not a plain number.\rType only digits, with one '.' or ',' before the decimals, for example "
    "1.0812: no currency sign, no space between the digits.";
inline constexpr char kMessageCaption[] = "KAMBRELIX";
inline constexpr uint32_t kMbIconInformation = 0x40;  // MB_OK | MB_ICONINFORMATION
inline constexpr uint32_t kMbIconExclamation = 0x30;  // MB_OK | MB_ICONEXCLAMATION

// The entry as OK takes it: text without the spaces before and after it,
// cut to size - 1 characters, into out (size bytes). Tabs and no-break
// spaces count as spaces.
void TrimRateEntry(const char* text, char* out, std::size_t size);
// Digits with at most one '.' or ',' among them, and nothing else (an
// empty entry too, which means a rate of 1).
bool IsPlainRateEntry(const char* entry);

// The text with five places after its first '.' or ',': ",00000" appended
// when it has none, '0's up to five characters after it otherwise; text of
// at most kUserRateTextSize - 1 characters, out of kNormalisedRateSize bytes.
void NormaliseRateText(const char* text, char* out);

// N of a normalised text: its digits up to the fifth character after the
// separator, read as one number; every other character is skipped. A value
// of controller::kRateNumberLimit or more is given as that limit.
uint64_t ReadRateNumber(const char* normalised);

// N of an entry as the dialog holds it, normalised first.
uint64_t RateNumberOfEntry(const char* entry);

// The published values of the user-defined currency.
int32_t UserRate(uint64_t rateNumber);  // 100000, a rate of 1, for N = 0
uint8_t UserConversionCode(uint8_t userNoCents, uint8_t userFromEuro);
int32_t UserScale(uint8_t userFromEuro);

// The dialog's messages.
void OpenUserRateDialog(ControllerState& state, const ControllerPlatform& platform, uintptr_t dialog);
void CloseUserRateDialog(ControllerState& state, const ControllerPlatform& platform, uintptr_t dialog);
// WM_COMMAND; wParam compared whole, so only button clicks act.
void UserRateDialogCommand(ControllerState& state, const ControllerPlatform& platform, uintptr_t dialog,
                           uint32_t wParam);

// The User Defined command: the dialog, unless it is open already, in which
// case it only comes to the front; then what it ended with.
void UserDefinedMenuCommand(ControllerState& state, const ControllerPlatform& platform);
// The User Defined command once the dialog has ended with dialogResult: only
// OK (1) changes anything.
void UserDefinedCommand(ControllerState& state, const ControllerPlatform& platform, int32_t dialogResult);
