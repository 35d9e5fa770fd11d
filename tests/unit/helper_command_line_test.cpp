#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "helper/command_line.h"

namespace {

TEST(HelperCommandLine, WhatTheControllerWritesTheHelperReadsBack) {
    const char* paths[] = {"C:\\Program Files\\KAMBRELIX\\TALVOR64.exe", "Z:\\tmp\\bin\\TALVOR64.exe", "TALVOR64.exe"};
    const uint32_t ids[] = {1, 32, 4294967295u};
    for (const char* path : paths) {
        for (uint32_t id : ids) {
            char line[300];
            ASSERT_TRUE(FormatHelperCommandLine(path, id, line, sizeof line));
            uint32_t read = 0;
            EXPECT_TRUE(ParseHelperCommandLine(line, &read)) << line;
            EXPECT_EQ(read, id) << line;
        }
    }
    char line[64];
    ASSERT_TRUE(FormatHelperCommandLine("C:\\K\\TALVOR64.exe", 1234, line, sizeof line));
    EXPECT_STREQ(line, "\"C:\\K\\TALVOR64.exe\" 1234");

    // Wide, as the glue uses them: a folder name outside any code page.
    const wchar_t* widePath = L"C:\\Users\\\u674E\u96F7\\KAMBRELIX\\TALVOR64.exe";
    wchar_t wideLine[80];
    ASSERT_TRUE(FormatHelperCommandLine(widePath, 4321, wideLine, 80));
    EXPECT_EQ(std::wstring(wideLine), std::wstring(L"\"") + widePath + L"\" 4321");
    uint32_t read = 0;
    EXPECT_TRUE(ParseHelperCommandLine(wideLine, &read));
    EXPECT_EQ(read, 4321u);
}

TEST(HelperCommandLine, ALineThatDoesNotFitOrHoldsAQuoteIsNotWritten) {
    const char* path = "C:\\K\\TALVOR64.exe";
    const std::size_t needed = std::strlen("\"C:\\K\\TALVOR64.exe\" 1234") + 1;
    char line[64];
    EXPECT_TRUE(FormatHelperCommandLine(path, 1234, line, needed));
    EXPECT_FALSE(FormatHelperCommandLine(path, 1234, line, needed - 1));
    EXPECT_STREQ(line, "");
    EXPECT_FALSE(FormatHelperCommandLine("C:\\a\"b\\TALVOR64.exe", 1, line, sizeof line));
    EXPECT_STREQ(line, "");
}

TEST(HelperCommandLine, OnlyOneNonzeroDecimalIdAfterTheProgramName) {
    struct Row {
        const char* Line;
        bool Accepted;
        uint32_t Id;
    };
    const Row rows[] = {
        {"\"C:\\Program Files\\K\\TALVOR64.exe\" 77", true, 77},
        {"TALVOR64.exe 77", true, 77},
        {"  TALVOR64.exe\t 77 \t", true, 77},
        {"\"C:\\K\\TALVOR64.exe\"\t4294967295", true, 4294967295u},
        {"\"C:\\K\\TALVOR64.exe\"", false, 0},
        {"\"C:\\K\\TALVOR64.exe\" ", false, 0},
        {"TALVOR64.exe", false, 0},
        {"\"C:\\K\\TALVOR64.exe\"77", false, 0},  // the system would read one argument here
        {"\"C:\\K\\TALVOR64.exe 77", false, 0},
        {"TALVOR64.exe 0", false, 0},
        {"TALVOR64.exe 4294967296", false, 0},
        {"TALVOR64.exe 99999999999999999999", false, 0},
        {"TALVOR64.exe -5", false, 0},
        {"TALVOR64.exe 0x10", false, 0},
        {"TALVOR64.exe 12 13", false, 0},
        {"TALVOR64.exe 12a", false, 0},
        {"", false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Line);
        uint32_t id = 0xDEAD;
        const bool accepted = ParseHelperCommandLine(row.Line, &id);
        EXPECT_EQ(accepted, row.Accepted);
        EXPECT_EQ(id, row.Accepted ? row.Id : 0xDEADu);
    }
}

TEST(HelperCommandLine, TheHelperAndItsLibraryAreLookedForBesideTheRunningProgram) {
    struct Row {
        const wchar_t* ModulePath;
        const wchar_t* FileName;
        const wchar_t* Expected;
    };
    const Row rows[] = {
        {L"C:\\Program Files\\KAMBRELIX\\TALVOR.exe", kHelperFileName, L"C:\\Program Files\\KAMBRELIX\\TALVOR64.exe"},
        {L"Z:/tmp/bin/TALVOR.exe", kHelperFileName, L"Z:/tmp/bin/TALVOR64.exe"},
        {L"TALVOR.exe", kHelperFileName, L"TALVOR64.exe"},
        {L"\\\\server\\share\\TALVOR.exe", kHelperFileName, L"\\\\server\\share\\TALVOR64.exe"},
        {L"D:\\\u00C9uro\\TALVOR64.exe", kHelperLibraryFileName, L"D:\\\u00C9uro\\MERVINTA64.dll"},
    };
    for (const Row& row : rows) {
        wchar_t out[260];
        ASSERT_TRUE(PathBeside(row.ModulePath, row.FileName, out, 260));
        EXPECT_EQ(std::wstring(out), std::wstring(row.Expected));
    }
    wchar_t small[17];
    EXPECT_FALSE(PathBeside(L"C:\\K\\TALVOR.exe", kHelperFileName, small, 17));  // 17 characters and a zero
    EXPECT_EQ(small[0], L'\0');
    wchar_t exact[18];
    EXPECT_TRUE(PathBeside(L"C:\\K\\TALVOR.exe", kHelperFileName, exact, 18));
}

}  // namespace
