#include <QAction>

#include "app/DialogFixture.h"

namespace {

class ExitCheck : public DialogFixture {
protected:
    void Read() {
        Click(IDC_READ);
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_READ_DONE)});
        prompter_.shown.clear();
        govsim_clear_log();
    }
    void Close() { Key(Qt::Key_Escape); }
    bool Closed() const { return !dlg_->isVisible(); }
};

TEST_F(ExitCheck, NothingAskedWhenTheGovernorHasEverything) {
    struct Case {
        const char* name;
        std::function<void()> before;
    };
    const Case cases[] = {
        {"no read, no change", [] {}},
        {"right after a read", [this] { Read(); }},
        {"after a write",
         [this] {
             Read();
             Move(IDC_RPM1_SLIDER, 2600);
             Click(IDC_WRITE);
             prompter_.shown.clear();
         }},
        {"difference only in the head, checksum and byte 84",
         [this] {
             Read();
             for (std::size_t i : {0, 1, 2, 3, 4, 5, 84}) work()[i] ^= 0x5A;
         }},
        {"only the gain moved",
         [this] {
             Read();
             Move(IDC_GOVERNOR_GAIN_SLIDER, 90);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompter_.shown.clear();
        OpenWindow();
        c.before();
        Close();
        EXPECT_TRUE(prompter_.shown.empty());
        EXPECT_TRUE(Closed());
    }
}

TEST_F(ExitCheck, UnwrittenChangeAfterAReadOffersTheWrite) {
    Read();
    Move(IDC_RPM1_SLIDER, 2600);
    prompter_.answers = {Prompter::Answer::No};
    Close();
    ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION)});
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(SimWrites().empty()) << "No writes nothing";

    OpenWindow();
    prompter_.shown.clear();
    Read();
    Move(IDC_RPM1_SLIDER, 2600);
    prompter_.answers = {Prompter::Answer::Yes};
    dlg().MenuCommand(ID_APP_EXIT)->trigger();
    EXPECT_EQ(prompter_.Texts(), (std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION), LoadString(IDS_WRITE_DONE)}));
    EXPECT_EQ(SimMemory()[32] | (SimMemory()[33] << 8), 2600);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(dlg().result(), QDialog::Accepted);
}

TEST_F(ExitCheck, ChangeBeforeAnyReadIsDiscardedWithAWarning) {
    Move(IDC_RPM1_SLIDER, 2600);
    Close();
    ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_DISCARD_CHANGES)});
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::Ok);
    EXPECT_TRUE(Closed());
}

TEST_F(ExitCheck, ClosingDuringCaptureStopsItFirst) {
    Read();
    Click(IDC_LIMIT_INPUT);
    ASSERT_TRUE(WaitUntil([] { return SimSbusFrameCount() >= 1; }));
    Close();
    EXPECT_TRUE(prompter_.shown.empty()) << "no 132, and nothing changed";
    EXPECT_EQ(govsim_limit_mode(), 0);
    EXPECT_EQ(SimFrames().back().flags, 0x89);
    EXPECT_TRUE(Closed());
    const std::size_t frames = SimSbusFrameCount();
    QTest::qWait(120);
    EXPECT_EQ(SimSbusFrameCount(), frames);
}

TEST_F(ExitCheck, FailedWriteKeepsTheWindowOpenAndAsksAgain) {
    Read();
    Move(IDC_RPM1_SLIDER, 2600);
    govsim_set_fault(GOVSIM_FAULT_GOVERNOR_ABSENT, 1);
    prompter_.answers = {Prompter::Answer::Yes};
    Close();
    EXPECT_EQ(prompter_.Texts(), (std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION), LoadString(IDS_WRITE_ERROR)}));
    EXPECT_FALSE(Closed()) << "the settings are not lost";
    EXPECT_EQ(work().rpm1(), 2600);

    prompter_.shown.clear();
    prompter_.answers = {Prompter::Answer::No};
    Close();
    EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION)});
    EXPECT_TRUE(Closed());
}

}  // namespace
