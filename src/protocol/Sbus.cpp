/*
 * Sends the 16 channel values as S.BUS frames from a periodic timer's thread. The window's thread
 * stores values with SetSbusChannel; each tick of SbusTimerProc packs the current values into
 * g_sbusFrame and writes it to the link. When a write throws, the callback records the cause, then
 * raises g_sbusWriteFailed, then calls the installed handler, in that order. While the flag is up,
 * later ticks return at once, so the recorded cause stays unchanged until the flag is cleared.
 */
#include "protocol/Sbus.h"

#include <exception>
#include <mutex>

#include "link/CTX8.h"
#include "link/Link.h"

std::array<std::atomic<std::uint16_t>, kSbusChannelCount> g_sbusChannels{};
// Zeroed at the start; PackSbusFrame relies on this for the bits it does not write itself.
SbusFrame g_sbusFrame{};
std::atomic<bool> g_sbusWriteFailed{false};

namespace {

// The handler and its context change together: a tick never sees one
// without the other. The lock is held only to swap or copy them.
struct FailureHandler {
    SbusFailureHandler handler = nullptr;
    void* context = nullptr;
};
std::mutex g_failureLock;
FailureHandler g_failure;
// Written by the timer's thread before it sets g_sbusWriteFailed (release),
// read by the window's after it saw it set (acquire).
LinkCause g_failureCause;

// Returns a copy, so the lock is already released when the handler runs and the handler may itself
// call SetSbusFailureHandler without deadlocking. The price is that a handler copied just before a
// swap can still be called just after it, so its context must outlive that call.
FailureHandler CurrentFailureHandler() {
    const std::lock_guard lock(g_failureLock);
    return g_failure;
}

}  // namespace

void SetSbusFailureHandler(SbusFailureHandler handler, void* context) {
    const std::lock_guard lock(g_failureLock);
    g_failure = {handler, context};
}

// Hands out the shared object itself, not a snapshot: once the flag is cleared, a new failure on
// the timer's thread may overwrite it while a caller still holds the reference.
const LinkCause& SbusFailureCause() { return g_failureCause; }

void SetSbusChannel(int index, int value) {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (index >= 0 && index < static_cast<int>(kSbusChannelCount)) {
        // The value is not clamped: it is cut to 16 bits here and to 11 when packed, so 2047 is
        // the largest that goes out unchanged and 2048 goes out as 0. Relaxed order is enough
        // because no channel's value depends on another's.
        g_sbusChannels[static_cast<std::size_t>(index)].store(static_cast<std::uint16_t>(value),
                                                              std::memory_order_relaxed);
    }
}

void PackSbusFrame(const std::array<std::atomic<std::uint16_t>, kSbusChannelCount>& channels,
                   SbusFrame& frame) {
    frame[0] = kSbusStartByte;
    for (std::size_t c = 0; c < kSbusChannelCount; ++c) {
        // Loaded once per channel, so all 11 bits come from the same value even if the window
        // stores a new one during packing.
        const unsigned value = channels[c].load(std::memory_order_relaxed);
        for (unsigned k = 0; k < 11; ++k) {
            // n is the bit's position in the channel data, which starts at frame byte 1. Bit 0 of
            // channel 1 gives n = 11, that is byte 2, bit 3; bit 10 of channel 15 gives n = 175,
            // that is byte 22, bit 7. The channels therefore fill bytes 1 to 22 exactly.
            const std::size_t n = 11 * c + k;
            const auto mask = static_cast<std::uint8_t>(1u << (n % 8));
            std::uint8_t& byte = frame[1 + n / 8];
            // Zero bits are cleared explicitly because the buffer is reused from tick to tick;
            // only setting bits would leave those of earlier values behind.
            byte = static_cast<std::uint8_t>(((value >> k) & 1u) != 0 ? (byte | mask)
                                                                      : (byte & ~mask));
        }
    }
    // Byte 23 holds the flags; its two low bits are the protocol's two on/off channels, kept off
    // here. The other flag bits and the end byte 24 are left as the caller's buffer has them,
    // which for g_sbusFrame is zero.
    frame[23] = static_cast<std::uint8_t>(frame[23] & ~0x03u);
}

void TAVRIN_TIMER_CALLBACK SbusTimerProc(unsigned int, unsigned int, std::uintptr_t,
                                         std::uintptr_t, std::uintptr_t) {
    // Leaves before touching the link or g_failureCause, so the window can read the cause while
    // the timer is still running.
    if (g_sbusWriteFailed.load(std::memory_order_acquire)) return;
    PackSbusFrame(g_sbusChannels, g_sbusFrame);
    try {
        TheLink().Write(g_sbusFrame.data(), g_sbusFrame.size());
    } catch (const std::exception& e) {
        // Only a ConnectionError carries a cause. For another exception the cast gives null and a
        // default LinkCause is stored, which also wipes out the cause of an earlier failure.
        const auto* link = dynamic_cast<const CTX8::ConnectionError*>(&e);
        g_failureCause = link != nullptr ? link->cause() : LinkCause{};
        // Must come after the cause is stored: the release makes that write visible to a thread
        // that sees the flag set with acquire. Raising the flag first would let the window read a
        // half-written cause.
        g_sbusWriteFailed.store(true, std::memory_order_release);
        // Called last, so whatever the handler wakes up already finds both the flag and the cause
        // in place.
        if (const FailureHandler told = CurrentFailureHandler(); told.handler != nullptr) told.handler(told.context);
    }
}
