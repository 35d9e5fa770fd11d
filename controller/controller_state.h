// The controller's own data: its copy of the published settings, the places
// of the two one-of check marks and the rate dialog's working values. The
// Win32 glue keeps one of these for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "shared/settings_block.h"

inline constexpr std::size_t kRateFileBufferSize = 11;  // at most 10 characters and a zero byte
inline constexpr std::size_t kAcceptedRateSize = 12;    // the entry OK takes: 11 characters and a zero byte

struct ControllerState {
    ControllerSettings Settings;
    uint32_t CheckedConversionId;  // the Conversion item with the mark: a currency command or User Defined
    uint32_t CheckedEuroKeyId;     // the Euro Key item with the mark
    char DecimalSeparatorText[2];  // first character of the system's decimal separator, or empty
    uint8_t SavedUserNoCents;      // the dialog's flags at its opening, put back by Cancel
    uint8_t SavedUserFromEuro;
    char RateFileBuffer[kRateFileBufferSize];
    // The entry as OK validated it. The User Defined command publishes the
    // rate read from this copy: another program may rewrite the block's text
    // in between.
    char AcceptedRateText[kAcceptedRateSize];
    uintptr_t MainWindow;       // owner of the controller's message boxes
    bool RatesDownloadRunning;  // from Download Rates until its report is shown
    // The rate dialog while the User Defined command runs it, and its window
    // once it is open (0 before): there is only ever one.
    bool RateDialogRunning;
    uintptr_t RateDialog;
    bool DialogNoticeShown;  // one of the dialog's message boxes is up
};

// The state before start-up has taken any decision.
ControllerState InitialControllerState();
