// Download Rates' thread: the bank's file fetched over WinHTTP, then read
// and stored by the controller's logic; the report goes back to the window
// as a posted message, so that the icon and the menus stay responsive.
#include <windows.h>
#include <winhttp.h>

#include <cstdlib>
#include <exception>
#include <string>

#include "controller/rates_download.h"
#include "controller/win32/glue.h"
#include "tools/eurorate/read_input.h"
#include "tools/eurorate/system_files.h"

// The failures Download Rates tells apart, as the portable code numbers them.
static_assert(kFetchTimedOut == ERROR_WINHTTP_TIMEOUT && kFetchNameNotFound == ERROR_WINHTTP_NAME_NOT_RESOLVED &&
              kFetchCannotConnect == ERROR_WINHTTP_CANNOT_CONNECT &&
              kFetchConnectionLost == ERROR_WINHTTP_CONNECTION_ERROR &&
              kFetchSecureFailure == ERROR_WINHTTP_SECURE_FAILURE);

namespace {

// Each step of the connection waits at most this long; a server that
// stops sending is given up after the receive time-out.
constexpr int kResolveTimeout = 15000;
constexpr int kConnectTimeout = 15000;
constexpr int kSendTimeout = 15000;
constexpr int kReceiveTimeout = 30000;

std::wstring Widen(const std::string& text) {
    std::wstring wide;
    const int length = MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0);
    if (length <= 0) return wide;
    wide.resize(static_cast<std::size_t>(length));
    MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, wide.data(), length);
    wide.resize(static_cast<std::size_t>(length - 1));
    return wide;
}

struct Handles {
    HINTERNET Session = nullptr;
    HINTERNET Connection = nullptr;
    HINTERNET Request = nullptr;
    ~Handles() {
        if (Request != nullptr) WinHttpCloseHandle(Request);
        if (Connection != nullptr) WinHttpCloseHandle(Connection);
        if (Session != nullptr) WinHttpCloseHandle(Session);
    }
};

FetchResult Failure() {
    FetchResult fetched;
    fetched.SystemError = GetLastError();
    return fetched;
}

// The certificate checks are the system's: no security flag is changed.
// A loopback address bypasses any proxy; everything else goes the way the
// system's settings say.
FetchResult Fetch(const RatesAddress& address) {
    Handles handles;
    handles.Session = WinHttpOpen(L"KAMBRELIX/3.1",
                                  address.Loopback ? WINHTTP_ACCESS_TYPE_NO_PROXY : WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                  WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0);
    if (handles.Session == nullptr) return Failure();
    WinHttpSetTimeouts(handles.Session, kResolveTimeout, kConnectTimeout, kSendTimeout, kReceiveTimeout);
    std::string host = address.Host;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    handles.Connection = WinHttpConnect(handles.Session, Widen(host).c_str(), address.Port, 0);
    if (handles.Connection == nullptr) return Failure();
    handles.Request =
        WinHttpOpenRequest(handles.Connection, L"GET", Widen(address.Path).c_str(), nullptr, WINHTTP_NO_REFERER,
                           WINHTTP_DEFAULT_ACCEPT_TYPES, address.Secure ? WINHTTP_FLAG_SECURE : 0);
    if (handles.Request == nullptr) return Failure();
    // Never from HTTPS down to plain HTTP on a redirect.
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_DISALLOW_HTTPS_TO_HTTP;
    WinHttpSetOption(handles.Request, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof policy);
    if (!WinHttpSendRequest(handles.Request, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(handles.Request, nullptr)) {
        return Failure();
    }
    FetchResult fetched;
    DWORD status = 0;
    DWORD size = sizeof status;
    if (!WinHttpQueryHeaders(handles.Request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
        return Failure();
    }
    fetched.Answered = true;
    fetched.Status = status;
    if (status != 200) return fetched;
    // The same limit as eurorate's for a file: anything larger is not the
    // bank's, and is not read further.
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!WinHttpReadData(handles.Request, chunk, sizeof chunk, &got)) return Failure();
        if (got == 0) break;
        if (fetched.Body.size() + got > kInputSizeLimit) {
            fetched.TooLarge = true;
            fetched.Body.clear();
            break;
        }
        fetched.Body.append(chunk, got);
    }
    return fetched;
}

DWORD WINAPI DownloadThread(void* parameter) {
    const HWND window = static_cast<HWND>(parameter);
    DownloadReport* report = nullptr;
    try {
        report = new DownloadReport;
        const RatesAddress address = ChooseRatesAddress(std::getenv(kTestRatesAddressVariable));
        *report = StoreDownloadedRates(Fetch(address), address, UserRatesFilePath());
    } catch (const std::exception&) {
        if (report != nullptr)
            *report = {false, std::string("Download Rates failed: out of memory.") + kDownloadFailedQuestion};
    }
    // The report is the window's to delete; none (no memory) is a failure
    // there too.
    if (!PostMessageA(window, kRatesDownloadMessage, 0, reinterpret_cast<LPARAM>(report))) delete report;
    return 0;
}

}  // namespace

bool StartRatesDownloadThread(HWND window) {
    const HANDLE thread = CreateThread(nullptr, 0, DownloadThread, window, 0, nullptr);
    if (thread == nullptr) return false;
    CloseHandle(thread);
    return true;
}
