#include "controller/rates_download.h"

#include <cstddef>
#include <map>

#include "controller/commands.h"
#include "controller/user_rate.h"
#include "tools/eurorate/ecb_rates.h"
#include "tools/eurorate/read_input.h"
#include "tools/eurorate/replace_file.h"
#include "tools/eurorate/system_files.h"

namespace {

std::string LowerCase(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool IsDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// The words for each of the four keys, in the file's order.
const char* CurrencyName(const char* key) {
    static const std::map<std::string, const char*> names = {
        {"dollar", "US dollar"}, {"yen", "yen"}, {"candollar", "Canadian dollar"}, {"pound", "pound"}};
    const auto found = names.find(key);
    return found != names.end() ? found->second : key;
}

std::string FetchFailure(const FetchResult& fetched, const RatesAddress& address) {
    switch (fetched.SystemError) {
        case kFetchNameNotFound:
            return "the name " + address.Host + " is not found (is this computer online?)";
        case kFetchCannotConnect:
            return "no connection to " + address.Host + " (is this computer online?)";
        case kFetchTimedOut:
            return address.Host + " did not answer in time";
        case kFetchConnectionLost:
            return "the connection to " + address.Host + " was broken off";
        case kFetchSecureFailure:
            return "the secure connection to " + address.Host + " failed: its certificate was not accepted";
        default:
            return "no answer from " + address.Host + " (system error " + std::to_string(fetched.SystemError) + ")";
    }
}

DownloadReport Failed(const std::string& reason) {
    DownloadReport report;
    report.Text = "Download Rates failed: " + reason + "." + kDownloadFailedQuestion;
    return report;
}

}  // namespace

bool ParseRatesAddress(const std::string& text, RatesAddress& address) {
    const std::size_t schemeEnd = text.find("://");
    if (schemeEnd == std::string::npos) return false;
    const std::string scheme = LowerCase(text.substr(0, schemeEnd));
    RatesAddress parsed;
    if (scheme == "https") {
        parsed.Secure = true;
        parsed.Port = 443;
    } else if (scheme == "http") {
        parsed.Secure = false;
        parsed.Port = 80;
    } else {
        return false;
    }
    const std::size_t hostStart = schemeEnd + 3;
    std::size_t pathStart = text.find('/', hostStart);
    if (pathStart == std::string::npos) pathStart = text.size();
    std::string authority = text.substr(hostStart, pathStart - hostStart);
    parsed.Path = pathStart < text.size() ? text.substr(pathStart) : "/";
    if (authority.find('@') != std::string::npos || parsed.Path.find('#') != std::string::npos) return false;
    // The port: after the last ':' that is not inside an IPv6 literal.
    const std::size_t bracket = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string::npos && (bracket == std::string::npos || colon > bracket)) {
        const std::string port = authority.substr(colon + 1);
        if (!IsDigits(port) || port.size() > 5 || std::stoul(port) == 0 || std::stoul(port) > 65535) return false;
        parsed.Port = static_cast<uint16_t>(std::stoul(port));
        authority.resize(colon);
    }
    if (authority.empty()) return false;
    for (char c : authority) {
        if (c == ' ' || c == '\t' || c == '?' || c == '\\') return false;
    }
    parsed.Host = LowerCase(authority);
    parsed.Loopback = IsLoopbackHost(parsed.Host);
    address = parsed;
    return true;
}

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    // Four decimal parts, the first 127.
    std::size_t start = 0;
    int parts = 0;
    for (;;) {
        const std::size_t dot = host.find('.', start);
        const std::string part = host.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!IsDigits(part) || part.size() > 3 || std::stoul(part) > 255) return false;
        if (parts == 0 && part != "127") return false;
        ++parts;
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return parts == 4;
}

RatesAddress ChooseRatesAddress(const char* testAddress) {
    RatesAddress address;
    if (testAddress != nullptr && ParseRatesAddress(testAddress, address) && address.Loopback) return address;
    ParseRatesAddress(kBankRatesAddress, address);
    return address;
}

DownloadReport StoreDownloadedRates(const FetchResult& fetched, const RatesAddress& address,
                                    const std::string& userFile) {
    if (!fetched.Answered) return Failed(FetchFailure(fetched, address));
    if (fetched.Status != 200) {
        return Failed(address.Host + " refused the download (HTTP status " + std::to_string(fetched.Status) + ")");
    }
    if (fetched.TooLarge) {
        return Failed("the file downloaded is larger than " + std::to_string(kInputSizeLimit / (1024 * 1024)) +
                      " MB, which no file of the bank comes near");
    }
    const RatesParse parse = ParseReferenceRates(fetched.Body);
    if (!parse.Ok) return Failed("the file downloaded does not read as the bank's rates: " + parse.Error);
    const RatesFile file = BuildRatesFile(parse.Rates);
    if (!file.Ok) {
        std::string reasons;
        for (const std::string& line : file.Errors) reasons += (reasons.empty() ? "" : "; ") + line;
        return Failed("the file downloaded lacks a usable rate: " + reasons);
    }
    if (userFile.empty()) return Failed("there is no folder for your rates file (APPDATA is not set)");
    std::string error;
    if (!MakeFolderOf(userFile, error) || !ReplaceFile(userFile, file.Content, error)) {
        return Failed("the rates could not be stored: " + error);
    }

    DownloadReport report;
    report.Stored = true;
    report.Text = parse.Rates.Date.empty() ? "The rates are stored in " + userFile + ":"
                                           : "The rates of " + parse.Rates.Date + " are stored in " + userFile + ":";
    for (const RatesFileKey& key : kRatesFileKeys) {
        const ProfileRate rate = FormatProfileRate(parse.Rates.Rates.at(key.Currency));
        report.Text += std::string("\r1 euro = ") + rate.Text + " " + CurrencyName(key.Key);
    }
    return report;
}

void DownloadRatesCommand(ControllerState& state, const ControllerPlatform& platform) {
    if (state.RatesDownloadRunning) return;
    if (StartRatesDownload(platform)) {
        state.RatesDownloadRunning = true;
        return;
    }
    DownloadReport report = Failed("the download could not be started");
    RatesDownloadFinished(state, platform, report);
}

void RatesDownloadFinished(ControllerState& state, const ControllerPlatform& platform, const DownloadReport& report) {
    state.RatesDownloadRunning = false;
    if (report.Stored) {
        ShowMessage(platform, state.MainWindow, report.Text.c_str(), kMessageCaption, kMbIconInformation);
        return;
    }
    if (AskYesNo(platform, state.MainWindow, report.Text.c_str(), kMessageCaption)) {
        OpenPage(state, platform, kRatesPage, kRatesCommandLine);
    }
}
