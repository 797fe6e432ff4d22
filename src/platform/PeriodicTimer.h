#pragma once

#include <cstdint>

#if defined(_WIN32)
#define TAVRIN_TIMER_CALLBACK __stdcall
#else
#define TAVRIN_TIMER_CALLBACK
#endif

namespace platform {

// The multimedia timer's callback shape: timer id, message, user value, two reserved.
using TimerCallback = void(TAVRIN_TIMER_CALLBACK*)(unsigned int, unsigned int, std::uintptr_t,
                                                   std::uintptr_t, std::uintptr_t);

// A periodic timer whose callback runs on a thread of its own.
class PeriodicTimer {
public:
    virtual ~PeriodicTimer() = default;
    // Calls `callback` every `periodMs`, first after one period; 0 when it
    // cannot be started.
    virtual std::uint32_t Start(unsigned periodMs, unsigned resolutionMs, TimerCallback callback,
                                std::uintptr_t user) = 0;
    // Returns only when no callback of the timer runs any more. Id 0, or an id
    // already killed, is nothing to do.
    virtual void Kill(std::uint32_t id) = 0;
};

// The platform's own: a thread per timer on Linux, the multimedia timer on Windows.
PeriodicTimer& PlatformPeriodicTimer();

// How the platform's timer callbacks are scheduled, as the last started timer
// got it: "SCHED_FIFO 10" where the system grants real-time scheduling, else
// "SCHED_OTHER"; the multimedia timer's own on Windows.
const char* PlatformTimerScheduling();

// The timer in force: the platform's unless a test installed another.
PeriodicTimer& ThePeriodicTimer();
// Installs `timer` (null puts the platform's back); returns the previous one.
PeriodicTimer* SetPeriodicTimer(PeriodicTimer* timer);

}  // namespace platform
