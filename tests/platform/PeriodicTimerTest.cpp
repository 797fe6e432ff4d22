#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/PeriodicTimer.h"

namespace {

using namespace std::chrono_literals;

std::atomic<int> g_ticks{0};
std::atomic<bool> g_inside{false};
std::atomic<std::uintptr_t> g_user{0};
std::atomic<unsigned> g_id{0};

void TAVRIN_TIMER_CALLBACK SlowTick(unsigned id, unsigned, std::uintptr_t user, std::uintptr_t, std::uintptr_t) {
    g_inside = true;
    g_id = id;
    g_user = user;
    std::this_thread::sleep_for(15ms);  // a kill arriving now must wait for it
    ++g_ticks;
    g_inside = false;
}

// Gives up only after a minute: a busy machine may hold the timer's thread
// back for long, and a passing test never comes near it.
bool WaitFor(int ticks) {
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (g_ticks.load() < ticks && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(5ms);
    return g_ticks.load() >= ticks;
}

TEST(PeriodicTimer, TicksUntilKilledAndKillWaitsForARunningTick) {
    g_ticks = 0;
    auto& timer = platform::ThePeriodicTimer();
    const std::uint32_t id = timer.Start(20, 1, &SlowTick, 77);
    ASSERT_NE(id, 0u);
    ASSERT_TRUE(WaitFor(3)) << "the timer keeps ticking";
    EXPECT_EQ(g_user.load(), 77u);
    EXPECT_EQ(g_id.load(), id);

    // Kill in the middle of a tick (inside 15 of every 20 ms); polled with
    // short sleeps, as a spinning thread can starve the timer's under Wine.
    while (!g_inside.load()) std::this_thread::sleep_for(1ms);
    timer.Kill(id);
    EXPECT_FALSE(g_inside.load()) << "Kill returned while a tick ran";
    const int after = g_ticks.load();
    std::this_thread::sleep_for(80ms);
    EXPECT_EQ(g_ticks.load(), after) << "no tick after Kill";

    timer.Kill(id);  // again: nothing to do
    timer.Kill(0);
}

TEST(PeriodicTimer, TwoTimersRunApartAndStopAlone) {
    g_ticks = 0;
    auto& timer = platform::ThePeriodicTimer();
    const std::uint32_t a = timer.Start(10, 1, &SlowTick, 1);
    const std::uint32_t b = timer.Start(10, 1, &SlowTick, 2);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, a);
    timer.Kill(a);
    const int before = g_ticks.load();
    EXPECT_TRUE(WaitFor(before + 2)) << "the other one goes on";
    timer.Kill(b);
}

TEST(PeriodicTimer, RefusesWhatCannotTick) {
    auto& timer = platform::ThePeriodicTimer();
    EXPECT_EQ(timer.Start(50, 1, nullptr, 0), 0u);
    EXPECT_EQ(timer.Start(0, 1, &SlowTick, 0), 0u);
}

}  // namespace
