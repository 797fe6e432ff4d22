/*
 * Keeps an atomic pointer to a substitute timer; null stands for the platform's own, which both
 * functions then give out, so neither ever hands back null.
 */
#include "platform/PeriodicTimer.h"

#include <atomic>

namespace platform {
namespace {

std::atomic<PeriodicTimer*> g_installed{nullptr};

}  // namespace

PeriodicTimer& ThePeriodicTimer() {
    PeriodicTimer* installed = g_installed.load();
    return installed != nullptr ? *installed : PlatformPeriodicTimer();
}

PeriodicTimer* SetPeriodicTimer(PeriodicTimer* timer) {
    PeriodicTimer* previous = g_installed.exchange(timer);
    return previous != nullptr ? previous : &PlatformPeriodicTimer();
}

}  // namespace platform
