#pragma once

// Reading the simulated governor's log from tests.

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>
#include <cstdint>
#include <string>
#include <vector>

#include "govsim.h"
#include "platform/Sleep.h"

struct SimRecord {
    govsim_record record;
    std::vector<std::uint8_t> data;
    std::string name() const { return record.name; }
    std::string detail() const { return record.detail; }
};

inline std::vector<SimRecord> SimLog() {
    std::vector<SimRecord> out;
    const std::size_t n = govsim_log_count();
    for (std::size_t i = 0; i < n; ++i) {
        SimRecord r{};
        if (govsim_log_entry(i, &r.record, nullptr, 0) == 0) break;
        r.data.resize(r.record.length);
        govsim_log_entry(i, &r.record, r.data.data(), r.data.size());
        out.push_back(std::move(r));
    }
    return out;
}

// True while the host reaches the simulated governor through a serial port
// (the pseudo-terminal): the line then arrives in whatever pieces the
// terminal hands over, not one piece per write call.
inline bool& SimLineIsSerial() {
    static bool serial = false;
    return serial;
}

// The bytes of `line` cut where the host's writes end: a command frame
// (0x9F, 17 bytes), an S.BUS frame (0x0F, 25 bytes), or a run of other bytes
// (the read's preamble).
inline std::vector<std::vector<std::uint8_t>> SplitIntoWrites(const std::vector<std::uint8_t>& line) {
    std::vector<std::vector<std::uint8_t>> out;
    std::size_t pos = 0;
    while (pos < line.size()) {
        std::size_t size = 0;
        if (line[pos] == 0x9F) size = 17;
        if (line[pos] == 0x0F) size = 25;
        if (size == 0) {
            while (pos + size < line.size() && line[pos + size] != 0x9F && line[pos + size] != 0x0F) ++size;
        }
        size = std::min(size, line.size() - pos);
        out.emplace_back(line.begin() + static_cast<std::ptrdiff_t>(pos), line.begin() + static_cast<std::ptrdiff_t>(pos + size));
        pos += size;
    }
    return out;
}

// What the host wrote, one entry per write call.
inline std::vector<std::vector<std::uint8_t>> SimWrites() {
    std::vector<std::vector<std::uint8_t>> out;
    std::vector<std::uint8_t> line;
    for (const auto& r : SimLog()) {
        if (r.record.kind != GOVSIM_LOG_TX) continue;
        out.push_back(r.data);
        line.insert(line.end(), r.data.begin(), r.data.end());
    }
    return SimLineIsSerial() ? SplitIntoWrites(line) : out;
}

// D2XX calls in order, as "FT_Name detail".
inline std::vector<std::string> SimCalls() {
    std::vector<std::string> out;
    for (const auto& r : SimLog()) {
        if (r.record.kind == GOVSIM_LOG_CALL) out.push_back(r.name() + " " + r.detail());
    }
    return out;
}

inline bool SimCalled(const std::string& name) {
    for (const auto& r : SimLog()) {
        if (r.record.kind == GOVSIM_LOG_CALL && r.name() == name) return true;
    }
    return false;
}

// One write call of the host, told apart by its shape.
struct LineFrame {
    enum Kind { Command, Sbus, Other } kind;
    int flags;     // a command frame's flags, unmirrored
    int channel3;  // an S.BUS frame's third channel
};

inline std::vector<LineFrame> SimFrames() {
    std::vector<LineFrame> out;
    for (const auto& w : SimWrites()) {
        if (w.size() == 17 && w[0] == 0x9F) {
            unsigned flags = 0;
            for (int i = 0; i < 8; ++i) flags |= ((w[15] >> i) & 1u) << (7 - i);
            out.push_back({LineFrame::Command, static_cast<int>(flags), -1});
        } else if (w.size() == 25 && w[0] == 0x0F) {
            int value = 0;
            for (int k = 0; k < 11; ++k) {
                const int n = 22 + k;
                value |= ((w[1 + n / 8] >> (n % 8)) & 1) << k;
            }
            out.push_back({LineFrame::Sbus, -1, value});
        } else {
            out.push_back({LineFrame::Other, -1, -1});
        }
    }
    return out;
}

inline std::size_t SimSbusFrameCount() {
    std::size_t n = 0;
    for (const auto& f : SimFrames()) n += f.kind == LineFrame::Sbus ? 1 : 0;
    return n;
}

inline std::array<std::uint8_t, GOVSIM_IMAGE_SIZE> SimMemory() {
    std::array<std::uint8_t, GOVSIM_IMAGE_SIZE> m{};
    govsim_get_memory(m.data());
    return m;
}

// How long a test waits at most for what it expects: long enough for a machine
// whose cores are busy with other builds; reached only when the test fails.
inline constexpr std::chrono::seconds kPatience{60};

// Over the simulator's pseudo-terminal: returns once what the host wrote so
// far has reached the governor and its answers are in the terminal, however
// long a busy machine takes for it. At once over the D2XX library, whose
// calls reach the simulator directly.
inline void SettleTerminal() {
#if !defined(_WIN32)
    static_cast<void>(
        govsim_pty_settle(static_cast<int>(std::chrono::milliseconds(kPatience).count())));
#endif
}

// Records every wait instead of spending it; restores the real one on scope
// exit. Over a real terminal (settle()), a wait lasts until the line has
// settled, so that what is on its way through the terminal has arrived when
// the program goes on, as it has after the full wait on a real line.
class RecordedSleeps {
public:
    RecordedSleeps() {
        waits().clear();
        previous_ = platform::SetSleepFunction([](unsigned long ms) {
            waits().push_back(ms);
            if (settle())
                SettleTerminal();
        });
    }
    ~RecordedSleeps() { platform::SetSleepFunction(previous_); }
    RecordedSleeps(const RecordedSleeps&) = delete;
    RecordedSleeps& operator=(const RecordedSleeps&) = delete;

    static std::vector<unsigned long>& waits() {
        static std::vector<unsigned long> w;
        return w;
    }
    static bool& settle() {
        static bool s = false;
        return s;
    }

private:
    platform::SleepFunction previous_;
};
