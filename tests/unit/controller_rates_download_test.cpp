#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controller/commands.h"
#include "controller/controller_state.h"
#include "controller/rates_download.h"
#include "tests/fakes/fake_controller_platform.h"
#include "tools/eurorate/ecb_rates.h"
#include "tools/eurorate/tests/temp_dir.h"

namespace {

std::string Fixture(const char* name) {
    return ReadBytes(std::string(KAMBRELIX_SOURCE_DIR) + "/tests/fixtures/ecb/" + name);
}

// Only a loopback host may stand in for the bank; anything else set there,
// or not an address at all, leaves the bank's HTTPS address.
TEST(RatesDownload, TheTestAddressIsTakenOnlyForALoopbackHost) {
    const struct {
        const char* Set;
        bool Taken;
        bool Secure;
        const char* Host;
        uint16_t Port;
        const char* Path;
    } cases[] = {
        {nullptr, false, true, "", 0, ""},
        {"http://127.0.0.1:8123/eurofxref-daily.xml", true, false, "127.0.0.1", 8123, "/eurofxref-daily.xml"},
        {"HTTP://LocalHost/x?day=1", true, false, "localhost", 80, "/x?day=1"},
        {"https://127.1.2.3", true, true, "127.1.2.3", 443, "/"},
        {"http://[::1]:9/r.xml", true, false, "[::1]", 9, "/r.xml"},
        {"http://www.ecb.europa.eu/stats/eurofxref/eurofxref-daily.xml", false, true, "", 0, ""},
        {"https://10.0.0.1/x", false, true, "", 0, ""},
        {"http://127.0.0.1.example.com/x", false, true, "", 0, ""},
        {"http://127.0.0.1@example.com/x", false, true, "", 0, ""},
        {"http://127.0.0.256/x", false, true, "", 0, ""},
        {"http://127.0.0.1:99999/x", false, true, "", 0, ""},
        {"http://127.0.0.1:/x", false, true, "", 0, ""},
        {"ftp://127.0.0.1/x", false, true, "", 0, ""},
        {"127.0.0.1/x", false, true, "", 0, ""},
        {"", false, true, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Set ? c.Set : "(not set)");
        const RatesAddress address = ChooseRatesAddress(c.Set);
        if (!c.Taken) {
            EXPECT_TRUE(address.Secure);
            EXPECT_EQ(address.Host, "www.ecb.europa.eu");
            EXPECT_EQ(address.Port, 443);
            EXPECT_EQ(address.Path, "/stats/eurofxref/eurofxref-daily.xml");
            EXPECT_FALSE(address.Loopback);
            continue;
        }
        EXPECT_EQ(address.Secure, c.Secure);
        EXPECT_EQ(address.Host, c.Host);
        EXPECT_EQ(address.Port, c.Port);
        EXPECT_EQ(address.Path, c.Path);
        EXPECT_TRUE(address.Loopback);
    }
}

FetchResult Answer(uint32_t status, std::string body) {
    FetchResult fetched;
    fetched.Answered = true;
    fetched.Status = status;
    fetched.Body = std::move(body);
    return fetched;
}

struct StoreTest : ::testing::Test {
    TempDir dir;
    std::string file = dir.Path + "/KAMBRELIX/eurorate.ini";
    RatesAddress bank = ChooseRatesAddress(nullptr);
};

// The bank's file is stored as eurorate.exe writes it, its folder made, and
// the one message names the date, the file and the four rates.
TEST_F(StoreTest, TheBanksFileIsStoredAndTold) {
    const std::string body = Fixture("daily.xml");
    const DownloadReport report = StoreDownloadedRates(Answer(200, body), bank, file);
    EXPECT_TRUE(report.Stored);
    EXPECT_EQ(ReadBytes(file), BuildRatesFile(ParseReferenceRates(body).Rates).Content);
    EXPECT_EQ(report.Text, "The rates of 2031-05-07 are stored in " + file +
                               ":\r1 euro = 1.0913 US dollar\r1 euro = 168.27 yen\r1 euro = 1.4925 Canadian dollar"
                               "\r1 euro = 0.85417 pound");
    EXPECT_EQ(NamesIn(dir.Path + "/KAMBRELIX"), std::vector<std::string>{"eurorate.ini"});  // no temporary file left
}

// Offline, refused, too large, or not the bank's rates: the old file stays
// as it was, and the message says why and offers the page.
TEST_F(StoreTest, EveryFailureLeavesTheOldFileAndSaysWhy) {
    FetchResult offline;
    offline.SystemError = kFetchCannotConnect;
    FetchResult unresolved;
    unresolved.SystemError = kFetchNameNotFound;
    FetchResult timedOut;
    timedOut.SystemError = kFetchTimedOut;
    FetchResult insecure;
    insecure.SystemError = kFetchSecureFailure;
    FetchResult other;
    other.SystemError = 5;
    FetchResult tooLarge = Answer(200, "");
    tooLarge.TooLarge = true;
    const struct {
        FetchResult Fetched;
        const char* Reason;
    } cases[] = {
        {offline, "no connection to www.ecb.europa.eu (is this computer online?)"},
        {unresolved, "the name www.ecb.europa.eu is not found (is this computer online?)"},
        {timedOut, "www.ecb.europa.eu did not answer in time"},
        {insecure, "the secure connection to www.ecb.europa.eu failed: its certificate was not accepted"},
        {other, "no answer from www.ecb.europa.eu (system error 5)"},
        {Answer(404, Fixture("daily.xml")), "www.ecb.europa.eu refused the download (HTTP status 404)"},
        {tooLarge, "the file downloaded is larger than 64 MB, which no file of the bank comes near"},
        {Answer(200, Fixture("not_rates.txt")), "the file downloaded does not read as the bank's rates: "},
        {Answer(200, Fixture("truncated.xml")), "the file downloaded does not read as the bank's rates: "},
        {Answer(200, Fixture("gbp_na.csv")), "the file downloaded lacks a usable rate: GBP"},
    };
    std::filesystem::create_directory(dir.Path + "/KAMBRELIX");
    WriteBytes(file, "[NonEuropeanCurrencies]\r\ndollar=1.05\r\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Reason);
        const DownloadReport report = StoreDownloadedRates(c.Fetched, bank, file);
        EXPECT_FALSE(report.Stored);
        const std::string start = std::string("Download Rates failed: ") + c.Reason;
        EXPECT_EQ(report.Text.compare(0, start.size(), start), 0) << report.Text;
        EXPECT_EQ(report.Text.substr(report.Text.size() - (sizeof kDownloadFailedQuestion - 1)),
                  kDownloadFailedQuestion);
        EXPECT_EQ(ReadBytes(file), "[NonEuropeanCurrencies]\r\ndollar=1.05\r\n");
    }
}

TEST_F(StoreTest, AFileThatCannotBeWrittenIsTold) {
    WriteBytes(dir.Path + "/KAMBRELIX", "a file where the folder should be");
    const DownloadReport report = StoreDownloadedRates(Answer(200, Fixture("daily.xml")), bank, file);
    EXPECT_FALSE(report.Stored);
    EXPECT_EQ(report.Text.rfind("Download Rates failed: the rates could not be stored: ", 0), 0u) << report.Text;
    EXPECT_EQ(ReadBytes(dir.Path + "/KAMBRELIX"), "a file where the folder should be");
    EXPECT_FALSE(StoreDownloadedRates(Answer(200, Fixture("daily.xml")), bank, "").Stored);
}

struct DownloadCommandTest : ::testing::Test {
    FakeController fake;
    ControllerPlatform platform = MakeFakeControllerPlatform(fake);
    ControllerState state = InitialControllerState();
    void SetUp() override {
        state.MainWindow = kFakeMainWindow;
        fake.ShippedPages = {"currency.htm"};
    }
};

// One download at a time: the command while one runs starts none and shows
// nothing; its one message comes at its end, and the next command starts
// again.
TEST_F(DownloadCommandTest, OneDownloadAtATimeAndOneMessageAtItsEnd) {
    HandleCommand(state, platform, IDM_DOWNLOAD_RATES, 0);
    HandleCommand(state, platform, IDM_DOWNLOAD_RATES, 0);
    EXPECT_EQ(fake.DownloadsStarted, 1);
    EXPECT_TRUE(fake.MessageBoxes.empty());
    RatesDownloadFinished(state, platform, {true, "The rates of 2031-05-07 are stored"});
    ASSERT_EQ(fake.MessageBoxes.size(), 1u);
    EXPECT_EQ(fake.MessageBoxes[0].Owner, kFakeMainWindow);
    EXPECT_EQ(fake.MessageBoxes[0].Text, "The rates of 2031-05-07 are stored");
    EXPECT_EQ(fake.MessageBoxes[0].Caption, "KAMBRELIX");
    EXPECT_EQ(fake.MessageBoxes[0].Style, 0x40u);
    EXPECT_TRUE(fake.OpenedPages.empty());
    HandleCommand(state, platform, IDM_DOWNLOAD_RATES, 0);
    EXPECT_EQ(fake.DownloadsStarted, 2);
}

// A failure asks whether to open the rates page; Yes opens it, No does not.
// A download that cannot start is a failure told at once.
TEST_F(DownloadCommandTest, AFailureOffersTheRatesPage) {
    for (bool yes : {true, false}) {
        SCOPED_TRACE(yes);
        fake.AnswerYes = yes;
        fake.OpenedPages.clear();
        fake.MessageBoxes.clear();
        HandleCommand(state, platform, IDM_DOWNLOAD_RATES, 0);
        RatesDownloadFinished(state, platform, {false, "Download Rates failed: ..."});
        ASSERT_EQ(fake.MessageBoxes.size(), 1u);
        EXPECT_EQ(fake.MessageBoxes[0].Style, 0x34u);
        EXPECT_EQ(fake.MessageBoxes[0].Owner, kFakeMainWindow);
        EXPECT_EQ(fake.OpenedPages, yes ? std::vector<std::string>{"currency.htm"} : std::vector<std::string>{});
    }
    fake.DownloadStarts = false;
    fake.MessageBoxes.clear();
    HandleCommand(state, platform, IDM_DOWNLOAD_RATES, 0);
    ASSERT_EQ(fake.MessageBoxes.size(), 1u);
    EXPECT_EQ(fake.MessageBoxes[0].Text.rfind("Download Rates failed: the download could not be started.", 0), 0u);
    EXPECT_FALSE(state.RatesDownloadRunning);
}

}  // namespace
