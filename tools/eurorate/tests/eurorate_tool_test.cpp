// The built tool, run as a user runs it.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tools/eurorate/tests/temp_dir.h"

namespace {

std::string Quoted(const std::string& text) { return "'" + text + "'"; }

std::string FixturePath(const char* name) { return Quoted(std::string(EURORATE_FIXTURES) + "/" + name); }

// The rates file that daily.csv and daily.xml make.
std::string DailyRatesFile() {
    const std::string content = ReadBytes(std::string(EURORATE_FIXTURES) + "/daily.ini");
    EXPECT_FALSE(content.empty()) << "no fixture daily.ini";
    return content;
}

struct ToolRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs the tool in workDir with the arguments as given to the shell; what it
// prints is kept outside workDir, so that the directory shows only what the
// tool left there.
ToolRun RunTool(const TempDir& workDir, const std::string& arguments) {
    TempDir logs;
    const std::string command = "cd " + Quoted(workDir.Path) + " && " + Quoted(EURORATE_TOOL) + " " + arguments + " >" +
                                Quoted(logs.Path + "/out") + " 2>" + Quoted(logs.Path + "/err");
    const int status = std::system(command.c_str());
    ToolRun run;
    if (status != -1 && WIFEXITED(status)) run.ExitCode = WEXITSTATUS(status);
    run.Out = ReadBytes(logs.Path + "/out");
    run.Err = ReadBytes(logs.Path + "/err");
    return run;
}

TEST(EurorateTool, WritesTheRatesFile) {
    TempDir dir;
    const ToolRun run = RunTool(dir, FixturePath("daily.csv"));
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadBytes(dir.Path + "/eurorate.ini"), DailyRatesFile());
    EXPECT_EQ(run.Out, "eurorate: wrote eurorate.ini with the rates of 07 May 2031\n");
    EXPECT_EQ(NamesIn(dir.Path), std::vector<std::string>{"eurorate.ini"});
}

TEST(EurorateTool, WritesToTheNamedOutputOrStandardOutput) {
    TempDir dir;
    ToolRun run = RunTool(dir, FixturePath("daily.xml") + " rates.ini");
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(ReadBytes(dir.Path + "/rates.ini"), DailyRatesFile());

    run = RunTool(dir, FixturePath("daily.xml") + " -");
    EXPECT_EQ(run.ExitCode, 0) << run.Err;
    EXPECT_EQ(run.Out, DailyRatesFile());
    EXPECT_EQ(NamesIn(dir.Path), std::vector<std::string>{"rates.ini"});
}

struct FailureCase {
    std::string Arguments;
    const char* Message;
};

// Whatever goes wrong, the rates file already there stays as it was and no
// temporary file is left.
TEST(EurorateTool, FailuresLeaveTheRatesFileAlone) {
    const std::string old = "[NonEuropeanCurrencies]\r\ndollar=1.0500\r\n";
    // One byte over the limit, taking no room on the disk.
    TempDir large;
    const std::string largeFile = large.Path + "/history.csv";
    WriteBytes(largeFile, "Date, USD\n");
    ASSERT_EQ(truncate(largeFile.c_str(), 64 * 1024 * 1024 + 1), 0);
    const FailureCase cases[] = {
        {FixturePath("absent.csv"), "cannot read"},
        {Quoted(largeFile), "larger than 64 MB"},
        {"/dev/zero", "larger than 64 MB"},  // no size to ask: read up to the limit only
        {FixturePath("not_rates.txt"), "not the bank's reference rates"},
        {FixturePath("truncated.xml"), "malformed XML"},
        {FixturePath("no_gbp.csv"), "GBP (pound): no rate in the input"},
        {FixturePath("gbp_na.csv"), "GBP (pound): the bank gives no rate (N/A)"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Arguments);
        TempDir dir;
        WriteBytes(dir.Path + "/eurorate.ini", old);
        const ToolRun run = RunTool(dir, c.Arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find(c.Message), std::string::npos) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(ReadBytes(dir.Path + "/eurorate.ini"), old);
        EXPECT_EQ(NamesIn(dir.Path), std::vector<std::string>{"eurorate.ini"});
    }
}

// An output that names the input, however it is spelt, or that is
// read-only, is refused and stays as it was.
TEST(EurorateTool, RefusesToReplaceTheInputOrAReadOnlyFile) {
    TempDir dir;
    const std::string daily = ReadBytes(std::string(EURORATE_FIXTURES) + "/daily.csv");
    WriteBytes(dir.Path + "/daily.csv", daily);
    ASSERT_EQ(link((dir.Path + "/daily.csv").c_str(), (dir.Path + "/hard.csv").c_str()), 0);
    ASSERT_EQ(symlink("daily.csv", (dir.Path + "/soft.csv").c_str()), 0);
    ASSERT_EQ(mkdir((dir.Path + "/sub").c_str(), 0755), 0);
    const char* sameFile[] = {"daily.csv daily.csv", "daily.csv ./daily.csv", "daily.csv sub/../daily.csv",
                              "daily.csv hard.csv",  "daily.csv soft.csv",    "soft.csv \"$PWD/daily.csv\""};
    for (const char* arguments : sameFile) {
        SCOPED_TRACE(arguments);
        const ToolRun run = RunTool(dir, arguments);
        EXPECT_EQ(run.ExitCode, 1);
        EXPECT_NE(run.Err.find("are the same file"), std::string::npos) << run.Err;
        EXPECT_EQ(ReadBytes(dir.Path + "/daily.csv"), daily);
    }

    const std::string readOnly = dir.Path + "/eurorate.ini";
    WriteBytes(readOnly, "old\r\n");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    const ToolRun run = RunTool(dir, "daily.csv");
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_NE(run.Err.find("cannot replace eurorate.ini: it is read-only"), std::string::npos) << run.Err;
    EXPECT_EQ(ReadBytes(readOnly), "old\r\n");
    EXPECT_EQ(NamesIn(dir.Path).size(), 5u);  // no temporary file left
}

TEST(EurorateTool, WrongArgumentsShowTheUsage) {
    TempDir dir;
    for (const char* arguments : {"", "a b c"}) {
        SCOPED_TRACE(arguments);
        const ToolRun run = RunTool(dir, arguments);
        EXPECT_EQ(run.ExitCode, 2);
        EXPECT_EQ(run.Err.rfind("usage: eurorate INPUT [OUTPUT]", 0), 0u) << run.Err;
    }
    EXPECT_TRUE(NamesIn(dir.Path).empty());
}

}  // namespace
