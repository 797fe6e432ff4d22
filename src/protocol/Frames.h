#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The 17-byte command frame. Bytes 1 to 16 sum to 0 modulo 256 before they
// are mirrored onto the line; byte 0 is never mirrored nor summed.
struct CommandFrame {
    static constexpr std::size_t kSize = 17;
    static constexpr std::size_t kHeader = 0;
    static constexpr std::size_t kSpare0 = 1;
    static constexpr std::size_t kModelCode = 2;
    static constexpr std::size_t kDeviceId = 3;  // two bytes, in the image's order
    static constexpr std::size_t kPage = 5;
    static constexpr std::size_t kPayload = 6;   // nine bytes
    static constexpr std::size_t kPayloadSize = 9;
    static constexpr std::size_t kFlags = 15;
    static constexpr std::size_t kCheckByte = 16;
    static constexpr std::uint8_t kHeaderValue = 0x9F;

    // Bits of the flags byte.
    static constexpr int kRequest = 0;
    static constexpr int kUseId = 1;
    static constexpr int kReadOut = 2;
    static constexpr int kWritePage = 3;
    static constexpr int kLimitMode = 4;

    std::array<std::uint8_t, kSize> bytes{kHeaderValue};

    // (0 - sum of bytes 1..15) mod 256.
    std::uint8_t ComputeCheckByte() const;
    bool SumHolds() const;
};

// The governor's answer to a read-out, taken as it arrives (not mirrored).
struct ReadoutAnswer {
    static constexpr std::size_t kSize = 101;
    static constexpr std::size_t kMarker = 17;
    static constexpr std::size_t kModelCode = 18;
    static constexpr std::size_t kDeviceId = 19;  // two bytes
    static constexpr std::size_t kBlock = 21;     // checksum and data: image bytes 4..83
    static constexpr std::uint8_t kMarkerValue = 0xA1;

    std::array<std::uint8_t, kSize> bytes{};

    bool MarkerOk() const { return bytes[kMarker] == kMarkerValue; }
    // The 40 high-byte-first words at bytes 21..100 sum to 0 modulo 65536.
    bool CheckRuleHolds() const;
};

// Bit i becomes bit 7 - i.
constexpr std::uint8_t ReverseBits(std::uint8_t b) {
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i) {
        r = static_cast<std::uint8_t>((r << 1) | ((b >> i) & 1));
    }
    return r;
}
