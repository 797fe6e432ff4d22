#pragma once

#include <cstdint>
#include <optional>
#include <utility>

// The limit capture's decisions: which point the Set button takes, whether
// the points are usable, what the document gets and which status follows.
// The window sends the frames, moves the slider and runs the timer.
namespace ops {

// Where the two points stand when the capture starts.
constexpr std::uint16_t kLimitEntryPoint1 = 6208;
constexpr std::uint16_t kLimitEntryPoint2 = 3520;

// The raw value the governor stores for a servo slider position.
constexpr std::uint16_t LimitRawOf(int sliderPosition) {
    return static_cast<std::uint16_t>(sliderPosition * 2 + 2816);
}

struct LimitSetDecision {
    enum class Kind {
        NextPoint,  // the first point is taken; the second is set next
        Refused,    // the capture ends with `message`
        Taken,      // both points go into the document
    };
    Kind kind = Kind::Refused;
    int message = 0;  // the refusal's message
    int status = 0;   // the status text that follows when not refused
    std::optional<std::pair<std::uint16_t, std::uint16_t>> store;  // for SetLimitPoints
};

// The Set button pressed at `step` (0: the first point) with both points as
// they stand: each must lie outside the neutral band, and the second on the
// other side of it from the first.
LimitSetDecision DecideLimitSet(int step, std::uint16_t point1, std::uint16_t point2);

}  // namespace ops
