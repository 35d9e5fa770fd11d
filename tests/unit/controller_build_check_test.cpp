#include <gtest/gtest.h>

#include <cstring>

#include "controller/build_check.h"

namespace {

// Only the hook library must be there; a file of another build, or one that
// cannot be read, stops start-up whether required or not.
TEST(BuildCheck, WhatStopsStartUp) {
    const struct {
        BesideFileState State;
        bool Required;
        const char* Reason;  // nullptr: start-up goes on
    } cases[] = {
        {BesideFileState::SameBuild, true, nullptr},
        {BesideFileState::SameBuild, false, nullptr},
        {BesideFileState::Missing, false, nullptr},
        {BesideFileState::Missing, true,
         "its library X.dll is missing: it belongs in the folder of TALVOR.exe.\rInstall KAMBRELIX again."},
        {BesideFileState::Unreadable, false, "X.dll beside it cannot be read.\rInstall KAMBRELIX again."},
        {BesideFileState::OtherBuild, false,
         "X.dll beside it is of another version of KAMBRELIX; all its files must be of one version.\r"
         "Install KAMBRELIX again."},
        {BesideFileState::OtherBuild, true,
         "X.dll beside it is of another version of KAMBRELIX; all its files must be of one version.\r"
         "Install KAMBRELIX again."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.State));
        char reason[256] = "untouched";
        EXPECT_EQ(StartRefusal("X.dll", c.State, c.Required, reason, sizeof reason), c.Reason != nullptr);
        EXPECT_STREQ(reason, c.Reason ? c.Reason : "untouched");
    }
    char small[8];
    EXPECT_TRUE(StartRefusal("X.dll", BesideFileState::Unreadable, true, small, sizeof small));
    EXPECT_EQ(std::strlen(small), sizeof small - 1);
}

}  // namespace
