#pragma once

namespace platform {

// Puts the finest period of the platform's timer in force for the process and
// returns it in ms; ReleaseTimerResolution gives it back.
unsigned RequestTimerResolution();
void ReleaseTimerResolution(unsigned period);

}  // namespace platform
