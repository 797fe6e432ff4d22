#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "link/ComDevice.h"
#include "platform/PeriodicTimer.h"

// The 25-byte S.BUS frame: start byte, 16 channels of 11 bits packed least
// significant bit first, flags, end byte.
using SbusFrame = std::array<std::uint8_t, 25>;

inline constexpr std::size_t kSbusChannelCount = 16;
inline constexpr std::uint8_t kSbusStartByte = 0x0F;

// Written by the window's thread, read by the timer's: each entry is atomic
// (relaxed), so a frame carries a value from just before or just after a tick.
// Only the low 11 bits of an entry are sent.
extern std::array<std::atomic<std::uint16_t>, kSbusChannelCount> g_sbusChannels;
// The frame buffer; only the timer callback touches it.
extern SbusFrame g_sbusFrame;

// Stores one channel value for the next frames; an index outside 0..15 is ignored.
void SetSbusChannel(int index, int value);

// Rebuilds the whole frame from the channel values.
void PackSbusFrame(const std::array<std::atomic<std::uint16_t>, kSbusChannelCount>& channels,
                   SbusFrame& frame);

// Set when a frame could not be written (for example the adapter was pulled
// out); from then on the callback sends nothing until the window, which picks
// the flag up and ends limit input, clears it for the next start.
extern std::atomic<bool> g_sbusWriteFailed;
struct LinkCause;
// Why that frame could not be written; read only once g_sbusWriteFailed was
// seen set, and before it is cleared.
const LinkCause& SbusFailureCause();

// Told once, on the timer's thread, when a frame could not be written, so that
// the window need not look for it: `handler(context)`. Set before the timer
// starts; null for none.
using SbusFailureHandler = void (*)(void* context);
void SetSbusFailureHandler(SbusFailureHandler handler, void* context);

// The periodic timer's callback, every 50 ms while limit points are captured:
// packs g_sbusFrame and writes it on TheLink(). Uses none of its arguments and
// never lets an exception out of the timer's thread.
void TAVRIN_TIMER_CALLBACK SbusTimerProc(unsigned int timerId, unsigned int message,
                                         std::uintptr_t user, std::uintptr_t reserved1,
                                         std::uintptr_t reserved2);
