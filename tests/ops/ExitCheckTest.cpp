/*
 * Drives the settings window of the governor program against a simulated governor and checks what
 * closing it asks, writes, saves or loses. A test puts the window in some state, scripts the
 * replies in prompter_.answers and prompter_.files, closes, then compares the recorded questions,
 * the simulator's memory and writes, and any saved file. The fixture and the simulator keep state
 * between steps, so prompter_.shown has to be cleared after the setup steps for a comparison to
 * cover the close alone.
 */
#include <QAction>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "app/DialogFixture.h"
#include "support/WatchedTimer.h"

namespace {

class ExitCheck : public DialogFixture {
protected:
    // Leaves the window and the simulated governor agreeing, with both records emptied, so that
    // SimWrites() and prompter_ afterwards show only what the test itself causes. A failed ASSERT
    // here returns from Read() alone: the two clears are skipped and the calling test runs on.
    void Read() {
        Click(IDC_READ);
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_READ_DONE)});
        prompter_.shown.clear();
        govsim_clear_log();
    }
    // Escape takes the dialog's own closing path, questions included. The key press alone proves
    // nothing, because a Cancel reply leaves the window visible; that is why tests look at
    // Closed() afterwards.
    void Close() { Key(Qt::Key_Escape); }
    bool Closed() const { return !dlg_->isVisible(); }
};

TEST_F(ExitCheck, NothingAskedWhenTheGovernorHasEverything) {
    struct Case {
        const char* name;
        // Runs after OpenWindow(), so it acts on a fresh window in each case.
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
             // The write reports its own result through the prompter; without this clear that
             // message would be taken for a question asked at closing.
             prompter_.shown.clear();
         }},
        {"difference only in the head, checksum and byte 84",
         [this] {
             Read();
             SettingsImage image = work();
             // XOR with a nonzero value changes a byte whatever it held, so all seven positions
             // are sure to differ from what was read. Closing must still ask nothing, which shows
             // that these bytes are left out of the comparison with the governor.
             for (std::size_t i : {0, 1, 2, 3, 4, 5, 84}) image[i] ^= 0x5A;
             Show(image);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before the window opens, so a message shown while opening would fail the cases
        // that do not clear again.
        prompter_.shown.clear();
        OpenWindow();
        c.before();
        Close();
        EXPECT_TRUE(prompter_.shown.empty());
        EXPECT_TRUE(Closed());
    }
}

// Takes the same edit through the three replies. Cancel comes first because it leaves the window
// open with the edit in it, so the second Close() needs no new setup and also proves that the
// question is asked again.
TEST_F(ExitCheck, UnwrittenChangeAfterAReadOffersTheWrite) {
    Read();
    Move(IDC_RPM1_SLIDER, 2600);
    prompter_.answers = {Prompter::Answer::Cancel};
    Close();
    ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION)});
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Question);
    EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::KeepWrite);
    EXPECT_FALSE(Closed()) << "Cancel goes back to the window";
    EXPECT_TRUE(SimWrites().empty()) << "Cancel writes nothing";
    EXPECT_EQ(work().rpm1(), 2600);

    prompter_.shown.clear();
    prompter_.answers = {Prompter::Answer::Discard};
    Close();
    EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION)});
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(SimWrites().empty()) << "Discard writes nothing";

    OpenWindow();
    prompter_.shown.clear();
    // Discard wrote nothing, so the simulator still holds the old speed; reading it back makes the
    // move to 2600 a real difference once more.
    Read();
    Move(IDC_RPM1_SLIDER, 2600);
    prompter_.answers = {Prompter::Answer::Write};
    dlg().MenuCommand(ID_APP_EXIT)->trigger();
    EXPECT_EQ(prompter_.Texts(), (std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION), LoadString(IDS_WRITE_DONE)}));
    // The speed is stored low byte first: 2600 is 0x0A28, so byte 32 holds 0x28 (40) and byte 33
    // holds 0x0A (10), and 40 + 10 * 256 gives 2600.
    EXPECT_EQ(SimMemory()[32] | (SimMemory()[33] << 8), 2600);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(dlg().result(), QDialog::Accepted);
}

// Every edit is the document's at once: the gain's track bar and a channel
// box's choice count at closing, and a save keeps them.
TEST_F(ExitCheck, ShownButUnpackedValuesAreNotLost) {
    QTemporaryDir folder;
    struct Case {
        const char* name;
        std::function<void()> change;
        // Position in the saved file of the byte that the change must reach; shown is the value
        // expected there.
        std::size_t offset;
        std::uint8_t shown;
    };
    const Case cases[] = {
        {"the gain moved", [this] { Move(IDC_GOVERNOR_GAIN_SLIDER, 90); }, 60, 90},
        {"a channel chosen",
         [this] {
             Combo(IDC_SV1_CHANNEL)->setCurrentIndex(16);
             // Qt sends activated only when the user picks an entry, not on setCurrentIndex, so
             // the test sends it itself to stand for a real choice.
             emit Combo(IDC_SV1_CHANNEL)->activated(16);
         },
         6, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        prompter_.shown.clear();
        Read();
        c.change();
        prompter_.answers = {Prompter::Answer::Cancel};
        Close();
        EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION)});
        EXPECT_FALSE(Closed());

        // The second half starts over with a new window and the same change, so that the save is
        // tested without a closing attempt before it.
        OpenWindow();
        prompter_.shown.clear();
        Read();
        c.change();
        const QString name = QString::fromUtf8(c.name) + QStringLiteral(".edt");
        const QString path = folder.filePath(name);
        prompter_.shown.clear();
        prompter_.files = {{true, path, name}};
        dlg().OnFileSaveAs();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(static_cast<std::uint8_t>(file.readAll().at(static_cast<qsizetype>(c.offset))), c.shown);
        EXPECT_FALSE(dlg().isWindowModified()) << "saved as shown";
    }
}

// Enter on a track bar, then Enter in the platform's own box: Cancel is its
// default, so nothing is written and the window stays.
TEST_F(ExitCheck, EnterTwiceNeitherWritesNorEnds) {
    Read();
    Move(IDC_RPM1_SLIDER, 2600);
    Slider(IDC_RPM1_SLIDER)->setFocus();
    // With no scripted prompter the real message box appears. The earlier prompter is kept and put
    // back below, since the later steps of the fixture rely on it.
    Prompter* scripted = SetPrompter(nullptr);
    QString asked;
    // Must be queued before the key press: the modal box runs its own event loop inside keyClick,
    // and only this timer, firing in that loop, can answer it. Queued afterwards, it would never
    // be reached and the test would hang.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) return;
        asked = box->property("text").toString();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::keyClick(Slider(IDC_RPM1_SLIDER), Qt::Key_Return);
    SetPrompter(scripted);
    EXPECT_EQ(asked, LoadString(IDS_UNWRITTEN_QUESTION));
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(SimWrites().empty());
}

// A value typed but not committed counts when the window closes.
TEST_F(ExitCheck, ValueBeingTypedIsNotLost) {
    Read();
    auto* box = dlg().Item<QLineEdit>(IDC_RPM1_EDIT);
    box->setFocus();
    // Selecting everything makes the typed digits replace the old number instead of joining it. No
    // Enter and no change of focus follows, so the close itself has to take the value over.
    box->selectAll();
    QTest::keyClicks(box, "2600");
    prompter_.answers = {Prompter::Answer::Write};
    dlg().close();
    EXPECT_EQ(prompter_.Texts(), (std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION), LoadString(IDS_WRITE_DONE)}));
    EXPECT_EQ(SimMemory()[32] | (SimMemory()[33] << 8), 2600);
    EXPECT_TRUE(Closed());
}

// Before any read nothing can be written: the changes can be saved to a file.
TEST_F(ExitCheck, ChangeBeforeAnyReadAsksToSave) {
    QTemporaryDir folder;
    const QString path = folder.filePath("kept.edt");
    struct Case {
        const char* name;
        Prompter::Answer answer;
        // Whether a file name is scripted. Without one, the Save reply has nowhere to save, and
        // the window must stay open as it does after Cancel.
        bool fileChosen;
        bool closed;
        bool saved;
    };
    const Case cases[] = {
        {"Discard", Prompter::Answer::Discard, false, true, false},
        {"Cancel", Prompter::Answer::Cancel, false, false, false},
        {"Save, no name given", Prompter::Answer::Save, false, false, false},
        {"Save", Prompter::Answer::Save, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file left by an earlier run of the loop would make the open() check below pass or fail
        // for the wrong reason.
        QFile::remove(path);
        OpenWindow();
        Move(IDC_RPM1_SLIDER, 2600);
        prompter_.shown.clear();
        prompter_.answers = {c.answer};
        if (c.fileChosen) prompter_.files.push_back({true, path, "kept.edt"});
        Close();
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_UNSAVED_QUESTION)});
        EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::KeepSave);
        EXPECT_EQ(Closed(), c.closed);
        EXPECT_TRUE(SimWrites().empty());
        QFile file(path);
        EXPECT_EQ(file.open(QIODevice::ReadOnly), c.saved);
        if (c.saved) {
            const QByteArray bytes = file.readAll();
            ASSERT_EQ(bytes.size(), static_cast<qsizetype>(SettingsImage::kSize));
            EXPECT_EQ(static_cast<std::uint8_t>(bytes[32]) | (static_cast<std::uint8_t>(bytes[33]) << 8), 2600);
        }
        // Keeps a file entry that a case did not use from serving the next one.
        prompter_.files.clear();
    }

    // What is in the file as opened or saved is no change to ask about.
    OpenWindow();
    Move(IDC_RPM1_SLIDER, 2700);
    const QString again = folder.filePath("again.edt");
    prompter_.files.push_back({true, again, "again.edt"});
    dlg().MenuCommand(ID_FILE_SAVE_AS)->trigger();
    ASSERT_TRUE(QFile::exists(again));
    prompter_.shown.clear();
    Close();
    EXPECT_TRUE(prompter_.shown.empty());
    EXPECT_TRUE(Closed());
}

// Cancel during a capture: the capture goes on with the point already set.
TEST_F(ExitCheck, CancelLeavesACaptureRunning) {
    Read();
    Move(IDC_RPM1_SLIDER, 2600);
    Click(IDC_LIMIT_INPUT);
    ASSERT_TRUE(WaitUntil([] { return SimSbusFrameCount() >= 1; }));
    Move(IDC_SERVO_SLIDER, 1900);
    Click(IDC_LIMIT_SET);
    prompter_.shown.clear();
    prompter_.answers = {Prompter::Answer::Cancel};
    Close();
    EXPECT_FALSE(Closed());
    EXPECT_EQ(dlg().m_limitInput, 1);
    EXPECT_EQ(dlg().m_limitStep, 1) << "point 1 kept";
    EXPECT_EQ(govsim_limit_mode(), 1);
    // The count is taken after Cancel and captured by value, so the wait succeeds only if new
    // frames are sent after the question, not on those from before it.
    const std::size_t frames = SimSbusFrameCount();
    EXPECT_TRUE(WaitUntil([frames] { return SimSbusFrameCount() > frames; })) << "the servo still follows";

    prompter_.answers = {Prompter::Answer::Discard};
    Close();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(govsim_limit_mode(), 0);
}

// Unlike the test above, nothing was edited and no point was set, so the close goes straight
// through, and the capture must be ended on the way: limit mode back to 0 and no timer left to
// send frames.
TEST_F(ExitCheck, ClosingDuringCaptureStopsItFirst) {
    WatchedTimer timers;
    Read();
    Click(IDC_LIMIT_INPUT);
    ASSERT_TRUE(WaitUntil([] { return SimSbusFrameCount() >= 1; }));
    Close();
    EXPECT_TRUE(prompter_.shown.empty()) << "no 132, and nothing changed";
    EXPECT_EQ(govsim_limit_mode(), 0);
    EXPECT_EQ(SimFrames().back().flags, 0x89);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(timers.Running(), 0u) << "the S.BUS timer was killed: no frame follows";
}

TEST_F(ExitCheck, FailedWriteKeepsTheWindowOpenAndAsksAgain) {
    Read();
    Move(IDC_RPM1_SLIDER, 2600);
    // Set only after the read, which needs the governor to answer; from here on the write is what
    // fails.
    govsim_set_fault(GOVSIM_FAULT_GOVERNOR_ABSENT, 1);
    prompter_.answers = {Prompter::Answer::Write};
    Close();
    EXPECT_EQ(prompter_.Texts(), (std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION), LoadString(IDS_WRITE_ERROR)}));
    EXPECT_FALSE(Closed()) << "the settings are not lost";
    EXPECT_EQ(work().rpm1(), 2600);

    prompter_.shown.clear();
    prompter_.answers = {Prompter::Answer::Discard};
    // The failed write must not count as done: the same edit brings up the same question again,
    // and only Discard closes the window.
    Close();
    EXPECT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION)});
    EXPECT_TRUE(Closed());
}

// Both places behind (the file unsaved, the governor unwritten): the question
// names both and offers what keeps each; only Discard loses the edits.
TEST_F(ExitCheck, BothPlacesBehindAreNamedAndEachCanBeKept) {
    QTemporaryDir folder;
    const QString path = folder.filePath("heli-a.edt");
    const struct {
        const char* name;
        std::vector<Prompter::Answer> answers;
        bool closed;
        int fileRpm2;      // in the file afterwards
        int governorRpm2;  // on the governor afterwards
    } cases[] = {
        {"Cancel", {Prompter::Answer::Cancel}, false, 1500, 1500},
        {"Discard", {Prompter::Answer::Discard}, true, 1500, 1500},
        {"Save, then Discard", {Prompter::Answer::Save, Prompter::Answer::Discard}, true, 1777, 1500},
        {"Write, then Save", {Prompter::Answer::Write, Prompter::Answer::Save}, true, 1777, 1777},
        {"Save, then Cancel", {Prompter::Answer::Save, Prompter::Answer::Cancel}, false, 1777, 1500},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        OpenWindow();
        prompter_.shown.clear();
        Read();
        prompter_.files = {{true, path, "heli-a.edt"}};
        // Saving straight after the read makes file and governor agree on 1500, so the one move
        // that follows leaves both behind at once. Moving before the save would leave only the
        // governor behind.
        dlg().OnFileSaveAs();
        Move(IDC_RPM2_SLIDER, 1777);
        prompter_.shown.clear();
        prompter_.answers.assign(c.answers.begin(), c.answers.end());
        Close();
        ASSERT_FALSE(prompter_.shown.empty());
        EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::KeepSaveWrite);
        EXPECT_TRUE(prompter_.shown[0].text.contains("heli-a.edt")) << prompter_.shown[0].text.toStdString();
        EXPECT_TRUE(prompter_.shown[0].text.contains(LoadString(IDS_UNKEPT_GOVERNOR).arg(0x1234)));
        EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
        EXPECT_EQ(Closed(), c.closed);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The casts matter here: 1777 is 0x06F1, and where char is signed the low byte 0xF1 would
        // read as -15 instead of 241 and spoil the sum 241 + 6 * 256.
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[34]) | (static_cast<std::uint8_t>(bytes[35]) << 8), c.fileRpm2);
        EXPECT_EQ(SimMemory()[34] | (SimMemory()[35] << 8), c.governorRpm2);
        if (!c.closed) {
            EXPECT_EQ(work().rpm2(), 1777) << "nothing lost";
        }
    }
}

// A channel chosen with the keys during a capture is the window's at once:
// closing with Write sends it.
TEST_F(ExitCheck, ChannelChosenDuringACaptureIsWrittenAtClosing) {
    Read();
    Click(IDC_LIMIT_INPUT);
    ASSERT_TRUE(WaitUntil([] { return SimSbusFrameCount() >= 1; }));
    Combo(IDC_SV1_CHANNEL)->setFocus();
    QTest::keyClick(Combo(IDC_SV1_CHANNEL), Qt::Key_Down);
    ASSERT_EQ(work().sv1Channel(), 1);
    prompter_.shown.clear();
    prompter_.answers = {Prompter::Answer::Write};
    Close();
    // Exactly two messages: ending the running capture adds none of its own, and the write still
    // goes through.
    EXPECT_EQ(prompter_.Texts(), (std::vector<QString>{LoadString(IDS_UNWRITTEN_QUESTION), LoadString(IDS_WRITE_DONE)}));
    EXPECT_EQ(SimMemory()[6], 1) << "SV1 as chosen";
    EXPECT_TRUE(Closed());
}

}  // namespace
