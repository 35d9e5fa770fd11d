// The 64-bit helper watched while the controller runs: started again when it
// ends, a few times, then given up on with one message. A helper that ran a
// while before it ended was working: it gets its few restarts afresh.
#pragma once

#include <cstdint>

inline constexpr int kHelperRestartLimit = 3;
inline constexpr uint64_t kHelperWorkedMilliseconds = 60000;

inline constexpr char kHelperGivenUpText[] =
    "The helper for 64-bit programs (TALVOR64.exe) stopped and could not be started again.\r"
    "64-bit programs do not convert until KAMBRELIX is started again; 32-bit programs still convert.";

// At start-up, on 64-bit Windows, when the helper cannot be started (not
// beside the controller): the controller runs on for 32-bit programs.
inline constexpr char kHelperNotStartedText[] =
    "The helper for 64-bit programs (TALVOR64.exe) could not be started.\r"
    "64-bit programs do not convert; 32-bit programs still convert.";

struct HelperWatch {
    int Restarts;  // since the helper last worked for a while
    bool GivenUp;
};

enum class HelperEnded {
    Restart,
    GiveUp,  // tell the user, once
    Ignore,  // given up already, or quitting
};

// The helper ended after running for ranMilliseconds.
HelperEnded OnHelperEnded(HelperWatch& watch, uint64_t ranMilliseconds, bool quitting);
