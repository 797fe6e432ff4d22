// Measures the S.BUS output's rhythm: the real periodic timer drives
// SbusTimerProc against the simulated governor in real-time mode, and the
// simulator's time stamps of the frames on the line give the figures.
//
//   sbus_period [seconds per run, default 10]
//
// Runs once on an otherwise idle machine and once with a thread keeping
// another core busy. Aim: no frame missed, 99th percentile within 0.5 ms.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "govsim.h"
#include "link/CTX8.h"
#include "platform/PeriodicTimer.h"
#include "protocol/Sbus.h"

namespace {

constexpr double kPeriodMs = 50.0;

std::vector<long long> FrameTimes() {
    std::vector<long long> times;
    const std::size_t n = govsim_log_count();
    unsigned char first = 0;
    for (std::size_t i = 0; i < n; ++i) {
        govsim_record r{};
        if (govsim_log_entry(i, &r, &first, 1) == 0) break;
        if (r.kind == GOVSIM_LOG_TX && r.length == 25 && first == 0x0F) times.push_back(r.time_us);
    }
    return times;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size()))) - 1;
    return values[std::min(index, values.size() - 1)];
}

void Run(const char* name, int seconds, bool busy) {
    std::atomic<bool> stop{false};
    std::thread load;
    if (busy) {
        load = std::thread([&stop] {
            volatile unsigned long long spin = 0;
            while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
        });
    }
    govsim_clear_log();
    auto& timer = platform::ThePeriodicTimer();
    const std::uint32_t id = timer.Start(50, 1, &SbusTimerProc, 0);
    if (id == 0) {
        std::fprintf(stderr, "the timer did not start\n");
        std::exit(1);
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    timer.Kill(id);
    stop = true;
    if (load.joinable()) load.join();

    const std::vector<long long> times = FrameTimes();
    std::vector<double> periods;
    std::vector<double> deviations;
    long long missed = 0;
    for (std::size_t i = 1; i < times.size(); ++i) {
        const double period = static_cast<double>(times[i] - times[i - 1]) / 1000.0;
        periods.push_back(period);
        deviations.push_back(std::fabs(period - kPeriodMs));
        missed += std::max(0L, std::lround(period / kPeriodMs) - 1);
    }
    double mean = 0.0;
    for (double p : periods) mean += p;
    mean = periods.empty() ? 0.0 : mean / static_cast<double>(periods.size());
    const double largest = deviations.empty() ? 0.0 : *std::max_element(deviations.begin(), deviations.end());
    std::printf("%-22s frames %5zu  mean period %8.3f ms  p50 %8.3f ms  p99 %8.3f ms  "
                "deviation p50 %6.3f ms  p99 %6.3f ms  largest %6.3f ms  missed %lld\n",
                name, times.size(), mean, Percentile(periods, 50), Percentile(periods, 99),
                Percentile(deviations, 50), Percentile(deviations, 99), largest, missed);
}

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    govsim_reset();
    govsim_set_time_mode(GOVSIM_REALTIME);
    if (!g_adapter.m_driver.Load()) {
        std::fprintf(stderr, "libftd2xx.so (the simulated governor) not found\n");
        return 1;
    }
    try {
        g_adapter.Open();
    } catch (const CTX8::ConnectionError&) {
        std::fprintf(stderr, "the simulated adapter did not open\n");
        return 1;
    }
    g_sbusChannels[2].store(1024);
    std::printf("S.BUS output, %d s per run, target period %.0f ms\n", seconds, kPeriodMs);
    Run("idle machine", seconds, false);
    Run("other core kept busy", seconds, true);
    return 0;
}
