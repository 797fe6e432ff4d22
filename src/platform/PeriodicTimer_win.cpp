#include <windows.h>
#include <mmsystem.h>

#include "platform/PeriodicTimer.h"

namespace platform {
namespace {

class MultimediaTimer : public PeriodicTimer {
public:
    std::uint32_t Start(unsigned periodMs, unsigned resolutionMs, TimerCallback callback,
                        std::uintptr_t user) override {
        // timeSetEvent takes a null callback and calls it at the first tick.
        if (callback == nullptr || periodMs == 0) return 0;
        return timeSetEvent(periodMs, resolutionMs, reinterpret_cast<LPTIMECALLBACK>(callback),
                            static_cast<DWORD_PTR>(user), TIME_PERIODIC | TIME_CALLBACK_FUNCTION |
                                                              TIME_KILL_SYNCHRONOUS);
    }

    // TIME_KILL_SYNCHRONOUS: once timeKillEvent returns, no callback runs.
    void Kill(std::uint32_t id) override {
        if (id != 0) timeKillEvent(id);
    }
};

}  // namespace

// The multimedia timer runs its callbacks on a thread of its own at
// time-critical priority.
const char* PlatformTimerScheduling() { return "multimedia timer, THREAD_PRIORITY_TIME_CRITICAL"; }

PeriodicTimer& PlatformPeriodicTimer() {
    static MultimediaTimer timer;
    return timer;
}

}  // namespace platform
