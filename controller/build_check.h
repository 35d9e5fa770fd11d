// Start-up's check of the files beside the controller: the hook library
// must be there, and it and the 64-bit pair must be of the controller's own
// build, or start-up stops and says why: a library of another build would
// read the settings block another way.
#pragma once

#include <cstddef>

enum class BesideFileState {
    Missing,
    Unreadable,
    OtherBuild,  // no build mark, or another build's
    SameBuild,
};

// True, with the reason in out (size bytes, zero-ended, cut when longer),
// when start-up stops for fileName in that state. A required file must be
// there; one that is not required (the 64-bit pair) may be missing.
bool StartRefusal(const char* fileName, BesideFileState state, bool required, char* out, std::size_t size);
