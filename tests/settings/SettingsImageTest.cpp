/*
 * Pins down the byte layout of SettingsImage: where each field lies, its byte order, which bits a
 * flag setter may touch, and which ranges the block copy, the comparison and the checksum cover.
 * Tests write through setters and read raw bytes, or the other way round, so that a setter and
 * getter sharing the same mistake would still be caught. Each test builds its own images;
 * kFactoryDefaults is the one thing they share, and its index 0 is byte 4 of the image.
 */
#include "settings/SettingsImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

// The block fills bytes 4 to 83 only, so the device ID stays 0 and the model code keeps the value
// the constructor gave it.
SettingsImage Defaults() {
    SettingsImage image;
    image.ReplaceBlock(kFactoryDefaults);
    return image;
}

TEST(SettingsImage, ConstructedIsZeroButModelCode) {
    const SettingsImage image;
    for (std::size_t i = 0; i < SettingsImage::kSize; ++i) {
        EXPECT_EQ(image[i], i == 1 ? 0x8D : 0) << "byte " << i;
    }
}

// Two byte orders live side by side: the device ID and checksum are stored high byte first, the
// RPM, gear ratio and servo limit low byte first. For example 2000 = 0x07D0 puts 0xD0 in byte 32
// and 0x07 in byte 33.
TEST(SettingsImage, ByteOrderOfSixteenBitFields) {
    SettingsImage image;
    image.SetDeviceId(0x1234);
    image.SetChecksum(0xABCD);
    image.SetRpm1(2000);
    image.SetGearRatio(0x0102);
    image.SetServoLimitHigh(6208);
    EXPECT_EQ(image[2], 0x12);
    EXPECT_EQ(image[3], 0x34);
    EXPECT_EQ(image[4], 0xAB);
    EXPECT_EQ(image[5], 0xCD);
    EXPECT_EQ(image[32], 0xD0);
    EXPECT_EQ(image[33], 0x07);
    EXPECT_EQ(image[46], 0x02);
    EXPECT_EQ(image[47], 0x01);
    EXPECT_EQ(image[28], 0x40);
    EXPECT_EQ(image[29], 0x18);
    EXPECT_EQ(image.deviceId(), 0x1234);
    EXPECT_EQ(image.checksum(), 0xABCD);
    EXPECT_EQ(image.rpm1(), 2000);
    EXPECT_EQ(image.gearRatio(), 0x0102);
}

TEST(SettingsImage, FactoryDefaultsGiveTheDocumentedFields) {
    const SettingsImage image = Defaults();
    EXPECT_EQ(image.checksum(), 0x0000);
    // The defaults carry a stored checksum of 0 that does not match their contents, so an image
    // made from them needs its checksum set before ChecksumHolds is true.
    EXPECT_FALSE(image.ChecksumHolds());
    EXPECT_EQ(image.sv1Channel(), 0);
    EXPECT_EQ(image.sv4Channel(), 3);
    EXPECT_EQ(image.killSwitchChannel(), 4);
    EXPECT_EQ(image.governorRpmChannel(), 5);
    EXPECT_EQ(image.governorOnOffChannel(), 6);
    EXPECT_EQ(image.servoLimitLow(), 3520);
    EXPECT_EQ(image.servoLimitHigh(), 6208);
    EXPECT_EQ(image.rpm1(), 2000);
    EXPECT_EQ(image.rpm2(), 1500);
    EXPECT_EQ(image.rpm3(), 1000);
    EXPECT_EQ(image.gearRatio(), 800);
    EXPECT_EQ(image.sbus2RpmSlot(), 2);
    EXPECT_EQ(image.poleNumber(), 2);
    EXPECT_EQ(image.feedForwardCyclic(), 0);
    EXPECT_EQ(image.governorGain(), 40);
    EXPECT_EQ(image.governorOnRpm(), 60);
    EXPECT_EQ(image.lowLimitIdleUp(), 10);
    EXPECT_EQ(image.rpmUpDelay(), 8);
    EXPECT_EQ(image.rpmDownDelay(), 10);
    EXPECT_EQ(image.startDelay(), 5);
    EXPECT_EQ(image.lowLimitHover(), 0);
    EXPECT_EQ(image.stickSwitch(), 30);
    EXPECT_EQ(image.governorFlags(), 0x00);
    EXPECT_FALSE(image.governorEnabled());
    EXPECT_FALSE(image.revLimitMode());
    EXPECT_FALSE(image.onOffSwitchDisabled());
    EXPECT_FALSE(image.rpmDisplayRotor());
    // The mode is the top two bits of this byte: 0x68 is 0110 1000, giving 01 = 1, and the clear
    // lowest bit means no digital servo.
    EXPECT_EQ(image.throttleFlags(), 0x68);
    EXPECT_EQ(image.throttleDataMode(), 1);  // Fixed
    EXPECT_FALSE(image.digitalServo());
    // 0xB1 is 1011 0001: bit 0x20 is set, so the RPM output is active, and the low two bits give
    // response 1.
    EXPECT_EQ(image.controlFlags(), 0xB1);
    EXPECT_TRUE(image.sbus2RpmOutActive());
    EXPECT_EQ(image.controlResponse(), 1);  // Middle
}

TEST(SettingsImage, ReplacingTheBlockKeepsHeadAndLastByte) {
    SettingsImage image;
    image.SetSpare0(0x11);
    image.SetModelCode(0x22);
    image.SetDeviceId(0x3344);
    image.SetSpare84(0x55);

    SettingsImage fromDefaults = image;
    fromDefaults.ReplaceBlock(kFactoryDefaults);

    std::array<std::uint8_t, SettingsImage::kSize> file{};
    for (std::size_t i = 0; i < file.size(); ++i) {
        // The values run from 0xA0 to 0xF4 without wrapping, so each byte is different and a copy
        // shifted by even one place would show.
        file[i] = static_cast<std::uint8_t>(0xA0 + i);
    }
    SettingsImage fromFile = image;
    fromFile.ReplaceBlockFrom(file);

    for (const SettingsImage* replaced : {&fromDefaults, &fromFile}) {
        EXPECT_EQ((*replaced)[0], 0x11);
        EXPECT_EQ((*replaced)[1], 0x22);
        EXPECT_EQ((*replaced)[2], 0x33);
        EXPECT_EQ((*replaced)[3], 0x44);
        EXPECT_EQ((*replaced)[84], 0x55);
    }
    // The two sources are indexed differently: the defaults hold just the block, hence i - 4,
    // while the file array is a whole image and uses the same index.
    for (std::size_t i = 4; i <= 83; ++i) {
        EXPECT_EQ(fromDefaults[i], kFactoryDefaults[i - 4]) << "byte " << i;
        EXPECT_EQ(fromFile[i], file[i]) << "byte " << i;
    }
}

TEST(SettingsImage, SettingsComparisonCoversBytesSixTo83Only) {
    const SettingsImage base = Defaults();
    for (std::size_t i = 0; i < SettingsImage::kSize; ++i) {
        SettingsImage changed = base;
        changed[i] = static_cast<std::uint8_t>(changed[i] ^ 0x01);
        // The checksum in bytes 4 and 5 is left out along with the head and byte 84, so images
        // that differ only in ID or checksum count as the same settings.
        const bool inSettings = i >= 6 && i <= 83;
        EXPECT_EQ(base.SameSettings(changed), !inSettings) << "byte " << i;
    }
}

// Values outside the range stop at its ends instead of wrapping: 65536 is stored as 65535, where
// plain truncation would give 0.
TEST(SettingsImage, ServoLimitSettersClampToSixteenBits) {
    struct Case {
        std::int32_t value;
        std::uint16_t stored;
    };
    const Case cases[] = {
        {std::numeric_limits<std::int32_t>::min(), 0},
        {-1, 0},
        {0, 0},
        {4864, 4864},
        {65535, 65535},
        {65536, 65535},
        {std::numeric_limits<std::int32_t>::max(), 65535},
    };
    for (const Case& c : cases) {
        SettingsImage image = Defaults();
        image.SetServoLimitHigh(c.value);
        image.SetServoLimitLow(c.value);
        EXPECT_EQ(image.servoLimitHigh(), c.stored) << c.value;
        EXPECT_EQ(image.servoLimitLow(), c.stored) << c.value;
        // The two limits occupy bytes 26 to 29, so bytes 25 and 30 must still hold their defaults,
        // found at 21 and 26 in the block.
        EXPECT_EQ(image[25], kFactoryDefaults[21]) << "neighbour below untouched";
        EXPECT_EQ(image[30], kFactoryDefaults[26]) << "neighbour above untouched";
    }
}

// Each setter runs on a byte of all ones, which reveals bits cleared by mistake, and on a zero
// byte, which reveals bits set by mistake. Throttle mode 2 replaces the top two bits with 10, so
// 0xFF becomes 0xBF and 0x00 becomes 0x80.
TEST(SettingsImage, FlagSettersChangeOnlyTheirBits) {
    struct Case {
        const char* name;
        void (*apply)(SettingsImage&);
        std::size_t byte;
        std::uint8_t fromAllOnes;
        std::uint8_t fromAllZeros;
    };
    const Case cases[] = {
        {"governorEnabled off", [](SettingsImage& i) { i.SetGovernorEnabled(false); }, 78, 0x7F, 0x00},
        {"governorEnabled on", [](SettingsImage& i) { i.SetGovernorEnabled(true); }, 78, 0xFF, 0x80},
        {"revLimitMode on", [](SettingsImage& i) { i.SetRevLimitMode(true); }, 78, 0xFF, 0x40},
        {"onOffSwitchDisabled off", [](SettingsImage& i) { i.SetOnOffSwitchDisabled(false); }, 78, 0xF7, 0x00},
        {"rpmDisplayRotor on", [](SettingsImage& i) { i.SetRpmDisplayRotor(true); }, 78, 0xFF, 0x01},
        {"throttleDataMode 2", [](SettingsImage& i) { i.SetThrottleDataMode(2); }, 79, 0xBF, 0x80},
        {"throttleDataMode 0", [](SettingsImage& i) { i.SetThrottleDataMode(0); }, 79, 0x3F, 0x00},
        {"digitalServo off", [](SettingsImage& i) { i.SetDigitalServo(false); }, 79, 0xFE, 0x00},
        {"sbus2RpmOutActive off", [](SettingsImage& i) { i.SetSbus2RpmOutActive(false); }, 80, 0xDF, 0x00},
        {"controlResponse 2", [](SettingsImage& i) { i.SetControlResponse(2); }, 80, 0xFE, 0x02},
        {"controlResponse 3", [](SettingsImage& i) { i.SetControlResponse(3); }, 80, 0xFF, 0x03},
    };
    for (const Case& c : cases) {
        SettingsImage ones;
        ones[c.byte] = 0xFF;
        c.apply(ones);
        EXPECT_EQ(ones[c.byte], c.fromAllOnes) << c.name;
        SettingsImage zeros;
        zeros[c.byte] = 0x00;
        c.apply(zeros);
        EXPECT_EQ(zeros[c.byte], c.fromAllZeros) << c.name;
    }
}

TEST(SettingsImage, ExpectedChecksumSatisfiesTheRule) {
    SettingsImage image = Defaults();
    image.SetRpm1(2345);
    // The checksum has to be set after the last change to the settings, since it is worked out
    // from the image as it stands.
    image.SetChecksum(image.ExpectedChecksum());
    EXPECT_TRUE(image.ChecksumHolds());

    SettingsImage zeros;
    // A fresh image has 0x8D in its model code byte, yet 0 is expected, so that byte does not
    // affect the result here.
    EXPECT_EQ(zeros.ExpectedChecksum(), 0);
    EXPECT_TRUE(zeros.ChecksumHolds());
}

}  // namespace
