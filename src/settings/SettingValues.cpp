/*
 * Converts settings between the byte image and the numbers the window's controls hold. Three
 * tables pair members with image positions, and ImageToValues and ValuesToImage both loop over
 * them, so one entry serves both directions. Fields that need a scale, a shifted base or part of a
 * shared byte go through the accessors of SettingsImage instead. ValuesToImage changes the image
 * in place and does not update its checksum word.
 */
#include "settings/SettingValues.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Byte fields: member <-> one image byte, clamped to 0..255 on the way in.
struct ByteField {
    int SettingValues::*member;
    std::size_t offset;
};

// An offset belongs in one table only: the loops in ValuesToImage run one after another, so a
// later entry for the same byte would overwrite the earlier one.
const ByteField kByteFields[] = {
    {&SettingValues::m_sv1Channel, 6},         {&SettingValues::m_sv2Channel, 7},
    {&SettingValues::m_sv3Channel, 8},         {&SettingValues::m_sv4Channel, 9},
    {&SettingValues::m_killSwitchChannel, 10}, {&SettingValues::m_governorRpmChannel, 11},
    {&SettingValues::m_governorOnOffChannel, 12},
    {&SettingValues::m_passByte13, 13},        {&SettingValues::m_passByte14, 14},
    {&SettingValues::m_passByte15, 15},        {&SettingValues::m_passByte16, 16},
    {&SettingValues::m_poleNumber, 50},        {&SettingValues::m_feedForwardCyclic, 51},
    {&SettingValues::m_governorOnRpm, 69},     {&SettingValues::m_lowLimitIdleUp, 71},
    {&SettingValues::m_rpmUpDelay, 73},        {&SettingValues::m_rpmDownDelay, 74},
    {&SettingValues::m_startDelay, 76},        {&SettingValues::m_lowLimitHover, 77},
    {&SettingValues::m_stickSwitch, 82},
};

// Little-endian words, clamped to 0..65535.
const ByteField kWordFields[] = {
    {&SettingValues::m_rpm1, 32},
    {&SettingValues::m_rpm2, 34},
    {&SettingValues::m_rpm3, 36},
};

// Two-way choices kept as the inverse of their radio index: bit = 1 when the member is 0.
struct InvertedBit {
    int SettingValues::*member;
    std::size_t offset;
    int bit;
};

const InvertedBit kInvertedBits[] = {
    {&SettingValues::m_governorOperation, 78, 7}, {&SettingValues::m_onOffSwitch, 78, 3},
    {&SettingValues::m_servoType, 79, 0},         {&SettingValues::m_workingMode, 78, 6},
    {&SettingValues::m_rpmDisplayMode, 78, 0},    {&SettingValues::m_sbus2RpmOut, 80, 5},
    {&SettingValues::m_hiddenFlag3, 80, 3},       {&SettingValues::m_hiddenFlag4, 80, 4},
};

// Saturates instead of wrapping: 300 for a byte field becomes 255, where a bare cast would store
// 44. Negative values become 0.
int Clamp(long long value, int maximum) {
    return static_cast<int>(std::clamp<long long>(value, 0, maximum));
}

}  // namespace

// Rounds before converting, so a product that lands just below 813 still gives 813, where a plain
// cast would give 812. Ratios above 655.35 saturate at 65535.
int GearHundredths(double ratio) { return static_cast<int>(std::clamp(std::lround(ratio * 100.0), 0L, 65535L)); }

void ImageToValues(const SettingsImage& image, SettingValues& values) {
    values.m_deviceId = image.deviceId();
    for (const ByteField& f : kByteFields) values.*f.member = image[f.offset];
    // The offset names the low byte: 0x08 followed by 0x07 reads as 0x0708, 1800.
    for (const ByteField& f : kWordFields) values.*f.member = image[f.offset] | (image[f.offset + 1] << 8);
    for (const InvertedBit& b : kInvertedBits) values.*b.member = 1 - ((image[b.offset] >> b.bit) & 1);
    // The image counts slots from 1, the member from 0: a stored 3 becomes 2.
    values.m_sbus2RpmSlot = image.sbus2RpmSlot() - 1;
    values.m_gearRatio = image.gearRatio() / 100.0;
    values.m_throttleDataMode = image.throttleDataMode();
    values.m_controlResponse = image.controlResponse();
    values.m_governorGain = image.governorGain();
    values.m_limitHighDisplay = ServoRawToDisplay(image.servoLimitHigh());
    values.m_limitLowDisplay = ServoRawToDisplay(image.servoLimitLow());
    values.m_throttleChannel = 2;
}

void ValuesToImage(const SettingValues& values, SettingsImage& image) {
    image.SetDeviceId(static_cast<std::uint16_t>(std::min(values.m_deviceId, 65535u)));
    for (const ByteField& f : kByteFields) image[f.offset] = static_cast<std::uint8_t>(Clamp(values.*f.member, 255));
    for (const ByteField& f : kWordFields) {
        const int value = Clamp(values.*f.member, 65535);
        image[f.offset] = static_cast<std::uint8_t>(value & 0xFF);
        image[f.offset + 1] = static_cast<std::uint8_t>(value >> 8);
    }
    for (const InvertedBit& b : kInvertedBits) {
        // A member of 0 sets the bit and any other value clears it. The mask keeps the rest of the
        // byte, since bytes 78 to 80 hold several settings each.
        const auto mask = static_cast<std::uint8_t>(1u << b.bit);
        image[b.offset] = static_cast<std::uint8_t>(values.*b.member == 0 ? (image[b.offset] | mask)
                                                                         : (image[b.offset] & ~mask));
    }
    image.SetSbus2RpmSlot(static_cast<std::uint8_t>(Clamp(values.m_sbus2RpmSlot, 255) + 1));
    image.SetGearRatio(static_cast<std::uint16_t>(GearHundredths(values.m_gearRatio)));
    // Masked, not clamped: 5 would become 1.
    image.SetThrottleDataMode(static_cast<std::uint8_t>(values.m_throttleDataMode & 0x03));
}

int ServoRawToDisplay(int raw) {
    constexpr int kRawMin = 2848, kRawMax = 6880, kPercentMin = -150, kPercentMax = 150;
    // The extra factor of 10 gives tenths of a percent, so that adding 5 rounds to the nearest
    // percent. Raw 6208 gives 2500 tenths, then 250, less 150 is 100; raw 3520 gives -100 and so
    // also shows 100.
    const int a = (raw - kRawMin) * (kPercentMax - kPercentMin) * 10;
    const int b = a / (kRawMax - kRawMin);
    const int c = (b + 5) / 10;
    return std::abs(c + kPercentMin);
}
