/*
 * Asks the multimedia timer for its smallest supported period, puts that in force and hands the
 * value to the caller, who has to keep it for the release.
 */
#include <windows.h>
#include <mmsystem.h>

#include "platform/TimerResolution.h"

namespace platform {

unsigned RequestTimerResolution() {
    TIMECAPS caps{};
    timeGetDevCaps(&caps, sizeof caps);
    timeBeginPeriod(caps.wPeriodMin);
    return caps.wPeriodMin;
}

// Windows pairs each timeBeginPeriod with a timeEndPeriod of the same value, so `period` must be
// what RequestTimerResolution returned, once per request.
void ReleaseTimerResolution(unsigned period) { timeEndPeriod(period); }

}  // namespace platform
