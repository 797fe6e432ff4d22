/*
 * Checks how channel values are packed into 25-byte SBUS frames and how the timer procedure sends
 * them. The tests set the global g_sbusChannels, then either pack it directly or let SbusTimerProc
 * pack it and write through the global g_adapter. A failed write is remembered in
 * g_sbusWriteFailed, which silences later ticks until it is cleared. Because these globals outlive
 * a test, the fixture zeroes the channels on both sides and the timer test resets the adapter
 * itself.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "protocol/Sbus.h"
#include "support/Hex.h"
#include "support/ScriptedAdapter.h"

namespace {

class SbusFrameTest : public ::testing::Test {
protected:
    void SetUp() override { SetAll(0); }
    void TearDown() override { SetAll(0); }

    static void SetAll(std::uint16_t value) {
        for (auto& channel : g_sbusChannels) channel.store(value, std::memory_order_relaxed);
    }
    // Bytes 1 to 22 carry the channels: 176 bits, enough for sixteen values of 11 bits. The filled
    // range ends before byte 23, so the flags and end bytes start at zero.
    static SbusFrame Pack() {
        SbusFrame frame{};
        // Nothing of an earlier frame may survive in the channel bytes.
        std::fill(frame.begin() + 1, frame.begin() + 23, std::uint8_t{0xFF});
        PackSbusFrame(g_sbusChannels, frame);
        return frame;
    }
};

TEST_F(SbusFrameTest, WorkedFrames) {
    struct Case {
        const char* name;
        int entry;  // -1: every entry
        std::uint16_t value;
        const char* frame;
    };
    // Bits are laid out lowest first from frame bit 8. Entry 2 starts at bit 8 + 22 = 30, so the
    // single set bit of 1024, bit 10, lands on frame bit 40: bit 0 of byte 5. The value 2032 has
    // bits 4 to 10 set, frame bits 34 to 40, which gives FC in byte 4 and 01 in byte 5.
    const Case cases[] = {
        {"all zero", 0, 0,
         "0F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"entry 2 = 1024", 2, 1024,
         "0F 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"all 1024", -1, 1024,
         "0F 00 04 20 00 01 08 40 00 02 10 80 00 04 20 00 01 08 40 00 02 10 80 00 00"},
        {"entry 0 = 2047", 0, 2047,
         "0F FF 07 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"entry 2 = 2032", 2, 2032,
         "0F 00 00 00 FC 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"bits above bit 10 dropped", 0, 0x0800 | 5,
         "0F 05 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00"},
        {"every bit set: flags and end stay 0", -1, 0xFFFF,
         "0F FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF FF 00 00"},
    };
    for (const Case& c : cases) {
        // Clears what the row before left in its entry.
        SetAll(0);
        if (c.entry < 0) {
            SetAll(c.value);
        } else {
            g_sbusChannels[static_cast<std::size_t>(c.entry)].store(c.value);
        }
        EXPECT_EQ(ToHex(Pack()), c.frame) << c.name;
    }
}

TEST_F(SbusFrameTest, OneChangedEntryChangesOnlyItsElevenBits) {
    for (std::size_t c = 0; c < kSbusChannelCount; ++c) {
        SetAll(0x2AA);  // alternating bits, so a shifted write would show
        const SbusFrame before = Pack();
        // 0x2AA and 0x555 are complements within 11 bits: their XOR is 0x7FF. So each bit of the
        // channel has to flip, and any flip outside it is a fault.
        g_sbusChannels[c].store(0x555);
        const SbusFrame after = Pack();
        for (std::size_t n = 0; n < 25 * 8; ++n) {
            const bool differs = ((before[n / 8] ^ after[n / 8]) >> (n % 8)) & 1;
            const std::size_t first = 8 + 11 * c;  // frame bit of the channel's bit 0
            const bool inChannel = n >= first && n < first + 11;
            EXPECT_EQ(differs, inChannel) << "channel " << c << " frame bit " << n;
        }
    }
}

TEST_F(SbusFrameTest, TimerProcWritesOneFrameOnTheAdapter) {
    ScriptedAdapter adapter;
    // SbusTimerProc has no argument for a device and uses g_adapter, so the scripted driver and
    // handle are lent to it for this test.
    g_adapter.m_driver = adapter.m_driver;
    g_adapter.m_handle = adapter.m_handle;
    g_sbusChannels[2].store(1024);

    SbusTimerProc(0, 0, 0, 0, 0);
    ASSERT_EQ(ScriptedAdapter::script().writes.size(), 1u);
    EXPECT_EQ(ToHex(ScriptedAdapter::script().writes[0]),
              "0F 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_FALSE(g_sbusWriteFailed.load());

    // A write that fails stays inside the timer's thread and is flagged; no
    // frame goes out until the flag is cleared for the next start.
    ScriptedAdapter::script().writeStatus = FT_IO_ERROR;
    SbusTimerProc(0, 0, 0, 0, 0);
    EXPECT_TRUE(g_sbusWriteFailed.load());
    // The device works again before this tick, so only the flag can be holding the frame back.
    // Neither the failed write nor the skipped one adds to the script's writes.
    ScriptedAdapter::script().writeStatus = FT_OK;
    SbusTimerProc(0, 0, 0, 0, 0);
    EXPECT_EQ(ScriptedAdapter::script().writes.size(), 1u);
    g_sbusWriteFailed.store(false);
    SbusTimerProc(0, 0, 0, 0, 0);
    EXPECT_EQ(ScriptedAdapter::script().writes.size(), 2u);

    // Takes the borrowed driver and handle out of the global before the local adapter they came
    // from is gone.
    g_adapter.m_driver = D2xxLibrary{};
    g_adapter.m_handle = nullptr;
}

}  // namespace
