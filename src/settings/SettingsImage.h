#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// Model code of the TMV-35; the only one the program accepts.
inline constexpr std::uint8_t kModelCode = 0x8D;

// Factory defaults of image bytes 4 to 83 (the Initialize command).
inline constexpr std::array<std::uint8_t, 80> kFactoryDefaults = {
    0x00, 0x00, 0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,
    0x0E, 0x0F, 0x10, 0x11, 0x1E, 0x00, 0xC0, 0x0D, 0x40, 0x18, 0x00, 0x00, 0xD0, 0x07, 0xDC, 0x05,
    0xE8, 0x03, 0x40, 0x18, 0x00, 0x13, 0xC0, 0x0D, 0x00, 0x13, 0x20, 0x03, 0x26, 0x02, 0x02, 0x00,
    0xF0, 0x00, 0x1E, 0x0A, 0x02, 0x32, 0x5A, 0x0A, 0x28, 0x1E, 0x00, 0x18, 0x04, 0x0A, 0x32, 0x64,
    0x01, 0x3C, 0x00, 0x0A, 0x3C, 0x08, 0x0A, 0x8E, 0x05, 0x00, 0x00, 0x68, 0xB1, 0x14, 0x1E, 0x00,
};

// Sum modulo 65536 of `words` 16-bit words read high byte first.
std::uint16_t BigEndianWordSum(const std::uint8_t* bytes, std::size_t words);

// The governor's 85-byte parameter memory, byte for byte as the governor holds
// it and as a settings file stores it. Bytes no field names are carried as they came.
class SettingsImage {
public:
    static constexpr std::size_t kSize = 85;
    static constexpr std::size_t kBlockFirst = 4;    // first byte of the replaceable block
    static constexpr std::size_t kBlockSize = 80;    // bytes 4..83
    static constexpr std::size_t kSettingsFirst = 6; // first byte compared
    static constexpr std::size_t kSettingsLast = 83; // last byte compared

    // All zero but the model code.
    SettingsImage() { m_bytes[1] = kModelCode; }

    std::uint8_t& operator[](std::size_t index) { return m_bytes[index]; }
    std::uint8_t operator[](std::size_t index) const { return m_bytes[index]; }
    std::uint8_t* data() { return m_bytes.data(); }
    const std::uint8_t* data() const { return m_bytes.data(); }
    const std::array<std::uint8_t, kSize>& bytes() const { return m_bytes; }
    bool operator==(const SettingsImage&) const = default;

    // Equal settings: bytes 6..83 equal; head, checksum and byte 84 do not count.
    bool SameSettings(const SettingsImage& other) const;
    // Replace bytes 4..83 from an 80-byte block (the factory defaults).
    void ReplaceBlock(std::span<const std::uint8_t, kBlockSize> block);
    // Replace bytes 4..83 from the same bytes of an 85-byte buffer (a settings file).
    void ReplaceBlockFrom(std::span<const std::uint8_t, kSize> image);
    // The checksum rule: the 40 big-endian words at bytes 4..82 sum to 0.
    bool ChecksumHolds() const;
    // The checksum word that makes the rule hold for the current bytes 6..83.
    std::uint16_t ExpectedChecksum() const;

    // Head.
    std::uint8_t spare0() const { return m_bytes[0]; }
    void SetSpare0(std::uint8_t v) { m_bytes[0] = v; }
    std::uint8_t modelCode() const { return m_bytes[1]; }
    void SetModelCode(std::uint8_t v) { m_bytes[1] = v; }
    std::uint16_t deviceId() const { return GetU16BE(2); }
    void SetDeviceId(std::uint16_t v) { SetU16BE(2, v); }
    std::uint16_t checksum() const { return GetU16BE(4); }
    void SetChecksum(std::uint16_t v) { SetU16BE(4, v); }

    // Channel assignments: index 0..17 (channels 1..16, DG1, DG2).
    std::uint8_t sv1Channel() const { return m_bytes[6]; }
    void SetSv1Channel(std::uint8_t v) { m_bytes[6] = v; }
    std::uint8_t sv2Channel() const { return m_bytes[7]; }
    void SetSv2Channel(std::uint8_t v) { m_bytes[7] = v; }
    std::uint8_t sv3Channel() const { return m_bytes[8]; }
    void SetSv3Channel(std::uint8_t v) { m_bytes[8] = v; }
    std::uint8_t sv4Channel() const { return m_bytes[9]; }
    void SetSv4Channel(std::uint8_t v) { m_bytes[9] = v; }
    std::uint8_t killSwitchChannel() const { return m_bytes[10]; }
    void SetKillSwitchChannel(std::uint8_t v) { m_bytes[10] = v; }
    std::uint8_t governorRpmChannel() const { return m_bytes[11]; }
    void SetGovernorRpmChannel(std::uint8_t v) { m_bytes[11] = v; }
    std::uint8_t governorOnOffChannel() const { return m_bytes[12]; }
    void SetGovernorOnOffChannel(std::uint8_t v) { m_bytes[12] = v; }

    // Throttle-servo limit points in raw servo units. The setters clamp a
    // signed value to 0..65535.
    std::uint16_t servoLimitLow() const { return GetU16LE(26); }
    void SetServoLimitLow(std::int32_t v) { SetU16LE(26, Clamp16(v)); }
    std::uint16_t servoLimitHigh() const { return GetU16LE(28); }
    void SetServoLimitHigh(std::int32_t v) { SetU16LE(28, Clamp16(v)); }

    std::uint16_t rpm1() const { return GetU16LE(32); }
    void SetRpm1(std::uint16_t v) { SetU16LE(32, v); }
    std::uint16_t rpm2() const { return GetU16LE(34); }
    void SetRpm2(std::uint16_t v) { SetU16LE(34, v); }
    std::uint16_t rpm3() const { return GetU16LE(36); }
    void SetRpm3(std::uint16_t v) { SetU16LE(36, v); }
    // Hundredths: 800 is a gear ratio of 8.00.
    std::uint16_t gearRatio() const { return GetU16LE(46); }
    void SetGearRatio(std::uint16_t v) { SetU16LE(46, v); }

    std::uint8_t sbus2RpmSlot() const { return m_bytes[49]; }
    void SetSbus2RpmSlot(std::uint8_t v) { m_bytes[49] = v; }
    std::uint8_t poleNumber() const { return m_bytes[50]; }
    void SetPoleNumber(std::uint8_t v) { m_bytes[50] = v; }
    std::uint8_t feedForwardCyclic() const { return m_bytes[51]; }
    void SetFeedForwardCyclic(std::uint8_t v) { m_bytes[51] = v; }
    std::uint8_t governorGain() const { return m_bytes[60]; }
    void SetGovernorGain(std::uint8_t v) { m_bytes[60] = v; }
    std::uint8_t governorOnRpm() const { return m_bytes[69]; }
    void SetGovernorOnRpm(std::uint8_t v) { m_bytes[69] = v; }
    std::uint8_t lowLimitIdleUp() const { return m_bytes[71]; }
    void SetLowLimitIdleUp(std::uint8_t v) { m_bytes[71] = v; }
    std::uint8_t rpmUpDelay() const { return m_bytes[73]; }
    void SetRpmUpDelay(std::uint8_t v) { m_bytes[73] = v; }
    std::uint8_t rpmDownDelay() const { return m_bytes[74]; }
    void SetRpmDownDelay(std::uint8_t v) { m_bytes[74] = v; }
    std::uint8_t startDelay() const { return m_bytes[76]; }
    void SetStartDelay(std::uint8_t v) { m_bytes[76] = v; }
    std::uint8_t lowLimitHover() const { return m_bytes[77]; }
    void SetLowLimitHover(std::uint8_t v) { m_bytes[77] = v; }
    std::uint8_t governorFlags() const { return m_bytes[78]; }
    void SetGovernorFlags(std::uint8_t v) { m_bytes[78] = v; }
    std::uint8_t throttleFlags() const { return m_bytes[79]; }
    void SetThrottleFlags(std::uint8_t v) { m_bytes[79] = v; }
    std::uint8_t controlFlags() const { return m_bytes[80]; }
    void SetControlFlags(std::uint8_t v) { m_bytes[80] = v; }
    std::uint8_t stickSwitch() const { return m_bytes[82]; }
    void SetStickSwitch(std::uint8_t v) { m_bytes[82] = v; }
    std::uint8_t spare84() const { return m_bytes[84]; }
    void SetSpare84(std::uint8_t v) { m_bytes[84] = v; }

    // Flag bits of governorFlags (byte 78); the other bits are carried.
    bool governorEnabled() const { return Bit(78, 7); }
    void SetGovernorEnabled(bool on) { SetBit(78, 7, on); }
    bool revLimitMode() const { return Bit(78, 6); }
    void SetRevLimitMode(bool on) { SetBit(78, 6, on); }
    bool onOffSwitchDisabled() const { return Bit(78, 3); }
    void SetOnOffSwitchDisabled(bool on) { SetBit(78, 3, on); }
    bool rpmDisplayRotor() const { return Bit(78, 0); }
    void SetRpmDisplayRotor(bool on) { SetBit(78, 0, on); }

    // throttleFlags (byte 79): data mode in bits 7-6 (0 Optimize, 1 Fixed, 2 Tx.Curve).
    std::uint8_t throttleDataMode() const { return static_cast<std::uint8_t>(m_bytes[79] >> 6); }
    void SetThrottleDataMode(std::uint8_t mode) {
        m_bytes[79] = static_cast<std::uint8_t>((m_bytes[79] & 0x3F) | ((mode & 0x03) << 6));
    }
    bool digitalServo() const { return Bit(79, 0); }
    void SetDigitalServo(bool on) { SetBit(79, 0, on); }

    // controlFlags (byte 80): response in bits 1-0 (0 Moderate, 1 Middle, 2 Quick, 3 Silent).
    bool sbus2RpmOutActive() const { return Bit(80, 5); }
    void SetSbus2RpmOutActive(bool on) { SetBit(80, 5, on); }
    std::uint8_t controlResponse() const { return static_cast<std::uint8_t>(m_bytes[80] & 0x03); }
    void SetControlResponse(std::uint8_t response) {
        m_bytes[80] = static_cast<std::uint8_t>((m_bytes[80] & 0xFC) | (response & 0x03));
    }

private:
    std::uint16_t GetU16LE(std::size_t i) const {
        return static_cast<std::uint16_t>(m_bytes[i] | (m_bytes[i + 1] << 8));
    }
    void SetU16LE(std::size_t i, std::uint16_t v) {
        m_bytes[i] = static_cast<std::uint8_t>(v & 0xFF);
        m_bytes[i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    std::uint16_t GetU16BE(std::size_t i) const {
        return static_cast<std::uint16_t>((m_bytes[i] << 8) | m_bytes[i + 1]);
    }
    void SetU16BE(std::size_t i, std::uint16_t v) {
        m_bytes[i] = static_cast<std::uint8_t>(v >> 8);
        m_bytes[i + 1] = static_cast<std::uint8_t>(v & 0xFF);
    }
    bool Bit(std::size_t i, int bit) const { return ((m_bytes[i] >> bit) & 1) != 0; }
    void SetBit(std::size_t i, int bit, bool on) {
        const auto mask = static_cast<std::uint8_t>(1u << bit);
        m_bytes[i] = static_cast<std::uint8_t>(on ? (m_bytes[i] | mask) : (m_bytes[i] & ~mask));
    }
    static std::uint16_t Clamp16(std::int32_t v) {
        return static_cast<std::uint16_t>(v < 0 ? 0 : (v > 0xFFFF ? 0xFFFF : v));
    }

    std::array<std::uint8_t, kSize> m_bytes{};
};
