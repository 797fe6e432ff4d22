// Measures the S.BUS output's rhythm against the best the machine gives: in
// the same seconds, the real periodic timer drives SbusTimerProc against the
// simulated governor in real-time mode (its time stamps of the frames on the
// line give Tavrin's figures), and a bare reference thread sleeps to absolute
// 50 ms deadlines of the monotonic clock and notes when it wakes.
//
//   sbus_period [seconds per run, default 20] [--watch] [--serial]
//
// --serial sends the frames through a serial port instead of the D2XX
// library: the simulator's pseudo-terminal, served by its own thread, as
// Tavrin's --port reaches a /dev/ttyUSB* (Linux only).
//
// Three runs: an idle machine, one core kept busy, every core kept busy.
// --watch adds a thread that wakes every 50 ms and does nothing, as a window
// polling for a failed frame did, to measure what such a sibling costs.
// Aim: Tavrin's p99 deviation within 2x the reference's (or 0.2 ms), no frame
// missed, mean within 0.01 ms of 50 ms; with every core busy, no more missed
// frames than the reference.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <pthread.h>
#include <sched.h>
#include <time.h>
#endif

#include "govsim.h"
#include "link/CTX8.h"
#include "link/Link.h"
#include "link/SerialPort.h"
#include "platform/PeriodicTimer.h"
#include "protocol/Sbus.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kPeriodMs = 50.0;

struct Figures {
    std::size_t frames = 0;
    double mean = 0, p50 = 0, p99 = 0, largest = 0;
    long long missed = 0;
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p / 100.0 * static_cast<double>(values.size())));
    return values[std::min(rank == 0 ? 0 : rank - 1, values.size() - 1)];
}

Figures Analyse(const std::vector<long long>& timesUs) {
    Figures f;
    f.frames = timesUs.size();
    std::vector<double> deviations;
    double sum = 0;
    for (std::size_t i = 1; i < timesUs.size(); ++i) {
        const double period = static_cast<double>(timesUs[i] - timesUs[i - 1]) / 1000.0;
        sum += period;
        deviations.push_back(std::fabs(period - kPeriodMs));
        f.missed += std::max(0L, std::lround(period / kPeriodMs) - 1);
    }
    if (!deviations.empty()) {
        f.mean = sum / static_cast<double>(deviations.size());
        f.p50 = Percentile(deviations, 50);
        f.p99 = Percentile(deviations, 99);
        f.largest = *std::max_element(deviations.begin(), deviations.end());
    }
    return f;
}

void Print(const char* who, const Figures& f) {
    std::printf("  %-10s frames %5zu  mean %8.3f ms  deviation p50 %6.3f  p99 %6.3f  largest %6.3f ms  missed %lld\n",
                who, f.frames, f.mean, f.p50, f.p99, f.largest, f.missed);
}

// S.BUS frames on the line, from the simulator's log.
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

void SleepUntil(Clock::time_point deadline) {
#if defined(_WIN32)
    std::this_thread::sleep_until(deadline);
#else
    // The monotonic clock's absolute deadline, as steady_clock counts it.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(deadline.time_since_epoch()).count();
    timespec at{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
    }
#endif
}

// Asks for the thread the scheduling that Tavrin's timer thread got, so that
// the two are compared like with like; returns what this thread got.
std::string MatchScheduling(const std::string& timer) {
#if defined(_WIN32)
    static_cast<void>(timer);
    return SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_TIME_CRITICAL) ? "THREAD_PRIORITY_TIME_CRITICAL"
                                                                               : "normal priority";
#else
    if (timer.rfind("SCHED_FIFO", 0) == 0) {
        sched_param param{};
        param.sched_priority = 10;
        if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return "SCHED_FIFO 10";
    }
    return "SCHED_OTHER";
#endif
}

// A thread that sleeps to absolute deadlines and notes when it woke; with
// `scheduling`, it first asks for the timer thread's and notes what it got.
void Periodic(std::atomic<bool>& stop, std::vector<long long>* wakes, std::string* scheduling) {
    if (scheduling != nullptr) *scheduling = MatchScheduling(platform::PlatformTimerScheduling());
    Clock::time_point next = Clock::now();
    while (!stop.load(std::memory_order_relaxed)) {
        next += std::chrono::microseconds(50000);
        SleepUntil(next);
        if (wakes != nullptr) {
            wakes->push_back(
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count());
        }
    }
}

void Run(const char* name, int seconds, unsigned busyCores, bool watch) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> load;
    for (unsigned i = 0; i < busyCores; ++i) {
        load.emplace_back([&stop] {
            volatile unsigned long long spin = 0;
            while (!stop.load(std::memory_order_relaxed)) spin = spin + 1;
        });
    }
    std::thread watcher;
    if (watch) watcher = std::thread(Periodic, std::ref(stop), nullptr, nullptr);

    govsim_clear_log();
    std::vector<long long> reference;
    reference.reserve(static_cast<std::size_t>(seconds) * 25 + 16);
    std::atomic<bool> stopReference{false};
    std::string referenceScheduling;
    std::thread bare(Periodic, std::ref(stopReference), &reference, &referenceScheduling);
    auto& timer = platform::ThePeriodicTimer();
    const std::uint32_t id = timer.Start(50, 1, &SbusTimerProc, 0);
    if (id == 0) {
        std::fprintf(stderr, "the timer did not start\n");
        std::exit(1);
    }
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    timer.Kill(id);
    stopReference = true;
    bare.join();
    stop = true;
    for (auto& t : load) t.join();
    if (watcher.joinable()) watcher.join();

    const Figures tavrin = Analyse(FrameTimes());
    const Figures bareFigures = Analyse(reference);
    std::printf("%s\n", name);
    Print("Tavrin", tavrin);
    Print("reference", bareFigures);
    std::printf("  p99 ratio Tavrin/reference %.2f\n", bareFigures.p99 > 0 ? tavrin.p99 / bareFigures.p99 : 0.0);
    std::printf("  scheduling: Tavrin's timer thread %s, reference %s\n", platform::PlatformTimerScheduling(),
                referenceScheduling.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int seconds = 20;
    bool watch = false;
    bool serial = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--watch") == 0) watch = true;
        else if (std::strcmp(argv[i], "--serial") == 0) serial = true;
        else seconds = std::max(1, std::atoi(argv[i]));
    }
    govsim_reset();
    govsim_set_time_mode(GOVSIM_REALTIME);
    try {
        if (serial) {
#if defined(_WIN32)
            std::fprintf(stderr, "--serial: no serial port on this system\n");
            return 1;
#else
            char path[128] = {};
            if (govsim_pty_open(path, sizeof path) != 0) {
                std::fprintf(stderr, "no pseudo-terminal for the simulated governor\n");
                return 1;
            }
            g_serialPort.SetPath(path);
            g_serialPort.Open();
            UseLink(g_serialPort);
#endif
        } else {
            g_adapter.Bind();
            g_adapter.Open();
        }
    } catch (const CTX8::ConnectionError&) {
        std::fprintf(stderr, "the simulated adapter (%s) did not load or open\n",
                     serial ? "pseudo-terminal" : D2xxLibraryFileName());
        return 1;
    }
    g_sbusChannels[2].store(1024);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("S.BUS output over %s, %d s per run, target period %.0f ms, %u cores%s\n",
                serial ? "a serial port" : "the D2XX library", seconds, kPeriodMs, cores,
                watch ? ", with a 50 ms watch thread" : "");
    // The timer's thread settles its scheduling when it starts: once before
    // the runs, so that the reference can ask for the same from the first.
    const std::uint32_t first = platform::ThePeriodicTimer().Start(50, 1, &SbusTimerProc, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    platform::ThePeriodicTimer().Kill(first);
    Run("idle machine", seconds, 0, watch);
    Run("one core kept busy", seconds, 1, watch);
    Run("every core kept busy", seconds, cores, watch);
    return 0;
}
