#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "tools/eurorate/replace_file.h"
#include "tools/eurorate/tests/temp_dir.h"

namespace {

mode_t ModeOf(const std::string& path) {
    struct stat info;
    EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

TEST(ReplaceFile, CreatesTheFileWithTheUsualMode) {
    TempDir dir;
    const std::string path = dir.Path + "/eurorate.ini";
    std::string error;
    ASSERT_TRUE(ReplaceFile(path, "a\r\nb\r\n", error)) << error;
    EXPECT_EQ(ReadBytes(path), "a\r\nb\r\n");
    EXPECT_EQ(NamesIn(dir.Path), std::vector<std::string>{"eurorate.ini"});
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(ModeOf(path), 0666 & ~mask);
}

TEST(ReplaceFile, ReplacesAFileAndKeepsItsMode) {
    TempDir dir;
    const std::string path = dir.Path + "/eurorate.ini";
    WriteBytes(path, "old content that is longer than the new\r\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    std::string error;
    ASSERT_TRUE(ReplaceFile(path, "new\r\n", error)) << error;
    EXPECT_EQ(ReadBytes(path), "new\r\n");
    EXPECT_EQ(ModeOf(path), 0640u);
    EXPECT_EQ(NamesIn(dir.Path), std::vector<std::string>{"eurorate.ini"});
}

TEST(ReplaceFile, FailureLeavesNothingBehind) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(ReplaceFile(dir.Path + "/missing/eurorate.ini", "x", error));
    EXPECT_NE(error.find("cannot create a temporary file in " + dir.Path + "/missing"), std::string::npos) << error;

    // A directory in the way: the rename fails after the temporary file is written.
    const std::string blocked = dir.Path + "/eurorate.ini";
    ASSERT_TRUE(std::filesystem::create_directory(blocked));
    WriteBytes(blocked + "/keep", "kept");
    error.clear();
    EXPECT_FALSE(ReplaceFile(blocked, "x", error));
    EXPECT_NE(error.find("cannot rename the temporary file to " + blocked), std::string::npos) << error;
    EXPECT_EQ(ReadBytes(blocked + "/keep"), "kept");
    EXPECT_EQ(NamesIn(dir.Path), std::vector<std::string>{"eurorate.ini"});
}

}  // namespace
