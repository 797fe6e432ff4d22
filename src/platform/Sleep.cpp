/*
 * Blocks the calling thread through a replaceable function held in one process-wide atomic
 * pointer. Sleep loads that pointer on each call and SetSleepFunction swaps it, so the two may run
 * on different threads without a lock. The pointer is never null, which is why Sleep calls it
 * unchecked.
 */
#include "platform/Sleep.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace platform {
namespace {

void RealSleep(unsigned long milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// Constant-initialized, so a Sleep during another file's static initialization already finds
// RealSleep here.
std::atomic<SleepFunction> g_sleep{&RealSleep};

}  // namespace

void Sleep(unsigned long milliseconds) { g_sleep.load()(milliseconds); }

SleepFunction SetSleepFunction(SleepFunction function) {
    // The exchange is one atomic step, so of two concurrent callers each gets back exactly the
    // function it displaced. A Sleep that loaded the old pointer before the swap still finishes
    // with the old function.
    return g_sleep.exchange(function != nullptr ? function : &RealSleep);
}

}  // namespace platform
