#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "link/CompatibilityError.h"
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

// A line slowed down as far as the fault allows, for longer than anyone waits:
// the simulated clock keeps counting forward instead of overflowing (the
// sanitizer run reports an overflow where the plain build only wraps).
TEST_F(GovSim, SimulatedTimeNeverWrapsOnLongSlowRuns) {
    OpenLink();
    govsim_set_fault(GOVSIM_FAULT_TRICKLE, std::numeric_limits<int>::max());
    VT355 governor(&link_);
    // Whatever each read-out makes of the trickle (a time-out, or bytes of an
    // earlier answer), it is the clock that is under test.
    const auto readOut = [&] {
        try {
            governor.ReadOut(true);
        } catch (const CTX8::ConnectionError&) {
        } catch (const CompatibilityError&) {
        }
    };
    for (int round = 0; round < 53000; ++round) {
        readOut();
        if (round % 1000 == 0) govsim_clear_log();
    }
    govsim_clear_log();
    readOut();
    long long last = 0;
    for (std::size_t i = 0; i < govsim_log_count(); ++i) {
        govsim_record r{};
        ASSERT_EQ(govsim_log_entry(i, &r, nullptr, 0), 1);
        EXPECT_GE(r.time_us, last) << "entry " << i;
        last = r.time_us;
    }
    EXPECT_GT(last, 0);
}

// Large writes of noise: the log drops its oldest entries to stay within its
// bound in bytes, and keeps the newest.
TEST_F(GovSim, LogIsBoundedByBytes) {
    OpenLink();
    std::vector<unsigned char> block(65536);
    std::mt19937 random(17);
    for (int round = 0; round < 1000; ++round) {
        for (auto& b : block) b = static_cast<unsigned char>(random() & 0x7F);  // no start bytes
        block[0] = static_cast<unsigned char>(round & 0x7F);
        link_.Write(block.data(), static_cast<unsigned long>(block.size()));
    }
    EXPECT_LE(govsim_log_bytes(), std::size_t{32} << 20);
    EXPECT_GT(govsim_log_bytes(), std::size_t{16} << 20) << "what fits is kept";
    std::vector<unsigned char> first(1);
    govsim_record last{};
    std::size_t lastTx = 0;
    for (std::size_t i = 0; i < govsim_log_count(); ++i) {
        govsim_record r{};
        govsim_log_entry(i, &r, nullptr, 0);
        if (r.kind == GOVSIM_LOG_TX) lastTx = i;
    }
    ASSERT_EQ(govsim_log_entry(lastTx, &last, first.data(), 1), 1);
    EXPECT_EQ(last.length, block.size());
    EXPECT_EQ(first[0], 999 & 0x7F) << "the newest write is kept";
}

}  // namespace
