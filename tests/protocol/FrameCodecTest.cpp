/*
 * Checks the frames a governor object builds and sends, byte for byte, and the checks it makes on
 * a read-out answer. Most tests drive VT355 over a scripted or recording device, then compare what
 * the device captured with hex strings. A frame is composed in m_frame from the working image by
 * LoadPage and the flag setters; SendFrame mirrors its bytes and writes it. The mirrored bytes
 * stay in m_frame, so the order in which frames are sent affects the flags of the next one. The
 * answer tests need no traffic: they edit a ReadoutAnswer directly or hand one to StoreAnswer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Sleep.h"
#include "protocol/VT355.h"
#include "support/Hex.h"
#include "support/RecordingDevice.h"
#include "support/ScriptedAdapter.h"

namespace {

// A good answer for an image of all zeros: marker, model code, nothing else.
std::vector<std::uint8_t> ZeroAnswer() {
    // The answer begins with the 17 bytes of the frame's echo, so byte 17 is the first one from
    // the governor. With the rest at zero the word sum is zero too, and ReadOut accepts the answer
    // without any balancing bytes.
    std::vector<std::uint8_t> answer(ReadoutAnswer::kSize, 0);
    answer[17] = 0xA1;
    answer[18] = 0x8D;
    return answer;
}

// Runs the codec over a scripted adapter with sleeping switched off, since WriteIn pauses 100 ms
// between its frames. The sleep function is shared by the whole process, so TearDown must put the
// earlier one back for the tests that follow.
class FrameCodec : public ::testing::Test {
protected:
    void SetUp() override { previousSleep_ = platform::SetSleepFunction([](unsigned long) {}); }
    void TearDown() override { platform::SetSleepFunction(previousSleep_); }

    // The script is reached through the class, not through adapter_, so a VT355 made inside a test
    // on the same adapter records here as well.
    std::vector<std::vector<std::uint8_t>>& Writes() { return ScriptedAdapter::script().writes; }

    // Must stay declared before governor_, which takes its address on construction and must be
    // destroyed first.
    ScriptedAdapter adapter_;
    VT355 governor_{&adapter_};
    platform::SleepFunction previousSleep_ = nullptr;
};

// The initial frame holds only the start byte. Its flags byte is 00, which is why the first frame
// sent by a new object has none of the high flag bits.
TEST_F(FrameCodec, ConstructedObjectHasIdenticalImagesAndInitialFrame) {
    EXPECT_EQ(governor_.m_workImage, SettingsImage());
    EXPECT_EQ(governor_.m_deviceImage, SettingsImage());
    EXPECT_EQ(ToHex(governor_.m_frame.bytes), "9F 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
    EXPECT_EQ(governor_.m_device, &adapter_);
}

// A worked value: 0x8D is 1000 1101, and read backwards that is 1011 0001, or 0xB1. This is the
// model code as it appears in byte 2 of the line frames.
TEST_F(FrameCodec, ReverseBitsMirrorsEveryByteAndIsItsOwnInverse) {
    EXPECT_EQ(ReverseBits(0x8D), 0xB1);
    EXPECT_EQ(ReverseBits(0x07), 0xE0);
    EXPECT_EQ(ReverseBits(0x01), 0x80);
    EXPECT_EQ(ReverseBits(0xA1), 0x85);
    EXPECT_EQ(ReverseBits(0x00), 0x00);
    EXPECT_EQ(ReverseBits(0xFF), 0xFF);
    for (unsigned b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(ReverseBits(ReverseBits(byte)), byte);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ((ReverseBits(byte) >> (7 - i)) & 1, (byte >> i) & 1);
        }
    }
}

// The sequence a read, a write, a verifying read and a limit capture send,
// frame by frame: as built in m_frame and as it goes on the line.
TEST_F(FrameCodec, TypicalSequenceBuildsAndSendsTheDocumentedFrames) {
    // Both forms are hex strings of the whole 17 bytes. In the built form bytes 1 to 16 add up to
    // zero modulo 256: for the first read-out 8D + 07 + 6C = 0x100.
    struct Step {
        const char* frame;
        const char* built;
        const char* line;
    };
    // The rows must follow the order of the operations below: one read-out, nine pages with the
    // closing frame, one read-out, two limit frames, one read-out, 15 in total. Rows cannot be
    // moved on their own, since each flags byte depends on the frame before it. Page 0 has E9 only
    // because a read-out precedes it; after another page it would have 89.
    const Step steps[] = {
        {"first read-out", "9F 00 8D 00 00 00 00 00 00 00 00 00 00 00 00 07 6C",
         "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 E0 36"},
        {"page 0", "9F 00 8D 00 00 00 00 00 00 00 00 00 00 00 00 E9 8A",
         "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 97 51"},
        {"page 1", "9F 00 8D 00 00 01 00 00 00 00 00 00 00 00 00 89 E9",
         "9F 00 B1 00 00 80 00 00 00 00 00 00 00 00 00 91 97"},
        {"page 2", "9F 00 8D 00 00 02 00 00 00 00 00 00 00 00 00 89 E8",
         "9F 00 B1 00 00 40 00 00 00 00 00 00 00 00 00 91 17"},
        {"page 3", "9F 00 8D 00 00 03 00 00 00 00 00 00 00 00 00 89 E7",
         "9F 00 B1 00 00 C0 00 00 00 00 00 00 00 00 00 91 E7"},
        {"page 4", "9F 00 8D 00 00 04 00 00 00 00 00 00 00 00 00 89 E6",
         "9F 00 B1 00 00 20 00 00 00 00 00 00 00 00 00 91 67"},
        {"page 5", "9F 00 8D 00 00 05 00 00 00 00 00 00 00 00 00 89 E5",
         "9F 00 B1 00 00 A0 00 00 00 00 00 00 00 00 00 91 A7"},
        {"page 6", "9F 00 8D 00 00 06 00 00 00 00 00 00 00 00 00 89 E4",
         "9F 00 B1 00 00 60 00 00 00 00 00 00 00 00 00 91 27"},
        {"page 7", "9F 00 8D 00 00 07 00 00 00 00 00 00 00 00 00 89 E3",
         "9F 00 B1 00 00 E0 00 00 00 00 00 00 00 00 00 91 C7"},
        {"page 8", "9F 00 8D 00 00 08 00 00 00 00 00 00 00 00 00 89 E2",
         "9F 00 B1 00 00 10 00 00 00 00 00 00 00 00 00 91 47"},
        {"closing", "9F 00 8D 00 00 00 00 00 00 00 00 00 00 00 00 80 F3",
         "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 01 CF"},
        {"verifying read-out", "9F 00 8D 00 00 00 00 00 00 00 00 00 00 00 00 07 6C",
         "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 E0 36"},
        {"limit mode on", "9F 00 8D 00 00 00 00 00 00 00 00 00 00 00 00 F1 82",
         "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 8F 41"},
        {"limit mode off", "9F 00 8D 00 00 00 00 00 00 00 00 00 00 00 00 89 EA",
         "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 91 57"},
        {"read-out after limit mode", "9F 00 8D 00 00 00 00 00 00 00 00 00 00 00 00 87 EC",
         "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 E1 37"},
    };

    // Each read-out gets an acceptable answer first, because a rejected one makes ReadOut throw
    // and the later frames would never be sent.
    const std::function<void()> operations[] = {
        [&] { ScriptedAdapter::script().answer = ZeroAnswer(); governor_.ReadOut(true); },
        [&] { governor_.WriteIn(false); },
        [&] { ScriptedAdapter::script().answer = ZeroAnswer(); governor_.ReadOut(true); },
        [&] { governor_.SendLimitMode(true); },
        [&] { governor_.SendLimitMode(false); },
        [&] { ScriptedAdapter::script().answer = ZeroAnswer(); governor_.ReadOut(true); },
    };
    for (const auto& operation : operations) {
        operation();
    }

    // Stops here on a wrong count, as the loop indexes both lists together.
    ASSERT_EQ(Writes().size(), std::size(steps));
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const auto& sent = Writes()[i];
        EXPECT_EQ(ToHex(sent), steps[i].line) << steps[i].frame;
        std::vector<std::uint8_t> unmirrored = sent;
        // Starts at 1 because the start byte 9F goes out unmirrored; mirrored it would read F9.
        // Reversing the other bytes a second time gives back the built form.
        for (std::size_t b = 1; b < unmirrored.size(); ++b) {
            unmirrored[b] = ReverseBits(unmirrored[b]);
        }
        EXPECT_EQ(ToHex(unmirrored), steps[i].built) << steps[i].frame;
    }
    // m_frame keeps the last frame in its line form.
    EXPECT_EQ(ToHex(governor_.m_frame.bytes), steps[std::size(steps) - 1].line);
}

// The flags of each frame kind depend on the kind of the frame sent before it.
TEST_F(FrameCodec, FlagsFollowTheRuleOfTheFrameBefore) {
    // The values double as indices into the table below: the first five pick a row, and all six
    // pick a column. Reordering them means reordering the table.
    enum Kind { ReadOut, Page, Closing, LimitOn, LimitOff, None };
    // Makes the same setter calls for a kind each time. A setter that is left out matters: the
    // read-out and limit kinds do not call SetWritePage, so whatever bit 0x08 held remains in
    // their flags.
    const auto send = [&](VT355& g, Kind kind) {
        switch (kind) {
            case ReadOut:
                g.LoadPage(0); g.SetRequest(true); g.SetUseId(true); g.SetReadOut(true);
                g.SetLimitMode(false);
                break;
            case Page:
                g.LoadPage(3); g.SetRequest(true); g.SetUseId(false); g.SetReadOut(false);
                g.SetWritePage(true); g.SetLimitMode(false);
                break;
            case Closing:
                g.LoadPage(0); g.SetRequest(false); g.SetUseId(false); g.SetReadOut(false);
                g.SetWritePage(false); g.SetLimitMode(false);
                break;
            case LimitOn:
            case LimitOff:
                g.LoadPage(0); g.SetRequest(true); g.SetUseId(false); g.SetReadOut(false);
                g.SetLimitMode(kind == LimitOn);
                break;
            case None:
                return;
        }
        // The sum must already be right here, with no separate call to compute it after the last
        // setter.
        EXPECT_TRUE(g.m_frame.SumHolds()) << "before the send";
        g.SendFrame();
    };
    // Rows: frame kind; columns: the frame before (read-out, page, closing,
    // limit on, limit off, nothing since start).
    const std::uint8_t expected[5][6] = {
        {0xE7, 0x87, 0x07, 0x8F, 0x87, 0x07},
        {0xE9, 0x89, 0x09, 0x89, 0x89, 0x09},
        {0xE0, 0x80, 0x00, 0x80, 0x80, 0x00},
        {0xF1, 0x91, 0x11, 0x99, 0x91, 0x11},
        {0xE1, 0x81, 0x01, 0x89, 0x81, 0x01},
    };
    for (int kind = ReadOut; kind <= LimitOff; ++kind) {
        for (int before = ReadOut; before <= None; ++before) {
            // A new object for each pair, so that only the one frame before can influence the
            // flags.
            VT355 g(&adapter_);
            send(g, static_cast<Kind>(before));
            // Drops the preceding frame, leaving just the one under test to be counted.
            Writes().clear();
            send(g, static_cast<Kind>(kind));
            ASSERT_EQ(Writes().size(), 1u);
            EXPECT_EQ(ReverseBits(Writes()[0][15]), expected[kind][before])
                << "kind " << kind << " after " << before;
        }
    }
}

TEST_F(FrameCodec, PageFrameCarriesHeadAndPageBytes) {
    RecordingDevice device;
    VT355 g(&device);
    g.m_workImage[2] = 0x12;
    g.m_workImage[3] = 0x34;
    // Page p carries nine image bytes starting at 4 + 9p, so page 8 covers bytes 76 to 84, the end
    // of the image. Image bytes 2 and 3 travel in every page as frame bytes 3 and 4.
    for (std::size_t i = 76; i <= 84; ++i) {
        g.m_workImage[i] = static_cast<std::uint8_t>(0x4C + (i - 76));
    }
    const auto sendPage = [&](int page) {
        g.LoadPage(page);
        g.SetRequest(true);
        g.SetUseId(false);
        g.SetReadOut(false);
        g.SetWritePage(true);
        g.SetLimitMode(false);
    };
    // Page 7 goes out first so that page 8 has a page before it and gets flags 89; as the first
    // frame it would have 09.
    sendPage(7);
    g.SendFrame();
    sendPage(8);
    // Read before the send, while the bytes are still in built form.
    EXPECT_EQ(ToHex(g.m_frame.bytes), "9F 00 8D 12 34 08 4C 4D 4E 4F 50 51 52 53 54 89 CC");
    g.SendFrame();
    EXPECT_EQ(ToHex(device.writes.back()), "9F 00 B1 48 2C 10 32 B2 72 F2 0A 8A 4A CA 2A 91 33");
}

// Mirroring happens before the write and is not undone when the write throws. The next frame
// therefore finds the same flags left over as after a successful send.
TEST_F(FrameCodec, FrameStaysMirroredWhenTheWriteFails) {
    RecordingDevice device;
    device.failOnWrite = 1;
    VT355 g(&device);
    g.LoadPage(0);
    g.SetRequest(true);
    g.SetUseId(true);
    g.SetReadOut(true);
    EXPECT_THROW(g.SendFrame(), CTX8::WriteError);
    EXPECT_EQ(ToHex(g.m_frame.bytes), "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 E0 36");
}

TEST(ReadoutAnswerCheck, MarkerAndWordSumDecideAcceptance) {
    struct Case {
        const char* name;
        std::function<void(ReadoutAnswer&)> edit;
        bool marker;
        bool rule;
    };
    // The sum runs over big-endian words from byte 21 to byte 100 and must be zero modulo 65536:
    // 0x0102 + 0xFEFE = 0x10000 holds, 0x0102 alone does not. Marker and sum are judged apart, so
    // the last row has a good sum beside a bad marker.
    const Case cases[] = {
        {"all zero after the marker", [](ReadoutAnswer&) {}, true, true},
        {"01 02 balanced by FE FE",
         [](ReadoutAnswer& a) { a.bytes[23] = 0x01; a.bytes[24] = 0x02; a.bytes[21] = 0xFE; a.bytes[22] = 0xFE; },
         true, true},
        {"01 02 unbalanced", [](ReadoutAnswer& a) { a.bytes[23] = 0x01; a.bytes[24] = 0x02; }, true, false},
        {"last word counts", [](ReadoutAnswer& a) { a.bytes[100] = 0x01; }, true, false},
        {"garbage before the marker",
         [](ReadoutAnswer& a) { for (int i = 0; i < 17; ++i) a.bytes[i] = static_cast<std::uint8_t>(0x5A + i); },
         true, true},
        {"model code and ID are not summed",
         [](ReadoutAnswer& a) { a.bytes[18] = 0x8E; a.bytes[19] = 0x12; a.bytes[20] = 0x34; }, true, true},
        {"wrong marker", [](ReadoutAnswer& a) { a.bytes[17] = 0xA0; }, false, true},
    };
    for (const Case& c : cases) {
        ReadoutAnswer answer;
        answer.bytes[17] = 0xA1;
        c.edit(answer);
        EXPECT_EQ(answer.MarkerOk(), c.marker) << c.name;
        EXPECT_EQ(answer.CheckRuleHolds(), c.rule) << c.name;
    }
}

// Answer byte i + 17 goes to image byte i, so the last byte, 100, lands in 83. Image byte 84 would
// need answer byte 101, which does not exist, and byte 0 would take the marker; both keep what
// they held. The pattern puts 17 where the marker belongs, so storing must not depend on MarkerOk.
TEST(ReadoutAnswerCheck, StoredAnswerFillsBytesOneTo83Only) {
    RecordingDevice device;
    VT355 g(&device);
    g.m_deviceImage[0] = 0x77;
    g.m_deviceImage[84] = 0x66;
    ReadoutAnswer answer;
    for (std::size_t i = 0; i < ReadoutAnswer::kSize; ++i) {
        answer.bytes[i] = static_cast<std::uint8_t>(i);
    }
    g.StoreAnswer(answer);
    EXPECT_EQ(g.m_deviceImage[0], 0x77);
    EXPECT_EQ(g.m_deviceImage[84], 0x66);
    EXPECT_EQ(g.m_deviceImage[1], 18);
    EXPECT_EQ(g.m_deviceImage[2], 19);
    EXPECT_EQ(g.m_deviceImage[3], 20);
    for (std::size_t i = 4; i <= 83; ++i) {
        EXPECT_EQ(g.m_deviceImage[i], i + 17) << "image byte " << i;
    }
    // Storing touches the device image alone; the user's unsent edits live in the working image.
    EXPECT_EQ(g.m_workImage, SettingsImage());
}

}  // namespace
