#pragma once

namespace platform {

// Every wait of the program goes through here, so that a test can record the
// waits instead of spending them.
void Sleep(unsigned long milliseconds);

using SleepFunction = void (*)(unsigned long milliseconds);
// Replaces the waiting function; null puts the real one back. Returns the previous one.
SleepFunction SetSleepFunction(SleepFunction function);

}  // namespace platform
