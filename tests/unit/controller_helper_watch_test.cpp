#include <gtest/gtest.h>

#include "controller/helper_watch.h"

namespace {

// Three restarts of a helper that keeps ending at once, then one give-up and
// silence; nothing at all while quitting.
TEST(HelperWatch, AFewRestartsThenOneGiveUp) {
    HelperWatch watch = {};
    EXPECT_EQ(OnHelperEnded(watch, 0, true), HelperEnded::Ignore);
    for (int i = 0; i < kHelperRestartLimit; ++i) EXPECT_EQ(OnHelperEnded(watch, 500, false), HelperEnded::Restart);
    EXPECT_EQ(OnHelperEnded(watch, 500, false), HelperEnded::GiveUp);
    EXPECT_EQ(OnHelperEnded(watch, 500, false), HelperEnded::Ignore);
    EXPECT_EQ(OnHelperEnded(watch, kHelperWorkedMilliseconds, false), HelperEnded::Ignore);
}

// A helper that worked for a while before it ended gets its restarts afresh.
TEST(HelperWatch, AHelperThatWorkedGetsItsRestartsAfresh) {
    HelperWatch watch = {};
    for (int i = 0; i < kHelperRestartLimit; ++i) OnHelperEnded(watch, 100, false);
    EXPECT_EQ(OnHelperEnded(watch, kHelperWorkedMilliseconds, false), HelperEnded::Restart);
    for (int i = 1; i < kHelperRestartLimit; ++i) EXPECT_EQ(OnHelperEnded(watch, 100, false), HelperEnded::Restart);
    EXPECT_EQ(OnHelperEnded(watch, kHelperWorkedMilliseconds - 1, false), HelperEnded::GiveUp);
}

}  // namespace
