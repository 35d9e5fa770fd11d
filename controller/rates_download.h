// Download Rates: the bank's daily reference rates fetched by the controller
// itself, read with the rates tool's own code and limits, and stored in this
// user's rates file, replaced whole or not at all. The fetch runs on a thread
// of its own; the command and the report of its end run on the window's.
#pragma once

#include <cstdint>
#include <string>

#include "controller/controller_state.h"
#include "controller/platform.h"

// The bank's daily file. Only HTTPS goes out: a test's plain HTTP address is
// honoured for the loopback interface alone.
inline constexpr char kBankRatesAddress[] = "https://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml";
// Set by the end-to-end tests to fetch from a local server; ignored unless
// it names a loopback host.
inline constexpr char kTestRatesAddressVariable[] = "KAMBRELIX_TEST_RATES_ADDRESS";

struct RatesAddress {
    bool Secure = true;  // HTTPS
    std::string Host;
    uint16_t Port = 443;
    std::string Path;  // from the '/' after the host, the query included
    bool Loopback = false;
};

// http://host[:port]/path or https://..., the scheme in any case; false for
// anything else (user names, fragments, an empty host, a port beyond 65535).
bool ParseRatesAddress(const std::string& text, RatesAddress& address);

// 127.0.0.0/8, "localhost" and [::1]: names that never leave the machine.
bool IsLoopbackHost(const std::string& host);

// The bank's address, or testAddress (nullptr when not set) when it parses
// and names a loopback host.
RatesAddress ChooseRatesAddress(const char* testAddress);

// What the fetch gave: a failed connection (the system's error code), the
// server's status and body, or a body over the size limit.
struct FetchResult {
    bool Answered = false;
    uint32_t SystemError = 0;  // when not answered
    uint32_t Status = 0;       // HTTP status, when answered
    bool TooLarge = false;
    std::string Body;
};

// The WinHTTP errors that say what happened in words; the others by number.
inline constexpr uint32_t kFetchTimedOut = 12002;        // ERROR_WINHTTP_TIMEOUT
inline constexpr uint32_t kFetchNameNotFound = 12007;    // ERROR_WINHTTP_NAME_NOT_RESOLVED
inline constexpr uint32_t kFetchCannotConnect = 12029;   // ERROR_WINHTTP_CANNOT_CONNECT
inline constexpr uint32_t kFetchConnectionLost = 12030;  // ERROR_WINHTTP_CONNECTION_ERROR
inline constexpr uint32_t kFetchSecureFailure = 12175;   // ERROR_WINHTTP_SECURE_FAILURE

struct DownloadReport {
    bool Stored = false;
    std::string Text;  // the message for the user
};

// Reads the fetched body as eurorate.exe reads a file and, when all four
// rates are there, replaces userFile with the rates file (its folder made
// when missing). Any failure leaves userFile as it was and says why.
DownloadReport StoreDownloadedRates(const FetchResult& fetched, const RatesAddress& address,
                                    const std::string& userFile);

inline constexpr char kDownloadFailedQuestion[] =
    "\rYour rates file is unchanged.\r\rOpen the page that tells how to get the rates by hand?";

// Command 138: starts the download unless one is running already (its one
// message is still to come).
void DownloadRatesCommand(ControllerState& state, const ControllerPlatform& platform);

// On the window's thread once the download has ended: one message box, and
// the rates page when the user asks for it after a failure.
void RatesDownloadFinished(ControllerState& state, const ControllerPlatform& platform, const DownloadReport& report);
