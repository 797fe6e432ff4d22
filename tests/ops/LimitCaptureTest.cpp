#include <QAction>
#include <algorithm>
#include <chrono>
#include <thread>

#include "app/DialogFixture.h"
#include "platform/PeriodicTimer.h"
#include "protocol/Sbus.h"
#include "support/WatchedTimer.h"

namespace {

// Each runs over the D2XX library and over a serial port.
class LimitCapture : public DialogFixture, public ::testing::WithParamInterface<LinkKind> {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ReadFirst();
    }

    // A fresh window with the governor read: limit input needs a read first.
    void ReadFirst() {
        Click(IDC_READ);
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_READ_DONE)});
        Restart();
    }

    void Restart() {
        prompter_.shown.clear();
        RecordedSleeps::waits().clear();
        govsim_clear_log();
    }

    void Enter() {
        Click(IDC_LIMIT_INPUT);
        ASSERT_TRUE(dlg().m_limitInput);
        ASSERT_TRUE(WaitUntil([] { return SimSbusFrameCount() >= 2; })) << "no S.BUS frames";
    }

    // The servo moved to `position`, and a frame has carried it.
    void MoveServo(int position) {
        Move(IDC_SERVO_SLIDER, position);
        ASSERT_TRUE(WaitUntil([&] {
            const auto frames = SimFrames();
            return !frames.empty() && frames.back().channel3 == position;
        }));
    }

    // SV1, in the first page, changed and written: what the governor then holds.
    SettingsImage WriteAChangedFirstPage() {
        const int sv1 = (dlg().m_doc.Value(model::Setting::Sv1Channel) + 5) % 18;
        dlg().ApplyEdit(dlg().m_doc.Set(model::Setting::Sv1Channel, sv1));
        Restart();
        Click(IDC_WRITE);
        EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_WRITE_DONE)});
        std::array<std::uint8_t, SettingsImage::kSize> memory{};
        govsim_get_memory(memory.data());
        SettingsImage held;
        held.ReplaceBlockFrom(memory);
        EXPECT_EQ(model::ValueOf(held, model::Setting::Sv1Channel), sv1) << "the first page was kept";
        return held;
    }

    void ExpectStopped() {
        EXPECT_FALSE(dlg().m_limitInput);
        EXPECT_FALSE(Button(IDC_LIMIT_INPUT)->isChecked());
        EXPECT_FALSE(Slider(IDC_SERVO_SLIDER)->isEnabled());
        EXPECT_FALSE(Button(IDC_LIMIT_SET)->isEnabled());
        EXPECT_EQ(Slider(IDC_SERVO_SLIDER)->value(), 1024);
        EXPECT_EQ(timers_.Running(), 0u) << "the S.BUS timer was killed: no frame follows";
    }

    WatchedTimer timers_;
};

TEST_P(LimitCapture, EntrySendsLimitModeThenFramesThatFollowTheSlider) {
    Enter();
    const auto frames = SimFrames();
    ASSERT_EQ(frames.front().kind, LineFrame::Command);
    EXPECT_EQ(frames.front().flags, 0xF1) << "limit mode on, after a read-out";
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].kind, LineFrame::Sbus);
        EXPECT_EQ(frames[i].channel3, 1024);
    }
    EXPECT_EQ(RecordedSleeps::waits(), std::vector<unsigned long>{100});
    EXPECT_EQ(govsim_limit_mode(), 1);
    EXPECT_TRUE(Slider(IDC_SERVO_SLIDER)->isEnabled());
    EXPECT_TRUE(Button(IDC_LIMIT_SET)->isEnabled());
    EXPECT_EQ(Text(IDC_STATUS), LoadString(IDS_SET_LIMIT_POINT1));

    MoveServo(1800);
    EXPECT_EQ(govsim_servo_position(), 1800);
    EXPECT_EQ(Text(IDC_SERVO_POSITION_DISPLAY), "115");
}

TEST_P(LimitCapture, SwitchingOffStopsFirstThenSays132) {
    Enter();
    MoveServo(1500);
    bool stoppedWhenShown = false;
    prompter_.onMessage = [&](const QString&) {
        stoppedWhenShown = !dlg().m_limitInput && Text(IDC_STATUS) == dlg().AdapterStateText() &&
                           Slider(IDC_SERVO_SLIDER)->value() == 1024;
    };
    Click(IDC_LIMIT_INPUT);

    ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_LIMIT_CANCELLED)});
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Warning);
    EXPECT_TRUE(stoppedWhenShown);
    // The governor left limit mode (over a serial port its frame may still be on the way).
    EXPECT_TRUE(WaitUntil([] { return govsim_limit_mode() == 0; }));
    const auto frames = SimFrames();
    EXPECT_EQ(frames.back().kind, LineFrame::Command);
    EXPECT_EQ(frames.back().flags, 0x89) << "limit mode off right after limit mode on";
    EXPECT_EQ(RecordedSleeps::waits(), (std::vector<unsigned long>{100, 100}));
    EXPECT_EQ(g_sbusChannels[2].load(), 1024);
    ExpectStopped();
}

TEST_P(LimitCapture, FirstPointMustLieOutsideTheBand) {
    const std::pair<int, bool> cases[] = {{687, true}, {1361, true}, {688, false}, {1024, false}, {1360, false}};
    for (const auto& [slider, accepted] : cases) {
        SCOPED_TRACE(slider);
        Restart();
        Enter();
        MoveServo(slider);
        Click(IDC_LIMIT_SET);
        if (accepted) {
            EXPECT_TRUE(prompter_.shown.empty());
            EXPECT_EQ(Text(IDC_STATUS), LoadString(IDS_SET_LIMIT_POINT2));
            EXPECT_EQ(dlg().m_limitStep, 1);
            Click(IDC_LIMIT_INPUT);  // cancel for the next case
        } else {
            ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_OUT_OF_RANGE)});
            EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Error);
            EXPECT_EQ(Text(IDC_STATUS), dlg().AdapterStateText()) << "the capture's prompt is gone";
            ExpectStopped();
        }
    }
}

TEST_P(LimitCapture, BothOrdersStoreHighAndLow) {
    for (const auto& [first, second] : {std::pair{1800, 200}, std::pair{200, 1800}}) {
        SCOPED_TRACE(first);
        Restart();
        Enter();
        MoveServo(first);
        Click(IDC_LIMIT_SET);
        EXPECT_EQ(Text(IDC_STATUS), LoadString(IDS_SET_LIMIT_POINT2));
        MoveServo(second);
        Click(IDC_LIMIT_SET);

        EXPECT_TRUE(prompter_.shown.empty());
        EXPECT_EQ(work().servoLimitHigh(), 6416);
        EXPECT_EQ(work().servoLimitLow(), 3216);
        EXPECT_EQ(Text(IDC_LIMIT_HIGH_DISPLAY), "115");
        EXPECT_EQ(Text(IDC_LIMIT_LOW_DISPLAY), "123");
        EXPECT_EQ(Text(IDC_STATUS), LoadString(IDS_PRESS_WRITE));
        EXPECT_EQ(RecordedSleeps::waits(), (std::vector<unsigned long>{100, 100, 100}));
        // Over a serial port the last frame may still be on the way.
        ASSERT_TRUE(WaitUntil([] {
            const auto frames = SimFrames();
            return !frames.empty() && frames.back().kind == LineFrame::Command;
        }));
        const auto frames = SimFrames();
        ASSERT_GE(frames.size(), 2u);
        EXPECT_EQ(frames.back().flags, 0x89) << "limit mode off after the last S.BUS frame";
        EXPECT_EQ(frames[frames.size() - 2].kind, LineFrame::Sbus);
        EXPECT_TRUE(WaitUntil([] { return govsim_limit_mode() == 0; }));
        ExpectStopped();
    }
}

// Left in limit mode, the governor would take the write's first page for the
// frame that ends it: the page's settings would be lost.
TEST_P(LimitCapture, AWriteAfterACompletedCaptureKeepsEveryPage) {
    Enter();
    MoveServo(1800);
    Click(IDC_LIMIT_SET);
    MoveServo(200);
    Click(IDC_LIMIT_SET);
    ASSERT_TRUE(prompter_.shown.empty());
    const SettingsImage held = WriteAChangedFirstPage();
    EXPECT_EQ(held.servoLimitHigh(), 6416);
    EXPECT_EQ(held.servoLimitLow(), 3216);
}

TEST_P(LimitCapture, SecondPointIsTakenWithTheThrottleCentred) {
    Enter();
    MoveServo(1800);
    Click(IDC_LIMIT_SET);
    MoveServo(200);
    govsim_clear_log();
    // This wait is spent, so that the timer sends frames meanwhile.
    const auto previous = platform::SetSleepFunction([](unsigned long ms) {
        RecordedSleeps::waits().push_back(ms);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
    Click(IDC_LIMIT_SET);
    platform::SetSleepFunction(previous);

    // The S.BUS frames end before the frame that ends limit mode.
    ASSERT_TRUE(WaitUntil([] {
        const auto frames = SimFrames();
        return !frames.empty() && frames.back().kind == LineFrame::Command;
    }));
    const auto frames = SimFrames();
    const auto lastSbus = std::find_if(frames.rbegin(), frames.rend(),
                                       [](const auto& frame) { return frame.kind == LineFrame::Sbus; });
    ASSERT_NE(lastSbus, frames.rend());
    EXPECT_EQ(lastSbus->channel3, 1024) << "the servo is centred before the point is taken";
    EXPECT_EQ(work().servoLimitLow(), 3216) << "the slider's position, not the channel's";
}

TEST_P(LimitCapture, BothPointsOnOneSideAreRefused) {
    const SettingsImage before = work();
    Enter();
    MoveServo(100);
    Click(IDC_LIMIT_SET);
    MoveServo(300);
    Click(IDC_LIMIT_SET);
    ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_SAME_DIRECTION)});
    EXPECT_EQ(work(), before);
    ExpectStopped();
}

TEST_P(LimitCapture, ReadOrWriteDuringCaptureEndsItWithoutMessage132) {
    for (int command : {IDC_READ, IDC_WRITE}) {
        SCOPED_TRACE(command);
        Restart();
        Enter();
        Click(command);
        const int expected = command == IDC_READ ? IDS_READ_DONE : IDS_WRITE_DONE;
        EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(expected)});
        const auto frames = SimFrames();
        std::size_t off = 0;
        while (off < frames.size() && !(frames[off].kind == LineFrame::Command && frames[off].flags == 0x89 &&
                                        off > 0 && frames[off - 1].kind == LineFrame::Sbus)) {
            ++off;
        }
        ASSERT_LT(off, frames.size()) << "limit mode off after the last S.BUS frame";
        for (std::size_t i = off + 1; i < frames.size(); ++i) EXPECT_NE(frames[i].kind, LineFrame::Sbus);
        ExpectStopped();
    }
}

TEST_P(LimitCapture, AdapterFailingDuringCaptureEndsItWithOneMessage) {
    Enter();
    BreakLink();
    ASSERT_TRUE(WaitUntil([&] { return !prompter_.shown.empty(); }));
    // No check is posted once the timer is gone: those still queued run now.
    EXPECT_EQ(timers_.Running(), 0u);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_ADAPTER_FAULT)});
    EXPECT_FALSE(dlg().m_limitInput);
    EXPECT_TRUE(dlg().isVisible());
    ExpectStopped();
}

// A capture ended by a failing write cannot switch limit mode off: the next
// write does, before its first page.
TEST_P(LimitCapture, AWriteAfterACaptureEndedByAFailingWriteKeepsEveryPage) {
    if (Serial()) GTEST_SKIP() << "the failing write is the D2XX library's";
    Enter();
    BreakLink();
    ASSERT_TRUE(WaitUntil([&] { return !dlg().m_limitInput; }));
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(govsim_limit_mode(), 1) << "the governor is still in limit mode";
    govsim_set_fault(GOVSIM_FAULT_WRITE_FAILS, 0);
    WriteAChangedFirstPage();
    EXPECT_EQ(govsim_limit_mode(), 0);
}

// A failed frame is checked for while a refusal (130, 131) is shown: an adapter failing then
// ends limit input with one 120, and the Set press does not stop it again.
TEST_P(LimitCapture, AdapterFailingWhileARefusalIsShownIsReportedOnce) {
    const struct {
        int refusal;
        std::vector<int> points;
    } cases[] = {{IDS_OUT_OF_RANGE, {1024}}, {IDS_SAME_DIRECTION, {100, 300}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        OpenWindow();
        ReadFirst();
        Enter();
        prompter_.onMessage = [&](const QString& text) {
            if (text != LoadString(c.refusal)) return;
            BreakLink();
            ASSERT_TRUE(WaitUntil([&] { return !dlg().m_limitInput; })) << "the posted check ends limit input";
        };
        for (int point : c.points) {
            MoveServo(point);
            Click(IDC_LIMIT_SET);
        }
        prompter_.onMessage = nullptr;
        EXPECT_EQ(prompter_.Texts(), (std::vector<QString>{LoadString(c.refusal), LoadString(IDS_ADAPTER_FAULT)}));
        ExpectStopped();
    }
}

// A frame that failed in the last moments before the second point was taken
// is reported by the completion, and no point is stored.
TEST_P(LimitCapture, WriteFailureJustBeforeCompletionIsReported) {
    const SettingsImage before = work();
    Enter();
    MoveServo(1800);
    Click(IDC_LIMIT_SET);
    MoveServo(200);
    // The next tick fails; its posted check gets no chance to run before the press.
    BreakLink();
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!g_sbusWriteFailed.load() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(g_sbusWriteFailed.load());
    dlg().OnLimitSet();

    EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_ADAPTER_FAULT)});
    EXPECT_EQ(work().servoLimitHigh(), before.servoLimitHigh());
    EXPECT_EQ(work().servoLimitLow(), before.servoLimitLow());
    EXPECT_NE(Text(IDC_STATUS), LoadString(IDS_PRESS_WRITE));
    ExpectStopped();
}

TEST_P(LimitCapture, LinkFailureWhenSwitchingOnLeavesLimitInputOff) {
    BreakLink();
    Click(IDC_LIMIT_INPUT);
    EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_ADAPTER_FAULT)});
    ExpectStopped();
    EXPECT_EQ(SimSbusFrameCount(), 0u);
}

class NoTimer : public platform::PeriodicTimer {
public:
    std::uint32_t Start(unsigned, unsigned, platform::TimerCallback, std::uintptr_t) override { return 0; }
    void Kill(std::uint32_t) override {}
};

TEST_P(LimitCapture, TimerThatCannotStartLeavesLimitInputOff) {
    NoTimer none;
    platform::PeriodicTimer* previous = platform::SetPeriodicTimer(&none);
    Click(IDC_LIMIT_INPUT);
    platform::SetPeriodicTimer(previous);
    EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_ADAPTER_FAULT)});
    // (over a serial port the frame may still be on its way)
    EXPECT_TRUE(WaitUntil([] { return govsim_limit_mode() == 0; })) << "switched off again";
    ExpectStopped();
}

// The window gone in the middle of a capture takes its failure handler with
// it: a frame failing afterwards is noted, and no window is told.
TEST_P(LimitCapture, FailureHandlerGoesWithTheWindow) {
    Enter();
    dlg_.reset();  // straight away, without the exit check
    BreakLink();
    g_sbusWriteFailed.store(false);
    SbusTimerProc(0, 0, 0, 0, 0);
    EXPECT_TRUE(g_sbusWriteFailed.load());
    g_sbusWriteFailed.store(false);
}

INSTANTIATE_TEST_SUITE_P(Links, LimitCapture, TAVRIN_EACH_LINK, LinkName);

}  // namespace
