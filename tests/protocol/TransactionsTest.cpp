/*
 * Runs whole read-outs, writes and limit-mode switches against a simulated governor behind the
 * D2XX calls, and against small hand-written devices where the order of calls or the exact bytes
 * matter. Each test compares the calls, frames and waits seen on the link with the state of the
 * two images in VT355. A read-out fills the device image and a write sends the working image;
 * neither alters the other one. Failures must surface as the right exception type, with a cause
 * that says what arrived instead of an answer. Flags carry over between frames, so several tests
 * read out first to fix the starting state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "link/CompatibilityError.h"
#include "protocol/VT355.h"
#include "support/Hex.h"
#include "support/SimFixture.h"

namespace {

// Gives each test an opened link to the simulator. governor_ keeps a pointer to link_, which the
// base class owns and which therefore outlives it.
class Transactions : public SimFixture {
protected:
    void SetUp() override {
        SimFixture::SetUp();
        OpenLink();
    }

    // Page numbers and flags of the command frames on the line, unmirrored.
    static std::vector<std::pair<int, int>> PagesAndFlags() {
        std::vector<std::pair<int, int>> out;
        for (const auto& w : SimWrites()) {
            // Length and start byte pick out command frames from other traffic. The start byte is
            // compared as it stands because it is sent unmirrored, unlike bytes 5 and 15.
            if (w.size() == 17 && w[0] == 0x9F) out.emplace_back(ReverseBits(w[5]), ReverseBits(w[15]));
        }
        return out;
    }

    VT355 governor_{&link_};
};

TEST_F(Transactions, ReadOutTakesTheGovernorsImage) {
    governor_.ReadOut(true);

    const auto memory = SimMemory();
    for (std::size_t i = 1; i <= 83; ++i) EXPECT_EQ(governor_.m_deviceImage[i], memory[i]) << i;
    // Bytes 0 and 84 are not part of the answer, so they keep the zeros of a new image.
    EXPECT_EQ(governor_.m_deviceImage[0], 0);
    EXPECT_EQ(governor_.m_deviceImage[84], 0);
    EXPECT_EQ(governor_.m_deviceImage.deviceId(), 0x1234);
    EXPECT_TRUE(governor_.m_deviceImage.ChecksumHolds());
    EXPECT_EQ(governor_.m_workImage, SettingsImage()) << "a read-out never touches the working image";

    // The purge with mask 1 empties the receive queue only. The 101 bytes read are the 17 of the
    // echo and the 84 of the governor's answer.
    const std::vector<std::string> calls = {"FT_Purge 1", "FT_Write 17", "FT_Read 101"};
    EXPECT_EQ(SimCalls(), calls);
    ASSERT_EQ(SimWrites().size(), 1u);
    EXPECT_EQ(ToHex(SimWrites()[0]), "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 E0 36");
    EXPECT_TRUE(RecordedSleeps::waits().empty());
}

TEST_F(Transactions, WriteInSendsNinePagesAndTheClosingFrame) {
    governor_.ReadOut(true);
    governor_.m_workImage = governor_.m_deviceImage;
    // Leaves only the write's own traffic in the log, while the read-out still counts as the frame
    // before page 0.
    govsim_clear_log();

    governor_.WriteIn(false);

    // Page 0 has E9 because the read-out's flags 07 come back mirrored as E0 and the page adds 09.
    // From page 1 on the frame before is a page, which leaves 80 and gives 89. The closing frame
    // clears the low bits and has page number 0.
    const std::vector<std::pair<int, int>> expected = {
        {0, 0xE9}, {1, 0x89}, {2, 0x89}, {3, 0x89}, {4, 0x89}, {5, 0x89},
        {6, 0x89}, {7, 0x89}, {8, 0x89}, {0, 0x80}};
    EXPECT_EQ(PagesAndFlags(), expected);
    // Ten frames, nine waits: one of 100 ms between each two frames and none beyond them. A write
    // also expects no answer, so nothing is read or purged.
    EXPECT_EQ(RecordedSleeps::waits(), std::vector<unsigned long>(9, 100));
    EXPECT_FALSE(SimCalled("FT_Read"));
    EXPECT_FALSE(SimCalled("FT_Purge"));
}

TEST_F(Transactions, WrittenSettingsComeBackFromTheGovernor) {
    governor_.ReadOut(true);
    SettingsImage& work = governor_.m_workImage;
    work = governor_.m_deviceImage;
    work.SetRpm1(2345);
    work.SetGearRatio(912);
    work.SetGovernorEnabled(true);
    work[13] = 0x5A;  // a byte no control shows travels too
    // Byte 84 goes out as the last byte of page 8, but a read-out ends at byte 83.
    work[84] = 0x77;

    governor_.WriteIn(false);
    governor_.ReadOut(true);

    // Byte 84 is 0x77 on one side and 0 on the other, so SameSettings must leave it out; a plain
    // comparison of the images would fail.
    EXPECT_TRUE(governor_.m_deviceImage.SameSettings(work));
    EXPECT_EQ(governor_.m_deviceImage.rpm1(), 2345);
    EXPECT_EQ(governor_.m_deviceImage[84], 0) << "byte 84 never comes back";
    EXPECT_EQ(SimMemory()[84], 0x77);
    EXPECT_TRUE(governor_.m_deviceImage.ChecksumHolds()) << "the governor keeps its checksum";
}

TEST_F(Transactions, LimitModeFramesSwitchTheGovernor) {
    // Fixes the flags of the next frame: after a read-out limit mode on is F1, whereas on a new
    // object it would be 11.
    governor_.ReadOut(true);
    govsim_clear_log();

    governor_.SendLimitMode(true);
    EXPECT_EQ(govsim_limit_mode(), 1);
    governor_.SendLimitMode(false);
    EXPECT_EQ(govsim_limit_mode(), 0);

    const auto writes = SimWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(ToHex(writes[0]), "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 8F 41");
    EXPECT_EQ(ToHex(writes[1]), "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 91 57");
    const std::vector<std::pair<int, int>> expected = {{0, 0xF1}, {0, 0x89}};
    EXPECT_EQ(PagesAndFlags(), expected);
}

TEST_F(Transactions, ReadOutWorksInRealTime) {
    govsim_set_time_mode(GOVSIM_REALTIME);
    governor_.ReadOut(true);
    EXPECT_EQ(governor_.m_deviceImage.deviceId(), 0x1234);
}

enum class Op { ReadOut, WriteIn };
// ConnectionErrorItself stands for the base class exactly. Nothing means that the operation
// returned.
enum class Thrown { Nothing, ConnectionErrorItself, ReadError, WriteError, Compatibility };
enum class Device { Unchanged, Stored };

Thrown Outcome(const std::function<void()>& op) {
    try {
        op();
    } catch (const CTX8::ReadError&) {
        return Thrown::ReadError;
    } catch (const CTX8::WriteError&) {
        return Thrown::WriteError;
    } catch (const CTX8::ConnectionError& e) {
        // A handler for ConnectionError also takes classes derived from it, so the exact type is
        // compared. Another derived type counts as Nothing and thereby fails a row that expects an
        // exception.
        return typeid(e) == typeid(CTX8::ConnectionError) ? Thrown::ConnectionErrorItself
                                                          : Thrown::Nothing;
    } catch (const CompatibilityError&) {
        return Thrown::Compatibility;
    }
    return Thrown::Nothing;
}

TEST_F(Transactions, FailuresRaiseTheirExceptionAndKeepTheImages) {
    struct Case {
        const char* name;
        int fault;
        int arg;
        Op op;
        Thrown thrown;
        Device device;
        // Frames that reached the line; a write that fails is not among them, so failing on the
        // fourth leaves three.
        std::size_t framesSent;
    };
    // Most failing read-outs leave the device image as it was, since the answer is checked before
    // it is stored. The foreign model code is the exception: the answer is valid, so it is stored
    // first, and only then does CompatibilityError report it. The garbage row passes because the
    // bytes in the echo's place are not checked when the answer itself is good.
    const Case cases[] = {
        {"purge fails", GOVSIM_FAULT_PURGE_FAILS, 1, Op::ReadOut, Thrown::ConnectionErrorItself, Device::Unchanged, 0},
        {"write fails on the 4th frame", GOVSIM_FAULT_WRITE_FAILS, 4, Op::WriteIn, Thrown::WriteError, Device::Unchanged, 3},
        {"read-out write fails", GOVSIM_FAULT_WRITE_FAILS, 1, Op::ReadOut, Thrown::WriteError, Device::Unchanged, 0},
        {"read fails", GOVSIM_FAULT_READ_FAILS, 1, Op::ReadOut, Thrown::ReadError, Device::Unchanged, 1},
        {"no governor", GOVSIM_FAULT_GOVERNOR_ABSENT, 1, Op::ReadOut, Thrown::ReadError, Device::Unchanged, 1},
        {"wrong marker", GOVSIM_FAULT_WRONG_MARKER, 0xA2, Op::ReadOut, Thrown::ReadError, Device::Unchanged, 1},
        {"broken check rule", GOVSIM_FAULT_BROKEN_CHECKSUM, 1, Op::ReadOut, Thrown::ReadError, Device::Unchanged, 1},
        {"partial answer", GOVSIM_FAULT_PARTIAL_ANSWER, 60, Op::ReadOut, Thrown::ReadError, Device::Unchanged, 1},
        {"answer trickles past the time-out", GOVSIM_FAULT_TRICKLE, 100, Op::ReadOut, Thrown::ReadError, Device::Unchanged, 1},
        {"answer trickles within the time-out", GOVSIM_FAULT_TRICKLE, 50, Op::ReadOut, Thrown::Nothing, Device::Stored, 1},
        {"foreign model code", GOVSIM_FAULT_MODEL_CODE, 0x8E, Op::ReadOut, Thrown::Compatibility, Device::Stored, 1},
        {"garbage in bytes 0 to 16", GOVSIM_FAULT_GARBAGE_ECHO, 1, Op::ReadOut, Thrown::Nothing, Device::Stored, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh simulator, link and governor, so neither a fault nor leftover
        // flags pass into the next row.
        govsim_reset();
        CTX8 link;
        ASSERT_TRUE(link.m_driver.Load());
        link.Open();
        VT355 governor(&link);
        // Different bytes are marked in the two images, so copying one over the other would show.
        governor.m_deviceImage[40] = 0xEE;  // marks the image as it was
        governor.m_workImage[41] = 0xDD;
        const SettingsImage deviceBefore = governor.m_deviceImage;
        const SettingsImage workBefore = governor.m_workImage;
        // Opening the link is done by now; with the log cleared and the fault set afterwards,
        // counts start at the operation under test.
        govsim_clear_log();
        govsim_set_fault(c.fault, c.arg);

        const Thrown thrown = Outcome([&] {
            if (c.op == Op::ReadOut) governor.ReadOut(true);
            else governor.WriteIn(false);
        });

        EXPECT_EQ(thrown, c.thrown);
        EXPECT_EQ(PagesAndFlags().size(), c.framesSent);
        EXPECT_EQ(governor.m_workImage, workBefore);
        if (c.device == Device::Unchanged) {
            EXPECT_EQ(governor.m_deviceImage, deviceBefore);
        } else {
            const auto memory = SimMemory();
            EXPECT_EQ(governor.m_deviceImage[0], deviceBefore[0]);
            // The simulator's memory holds its usual model code, so with that fault byte 1 is
            // compared with the code sent, and the memory comparison starts at byte 2.
            EXPECT_EQ(governor.m_deviceImage[1], c.fault == GOVSIM_FAULT_MODEL_CODE ? 0x8E : 0x8D);
            for (std::size_t i = 2; i <= 83; ++i) EXPECT_EQ(governor.m_deviceImage[i], memory[i]) << i;
        }
    }
}

// Without a read-out first, page 0 follows nothing and has flags 09 instead of E9. Three waits
// have passed by the time the fourth frame fails, and the closing frame is never attempted.
TEST_F(Transactions, WriteInStopsAtTheFailingFrame) {
    govsim_set_fault(GOVSIM_FAULT_WRITE_FAILS, 4);
    EXPECT_THROW(governor_.WriteIn(false), CTX8::WriteError);
    const std::vector<std::pair<int, int>> expected = {{0, 0x09}, {1, 0x89}, {2, 0x89}};
    EXPECT_EQ(PagesAndFlags(), expected);
    EXPECT_EQ(RecordedSleeps::waits().size(), 3u);
}

TEST(TransactionsPurge, ReadOutEmptiesTheReceiveQueueOfAnyLinkBeforeItsFrame) {
    // The serial port purges as the adapter does: what came before the frame
    // never reaches the answer.
    struct CallRecorder : ComDevice {
        void Open() override {}
        void Close() override {}
        // Returns without filling the buffer, as a silent line does. The marker is then missing,
        // and ReadOut raises ReadError on its own although Read did not throw.
        void Read(unsigned char*, unsigned long) override { calls.push_back("read"); }
        void Write(const unsigned char*, unsigned long) override { calls.push_back("write"); }
        void Purge() override { calls.push_back("purge"); }
        bool IsOpen() const override { return true; }
        std::vector<std::string> calls;
    } device;
    VT355 governor(&device);
    EXPECT_THROW(governor.ReadOut(true), CTX8::ReadError);  // nothing answers
    // Purging after the write could throw away the start of the answer, so the order matters as
    // much as the call.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"purge", "write", "read"}));
}

}  // namespace

namespace {

// What the governor's silence looked like, told in the read-out's error: the
// line gave nothing, only the frame's echo, or bytes that fail the checks.
TEST(TransactionsNoAnswer, ReadErrorSaysWhatCameInstead) {
    // Frame returns exactly what was written; Noise returns as many bytes, but with other
    // contents.
    enum class Echo { None, Frame, Noise };
    struct Case {
        const char* name;
        Echo echo;
        std::size_t tail;  // bytes after the echo
        LinkCause::Seen seen;
    };
    // A full answer is 17 + 84 = 101 bytes, so a tail of 84 has the right length and fails only
    // because 0x5A stands where the marker should be. A tail of 10 gives 27 bytes. Anything beyond
    // a true echo counts as BadFrame, and so does a wrong echo with nothing after it.
    const Case cases[] = {
        {"nothing at all", Echo::None, 0, LinkCause::Seen::Nothing},
        {"the echo only", Echo::Frame, 0, LinkCause::Seen::EchoOnly},
        {"an answer that fails its checks", Echo::Frame, 84, LinkCause::Seen::BadFrame},
        {"a cut-off answer", Echo::Frame, 10, LinkCause::Seen::BadFrame},
        {"noise instead of the echo", Echo::Noise, 0, LinkCause::Seen::BadFrame},
    };
    // Gives back what was written, as the line's echo, and the scripted rest.
    struct Line : ComDevice {
        void Open() override {}
        void Close() override {}
        void Purge() override {}
        bool IsOpen() const override { return true; }
        void Write(const unsigned char* data, unsigned long count) override { sent.assign(data, data + count); }
        void Read(unsigned char* buffer, unsigned long count) override {
            std::vector<unsigned char> line;
            if (echo == Echo::Frame) line = sent;
            if (echo == Echo::Noise) line.assign(sent.size(), 0x3C);
            line.insert(line.end(), tail, 0x5A);
            // Copies no more than was asked for. A short line leaves the rest of the buffer
            // untouched and returns normally, so ReadOut has to tell from the contents how much
            // came.
            std::copy_n(line.begin(), std::min<std::size_t>(line.size(), count), buffer);
        }
        Echo echo = Echo::None;
        std::size_t tail = 0;
        std::vector<unsigned char> sent;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Line line;
        line.echo = c.echo;
        line.tail = c.tail;
        VT355 governor(&line);
        // Caught by hand because the cause inside the exception is examined. If nothing is thrown,
        // ADD_FAILURE records it and the remaining rows still run.
        try {
            governor.ReadOut(true);
            ADD_FAILURE() << "read";
        } catch (const CTX8::ReadError& e) {
            EXPECT_EQ(e.cause().kind, LinkCause::Kind::NoAnswer);
            EXPECT_EQ(e.cause().seen, c.seen);
        }
    }
}

// The same through the simulated governor: unpowered, only the echo comes.
TEST_F(Transactions, AbsentGovernorIsSeenAsAnEchoOnly) {
    // The adapter still echoes the frame when the governor is off, so silence from the governor is
    // not an empty line.
    govsim_set_fault(GOVSIM_FAULT_GOVERNOR_ABSENT, 1);
    try {
        governor_.ReadOut(true);
        ADD_FAILURE() << "read";
    } catch (const CTX8::ReadError& e) {
        EXPECT_EQ(e.cause().kind, LinkCause::Kind::NoAnswer);
        EXPECT_EQ(e.cause().seen, LinkCause::Seen::EchoOnly);
    }
}

}  // namespace
