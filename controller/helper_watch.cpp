#include "controller/helper_watch.h"

HelperEnded OnHelperEnded(HelperWatch& watch, uint64_t ranMilliseconds, bool quitting) {
    if (quitting || watch.GivenUp) return HelperEnded::Ignore;
    if (ranMilliseconds >= kHelperWorkedMilliseconds) watch.Restarts = 0;
    if (watch.Restarts < kHelperRestartLimit) {
        ++watch.Restarts;
        return HelperEnded::Restart;
    }
    watch.GivenUp = true;
    return HelperEnded::GiveUp;
}
