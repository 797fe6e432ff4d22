#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/PeriodicTimer.h"

namespace platform {
namespace {

// A low real-time priority: above every normal thread, below the system's own.
constexpr int kRealtimePriority = 10;
std::atomic<const char*> g_scheduling{"SCHED_OTHER"};

// Real-time scheduling where the process may have it (root, or RLIMIT_RTPRIO);
// normal scheduling otherwise, without a word.
void AskForRealtime() {
    sched_param param{};
    param.sched_priority = kRealtimePriority;
    const bool granted = pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0;
    g_scheduling.store(granted ? "SCHED_FIFO 10" : "SCHED_OTHER");
}

// One thread that sleeps to absolute deadlines of the monotonic clock, so the
// period does not drift with the time the callback takes. The callback runs
// without the lock; the lock only guards the stop request, so no wake is lost.
class TimerThread {
public:
    TimerThread(std::uint32_t id, unsigned periodMs, TimerCallback callback, std::uintptr_t user)
        : id_(id), period_(std::chrono::milliseconds(periodMs)), callback_(callback), user_(user),
          thread_([this] { Run(); }) {}

    ~TimerThread() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        thread_.join();
    }

    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;

private:
    void Run() {
        AskForRealtime();
        using Clock = std::chrono::steady_clock;
        std::unique_lock lock(mutex_);
        Clock::time_point next = Clock::now() + period_;
        for (;;) {
            if (wake_.wait_until(lock, next, [this] { return stop_; })) return;
            lock.unlock();
            callback_(id_, 0, user_, 0, 0);
            lock.lock();
            next += period_;
            // After a stall longer than a period, keep the rhythm instead of
            // sending the missed ticks in a burst.
            const Clock::time_point now = Clock::now();
            while (next + period_ <= now) next += period_;
        }
    }

    const std::uint32_t id_;
    const std::chrono::steady_clock::duration period_;
    const TimerCallback callback_;
    const std::uintptr_t user_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::thread thread_;  // last: starts once everything above is ready
};

class ThreadTimer : public PeriodicTimer {
public:
    std::uint32_t Start(unsigned periodMs, unsigned, TimerCallback callback, std::uintptr_t user) override {
        if (callback == nullptr || periodMs == 0) return 0;
        const std::lock_guard lock(mutex_);
        const std::uint32_t id = ++lastId_;
        try {
            timers_.emplace(id, std::make_unique<TimerThread>(id, periodMs, callback, user));
        } catch (const std::exception&) {
            return 0;  // no thread to be had
        }
        return id;
    }

    void Kill(std::uint32_t id) override {
        std::unique_ptr<TimerThread> timer;
        {
            const std::lock_guard lock(mutex_);
            const auto it = timers_.find(id);
            if (it == timers_.end()) return;
            timer = std::move(it->second);
            timers_.erase(it);
        }
        timer.reset();  // asks the thread to stop and joins it
    }

private:
    std::mutex mutex_;
    std::uint32_t lastId_ = 0;
    std::map<std::uint32_t, std::unique_ptr<TimerThread>> timers_;
};

}  // namespace

const char* PlatformTimerScheduling() { return g_scheduling.load(); }

PeriodicTimer& PlatformPeriodicTimer() {
    static ThreadTimer timer;
    return timer;
}

}  // namespace platform
