#pragma once

// Reading the simulated governor's log from tests.

#include <array>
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

// What the host wrote, one entry per write call.
inline std::vector<std::vector<std::uint8_t>> SimWrites() {
    std::vector<std::vector<std::uint8_t>> out;
    for (const auto& r : SimLog()) {
        if (r.record.kind == GOVSIM_LOG_TX) out.push_back(r.data);
    }
    return out;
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

// Records every wait instead of spending it; restores the real one on scope exit.
class RecordedSleeps {
public:
    RecordedSleeps() {
        waits().clear();
        previous_ = platform::SetSleepFunction([](unsigned long ms) { waits().push_back(ms); });
    }
    ~RecordedSleeps() { platform::SetSleepFunction(previous_); }
    RecordedSleeps(const RecordedSleeps&) = delete;
    RecordedSleeps& operator=(const RecordedSleeps&) = delete;

    static std::vector<unsigned long>& waits() {
        static std::vector<unsigned long> w;
        return w;
    }

private:
    platform::SleepFunction previous_;
};
