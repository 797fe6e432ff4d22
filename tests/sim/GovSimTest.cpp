#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "protocol/VT355.h"
#include "support/SimFixture.h"

namespace {

using GovSim = SimFixture;

TEST_F(GovSim, MemoryStartsAsFactoryDefaultsWithAValidChecksum) {
    const auto memory = SimMemory();
    SettingsImage image;
    std::copy(memory.begin(), memory.end(), image.data());
    EXPECT_EQ(image.modelCode(), 0x8D);
    EXPECT_EQ(image.deviceId(), 0x1234);
    EXPECT_TRUE(image.ChecksumHolds());
    SettingsImage defaults;
    defaults.ReplaceBlock(kFactoryDefaults);
    EXPECT_TRUE(image.SameSettings(defaults));
}

TEST_F(GovSim, UnderstandsNothingUntilTheLineIsConfigured) {
    // Opened but not configured: the echo comes back, the governor stays silent.
    ASSERT_EQ(link_.m_driver.FT_Open(0, &link_.m_handle), FT_OK);
    VT355 governor(&link_);
    EXPECT_THROW(governor.ReadOut(true), CTX8::ReadError);
}

TEST_F(GovSim, ServoFollowsSbusFramesOnlyInLimitMode) {
    OpenLink();
    VT355 governor(&link_);
    std::vector<unsigned char> frame(25, 0);
    frame[0] = 0x0F;
    frame[5] = 0x01;  // channel 3 = 1024
    link_.Write(frame.data(), frame.size());
    EXPECT_EQ(govsim_servo_position(), -1);

    governor.SendLimitMode(true);
    link_.Write(frame.data(), frame.size());
    EXPECT_EQ(govsim_servo_position(), 1024);
    governor.SendLimitMode(false);
    EXPECT_EQ(govsim_limit_mode(), 0);
}

TEST_F(GovSim, RandomByteStreamsNeitherCrashNorConfuseTheGovernor) {
    OpenLink();
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> length(0, 300);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<unsigned char> buffer;
    std::vector<unsigned char> in(512);
    for (int round = 0; round < 2000; ++round) {
        buffer.resize(static_cast<std::size_t>(length(random)));
        for (auto& b : buffer) {
            // Lean towards the start bytes so that frames get parsed.
            const int r = byte(random);
            b = static_cast<unsigned char>(r < 16 ? 0x9F : r < 32 ? 0x0F : byte(random));
        }
        link_.Write(buffer.data(), static_cast<unsigned long>(buffer.size()));
        if (round % 7 == 0) link_.Read(in.data(), static_cast<unsigned long>(in.size()));
    }
    // Whatever the noise left in its memory or modes, the governor still answers.
    VT355 governor(&link_);
    governor.SendLimitMode(false);
    unsigned char memory[GOVSIM_IMAGE_SIZE];
    govsim_get_memory(memory);
    SettingsImage fixed;
    std::copy(memory, memory + GOVSIM_IMAGE_SIZE, fixed.data());
    fixed.SetChecksum(fixed.ExpectedChecksum());
    fixed.SetModelCode(0x8D);
    govsim_set_memory(fixed.data());
    EXPECT_NO_THROW(governor.ReadOut(true));
    EXPECT_EQ(governor.m_deviceImage.checksum(), fixed.checksum());
}

}  // namespace
