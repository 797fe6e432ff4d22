/*
 * Drives Read and Write through the real window, by button, menu and shortcut, against the
 * simulated governor. A scripted prompter records each message and supplies the answers, except in
 * one test that lets the platform's own box appear. Most tests begin with ReadOk(), because Write
 * is enabled only once a governor is known, then edit through the controls and write. The results
 * are checked on both sides: the messages and controls of the window, and the simulator's memory
 * and line log, which are looked at directly.
 */
#include <QAction>
#include <QCheckBox>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>

#include "app/DialogFixture.h"
#include "support/Hex.h"

namespace {

// Each runs over the D2XX library and over a serial port.
class ReadWrite : public DialogFixture, public ::testing::WithParamInterface<LinkKind> {
protected:
    // What was shown, as string numbers; -1 for a text the table does not hold.
    std::vector<int> Messages() const {
        // Each text is compared with the table's entry as it stands, so a text with values filled
        // in matches none and gives -1. The list of changes is such a text.
        std::vector<int> out;
        for (const auto& s : prompter_.shown) {
            int id = -1;
            for (int candidate : {IDS_READ_DONE, IDS_WRITE_DONE, IDS_INCOMPATIBLE, IDS_READ_ERROR,
                                  IDS_WRITE_ERROR, IDS_NO_ADAPTER, IDS_ADAPTER_FAULT}) {
                if (s.text == LoadString(candidate)) id = candidate;
            }
            out.push_back(id);
        }
        return out;
    }

    // Reads with Ctrl+R and insists on the one message, so nothing may be waiting in shown
    // beforehand. It then clears the messages, the waits and the log, and what a test finds later
    // comes from its own steps.
    void ReadOk() {
        Key(Qt::Key_R, Qt::ControlModifier);
        ASSERT_EQ(Messages(), std::vector<int>{IDS_READ_DONE});
        prompter_.shown.clear();
        RecordedSleeps::waits().clear();
        govsim_clear_log();
    }

    // Flags of the command frames on the line, unmirrored.
    static std::vector<int> FrameFlags() {
        std::vector<int> out;
        for (const auto& w : SimWrites()) {
            // Picks out the 17-byte frames that start with 0x9F and so passes over the 1000-byte
            // preamble. Byte 15 carries the flags in reversed bit order: 0xE0 on the line is 0x07
            // here.
            if (w.size() == 17 && w[0] == 0x9F) out.push_back(ReverseBits(w[15]));
        }
        return out;
    }
};

TEST_P(ReadWrite, ReadShowsTheGovernorsSettings) {
    Click(IDC_READ);

    EXPECT_EQ(Messages(), std::vector<int>{IDS_READ_DONE});
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Information);
    // The simulator's device ID 0x1234, shown in decimal.
    EXPECT_EQ(Text(IDC_DEVICE_ID), "4660");
    EXPECT_EQ(Text(IDC_RPM1_EDIT), "2000");
    EXPECT_EQ(Text(IDC_GEAR_RATIO_EDIT), "8.00");
    EXPECT_EQ(Slider(IDC_RPM2_SLIDER)->value(), 1500);
    EXPECT_TRUE(Button(IDC_RESPONSE_MIDDLE)->isChecked());
    EXPECT_EQ(Text(IDC_LIMIT_HIGH_DISPLAY), "100");
    EXPECT_TRUE(Button(IDC_WRITE)->isEnabled());
    EXPECT_TRUE(Button(IDC_LIMIT_INPUT)->isEnabled());
    EXPECT_TRUE(dlg().MenuCommand(ID_CONNECT_WRITE)->isEnabled());
    EXPECT_TRUE(dlg().GovernorKnown());
    EXPECT_EQ(work(), dlg().m_governor.m_deviceImage);

    EXPECT_EQ(RecordedSleeps::waits(), std::vector<unsigned long>{1500});
    const auto writes = SimWrites();
    // A read sends just two blocks: the preamble of 1000 bytes 0x55, and one command frame. That
    // frame's flag byte E0 is the 0x07 that also ends the sequence of a write, where it asks for
    // the verifying read-out.
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0], std::vector<std::uint8_t>(1000, 0x55));
    EXPECT_EQ(ToHex(writes[1]), "9F 00 B1 00 00 00 00 00 00 00 00 00 00 00 00 E0 36");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor is gone";
}

TEST_P(ReadWrite, MenuAndShortcutReachTheCommands) {
    // The read has to come first, since the write commands are not available without a known
    // governor. The shortcut, the menu and the button then each write once, which gives the three
    // messages at the end.
    dlg().MenuCommand(ID_CONNECT_READ)->trigger();
    EXPECT_EQ(Messages(), std::vector<int>{IDS_READ_DONE});
    Key(Qt::Key_W, Qt::ControlModifier);
    dlg().MenuCommand(ID_CONNECT_WRITE)->trigger();
    Click(IDC_WRITE);
    EXPECT_EQ(Messages(), (std::vector<int>{IDS_READ_DONE, IDS_WRITE_DONE, IDS_WRITE_DONE, IDS_WRITE_DONE}));
}

TEST_P(ReadWrite, WriteSendsTheEditedSettingsAndVerifiesThem) {
    ReadOk();
    Move(IDC_RPM1_SLIDER, 2500);
    Move(IDC_GOVERNOR_GAIN_SLIDER, 70);
    // The spare byte is set through the whole image because no slider is moved for it. It does
    // reach the governor, as memory[84] shows below, yet the verification must not fail over it.
    SettingsImage spare = work();
    spare.SetSpare84(0x77);  // never comes back: not a difference
    Show(spare);

    Key(Qt::Key_W, Qt::ControlModifier);

    EXPECT_EQ(Messages(), std::vector<int>{IDS_WRITE_DONE});
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Information);
    const auto memory = SimMemory();
    // The value is stored low byte first: 2500 is 0x09C4, so byte 32 holds 0xC4 and byte 33 holds
    // 0x09.
    EXPECT_EQ(memory[32] | (memory[33] << 8), 2500);
    EXPECT_EQ(memory[60], 70);
    EXPECT_EQ(memory[84], 0x77);
    EXPECT_NE(dlg().m_governor.m_deviceImage.checksum(), work().checksum()) << "the governor keeps its own";
    EXPECT_EQ(Text(IDC_GOVERNOR_GAIN_EDIT), "70");

    // Nine waits of 100 and one of 500, ten in all, as many as the frames sent before the
    // read-out: the one with 0xE9, eight with 0x89 and the closing one with 0x80.
    std::vector<unsigned long> waits(9, 100);
    waits.push_back(500);
    EXPECT_EQ(RecordedSleeps::waits(), waits);
    const std::vector<int> flags = {0xE9, 0x89, 0x89, 0x89, 0x89, 0x89, 0x89, 0x89, 0x89, 0x80, 0x07};
    EXPECT_EQ(FrameFlags(), flags) << "the verifying read-out follows the closing frame";
}

// A value no control can set goes to the governor only when the user says
// so, unless the governor holds it already and the user did not touch it.
TEST_P(ReadWrite, WriteAsksBeforeSendingValuesTheWindowCannotSet) {
    const struct {
        const char* what;
        bool governorHoldsIt;
        std::vector<Prompter::Answer> answers;
        int rpm1After;  // on the governor
    } cases[] = {
        {"read back unchanged", true, {}, 5000},
        {"opened, cancelled", false, {Prompter::Answer::Cancel}, 2000},
        {"opened, no", false, {Prompter::Answer::No}, 2000},
        {"opened, yes", false, {Prompter::Answer::Yes}, 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindow();
        // Put into the governor before the read, so that the value arrives in the window as the
        // governor's own. In the other cases it is shown after the read and differs from what the
        // governor holds.
        if (c.governorHoldsIt) {
            SettingsImage memory;
            govsim_get_memory(memory.data());
            memory.SetRpm1(5000);
            memory.SetChecksum(memory.ExpectedChecksum());
            govsim_set_memory(memory.data());
        }
        ReadOk();
        if (!c.governorHoldsIt) {
            SettingsImage image = work();
            image.SetRpm1(5000);
            Show(image);
        }
        // A harmless change of another setting, so the write has something to do even where 5000
        // is already on the governor.
        Move(IDC_RPM2_SLIDER, 1234);
        prompter_.shown.clear();
        prompter_.answers.assign(c.answers.begin(), c.answers.end());
        Click(IDC_WRITE);
        EXPECT_EQ(SimMemory()[32] | (SimMemory()[33] << 8), c.rpm1After);
        // In the first case no answer is scripted, so a question about the unchanged 5000 would be
        // recorded here.
        EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
        if (!c.answers.empty()) {
            ASSERT_FALSE(prompter_.shown.empty());
            EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::CancelYesNo);
            EXPECT_TRUE(prompter_.shown[0].text.contains("5000")) << prompter_.shown[0].text.toStdString();
            EXPECT_TRUE(prompter_.shown[0].text.contains("4000"));
        }
    }
}

// Bytes no control shows (a foreign file's) go to the governor only when the
// user says so; bytes the governor holds already go back without a question.
TEST_P(ReadWrite, WriteAsksBeforeSendingBytesNoControlShows) {
    const struct {
        const char* what;
        bool governorHoldsThem;
        std::vector<Prompter::Answer> answers;
        bool written;
    } cases[] = {
        {"read back unchanged", true, {}, true},
        {"opened, cancelled", false, {Prompter::Answer::Cancel}, false},
        {"opened, yes", false, {Prompter::Answer::Yes}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindow();
        SettingsImage memory;
        govsim_get_memory(memory.data());
        // Noted before any change, because these are the values that must still be there after a
        // cancelled write.
        const std::uint8_t before13 = memory[13];
        const std::uint8_t before80 = memory[80];
        if (c.governorHoldsThem) {
            memory[13] = 0xAB;
            // Flips one bit, so the byte is sure to differ whatever it held. The checksum is set
            // after both changes, or it would not match them.
            memory[80] ^= 0x10;
            memory.SetChecksum(memory.ExpectedChecksum());
            govsim_set_memory(memory.data());
        }
        ReadOk();
        if (!c.governorHoldsThem) {
            SettingsImage image = work();
            image[13] = 0xAB;
            image[80] ^= 0x10;
            Show(image);
        }
        Move(IDC_RPM2_SLIDER, 1234);
        prompter_.shown.clear();
        prompter_.answers.assign(c.answers.begin(), c.answers.end());
        Click(IDC_WRITE);
        EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
        EXPECT_EQ(SimMemory()[13], c.written ? 0xAB : before13);
        EXPECT_EQ(SimMemory()[80], c.written ? (before80 ^ 0x10) : before80);
        if (!c.answers.empty()) {
            ASSERT_FALSE(prompter_.shown.empty());
            const QString text = prompter_.shown[0].text;
            EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::CancelYesNo);
            // The question must name both foreign bytes, with the value for byte 13. Byte 34
            // belongs to RPM 2, which was moved with its slider, and must not be listed.
            EXPECT_TRUE(text.contains(LoadString(IDS_UNOWNED_LINE).arg(LoadString(IDS_VERIFY_BYTE).arg(13), "0xAB")))
                << text.toStdString();
            EXPECT_TRUE(text.contains(LoadString(IDS_VERIFY_BYTE).arg(80))) << text.toStdString();
            EXPECT_FALSE(text.contains(LoadString(IDS_VERIFY_BYTE).arg(34))) << "RPM 2 is the user's own";
        }
    }
}

// Every failure ends in one message chosen by its kind; nothing else changes.
TEST_P(ReadWrite, FailuresMapToTheirMessage) {
    enum class Op { Read, Write };
    struct Case {
        const char* name;
        int fault;
        int arg;
        Op op;
        int message;
        bool adapterOnly = false;  // a fault of the D2XX library itself
    };
    const Case cases[] = {
        {"no governor, read", GOVSIM_FAULT_GOVERNOR_ABSENT, 1, Op::Read, IDS_READ_ERROR},
        {"no governor, write", GOVSIM_FAULT_GOVERNOR_ABSENT, 1, Op::Write, IDS_WRITE_ERROR},
        {"foreign model, read", GOVSIM_FAULT_MODEL_CODE, 0x8E, Op::Read, IDS_INCOMPATIBLE},
        {"foreign model, write", GOVSIM_FAULT_MODEL_CODE, 0x8E, Op::Write, IDS_INCOMPATIBLE},
        {"purge fails, read", GOVSIM_FAULT_PURGE_FAILS, 1, Op::Read, IDS_ADAPTER_FAULT, true},
        {"purge fails, write", GOVSIM_FAULT_PURGE_FAILS, 1, Op::Write, IDS_ADAPTER_FAULT, true},
        {"preamble write fails", GOVSIM_FAULT_WRITE_FAILS, 1, Op::Read, IDS_READ_ERROR, true},
        {"page write fails", GOVSIM_FAULT_WRITE_FAILS, 3, Op::Write, IDS_WRITE_ERROR, true},
        {"broken answer, read", GOVSIM_FAULT_BROKEN_CHECKSUM, 1, Op::Read, IDS_READ_ERROR},
        {"governor keeps its old settings", GOVSIM_FAULT_IGNORE_PAGES, 1, Op::Write, IDS_WRITE_ERROR},
    };
    for (const Case& c : cases) {
        // These faults sit in the D2XX library, which a serial port does not go through, so there
        // they would have no effect.
        if (c.adapterOnly && Serial()) continue;
        SCOPED_TRACE(c.name);
        prompter_.shown.clear();
        OpenWindow();
        // A write needs a known governor, so the read has to succeed before the fault is set. A
        // read case starts from a window that has not read anything.
        if (c.op == Op::Write) {
            ReadOk();
            Move(IDC_RPM1_SLIDER, 3000);
        } else {
            prompter_.shown.clear();
        }
        // Taken after the preparation and before the fault, so the comparisons below cover only
        // the failing command.
        const SettingsImage workBefore = work();
        const SettingsImage deviceBefore = dlg().m_governor.m_deviceImage;
        const QString rpmShown = Text(IDC_RPM1_EDIT);
        govsim_set_fault(c.fault, c.arg);

        Click(c.op == Op::Read ? IDC_READ : IDC_WRITE);

        ASSERT_EQ(prompter_.shown.size(), 1u);
        EXPECT_EQ(prompter_.shown[0].text, LoadString(c.message));
        EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Error);
        EXPECT_EQ(Text(IDC_RPM1_EDIT), rpmShown) << "controls not refreshed";
        EXPECT_EQ(work().rpm1(), workBefore.rpm1());
        // A failed write does not take back the earlier read: the governor stays known and Write
        // stays enabled. After a failed first read neither is the case.
        EXPECT_EQ(dlg().GovernorKnown(), c.op == Op::Write);
        EXPECT_EQ(Button(IDC_WRITE)->isEnabled(), c.op == Op::Write);
        // m_deviceImage keeps the last image that came in whole. A foreign model's answer is kept
        // although it is refused, and with ignored pages the verification reads back 2000 where
        // 3000 was sent. In the remaining cases nothing new arrived.
        if (c.fault == GOVSIM_FAULT_MODEL_CODE) {
            EXPECT_EQ(dlg().m_governor.m_deviceImage.modelCode(), 0x8E) << "holds the foreign answer";
        } else if (c.fault == GOVSIM_FAULT_IGNORE_PAGES) {
            EXPECT_EQ(dlg().m_governor.m_deviceImage.rpm1(), 2000) << "holds the read-back";
        } else {
            EXPECT_EQ(dlg().m_governor.m_deviceImage, deviceBefore);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A serial port that hangs up in the middle is a link failure like the
// adapter's: one message, nothing changed.
TEST_P(ReadWrite, LinkGoneBeforeAWriteIsReportedOnce) {
    ReadOk();
    Move(IDC_RPM1_SLIDER, 3000);
    // Broken only after the read and the edit, so the write starts out from a known governor and
    // fails on the line itself.
    BreakLink();
    Click(IDC_WRITE);
    EXPECT_EQ(Messages(), std::vector<int>{IDS_WRITE_ERROR});
    EXPECT_EQ(SimMemory()[32] | (SimMemory()[33] << 8), 2000) << "the governor kept its settings";
}

// Read, kept in a file, changed on the governor, then the file written back:
// the governor holds what it held when the file was made.
TEST_P(ReadWrite, SettingsKeptInAFileGoBackToTheGovernor) {
    ReadOk();
    const auto original = SimMemory();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("governor.edt"));
    // The scripted file dialog hands out one entry per use. Save As takes this one, and Open needs
    // the same path pushed again further down.
    prompter_.files.push_back({true, path, QStringLiteral("governor.edt")});
    dlg().MenuCommand(ID_FILE_SAVE_AS)->trigger();
    Move(IDC_RPM1_SLIDER, 3500);
    Click(IDC_WRITE);
    ASSERT_EQ(SimMemory()[32] | (SimMemory()[33] << 8), 3500);

    prompter_.files.push_back({true, path, QStringLiteral("governor.edt")});
    dlg().MenuCommand(ID_FILE_OPEN)->trigger();
    Click(IDC_WRITE);

    // Only the two writes report anything. ReadOk() has cleared the read's message, and saving and
    // opening add none.
    EXPECT_EQ(Messages(), (std::vector<int>{IDS_WRITE_DONE, IDS_WRITE_DONE}));
    const auto memory = SimMemory();
    // Bytes 6 to 83 must be as they were. The bytes outside this range are not compared.
    for (std::size_t b = 6; b <= 83; ++b) EXPECT_EQ(memory[b], original[b]) << "byte " << b;
}

// Before a write with changes the window lists them (Cancel the default);
// ticked away, the list stays away until the program ends.
TEST_P(ReadWrite, WriteNamesWhatItWillChange) {
    // Turned on here because the fixture leaves it off: the other tests write their edits and find
    // only the write's own message.
    dlg().m_listWrites = true;
    ReadOk();
    Move(IDC_RPM1_SLIDER, 2500);
    prompter_.answers = {Prompter::Answer::Cancel};
    Key(Qt::Key_W, Qt::ControlModifier);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::WriteCancel);
    const QString list = prompter_.shown[0].text;
    EXPECT_TRUE(list.contains(QStringLiteral("2000")) && list.contains(QStringLiteral("2500")))
        << list.toStdString();
    EXPECT_EQ(SimMemory()[32] | (SimMemory()[33] << 8), 2000) << "cancelled: nothing written";

    prompter_.shown.clear();
    prompter_.answers = {Prompter::Answer::Write};
    prompter_.checks = {true};
    Click(IDC_WRITE);
    // The list comes first and counts as -1, because its text has values filled in. The report of
    // the write follows it.
    EXPECT_EQ(Messages(), (std::vector<int>{-1, IDS_WRITE_DONE}));
    ASSERT_EQ(prompter_.shown.size(), 2u);
    EXPECT_TRUE(list.endsWith(prompter_.shown[1].details))
        << "the details name what the list named";
    EXPECT_EQ(SimMemory()[32] | (SimMemory()[33] << 8), 2500);

    // A new difference that would bring the list up again if the tick had not been kept.
    Move(IDC_RPM1_SLIDER, 2600);
    prompter_.shown.clear();
    Click(IDC_WRITE);
    EXPECT_EQ(Messages(), std::vector<int>{IDS_WRITE_DONE});
    EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
}

// The list in the platform's own box: Enter and Esc are Cancel and write
// nothing; only its Write button writes, and its check box, ticked, keeps
// the list away afterwards.
TEST_P(ReadWrite, ChangeListInThePlatformsBoxWritesOnlyByItsButton) {
    dlg().m_listWrites = true;
    ReadOk();
    Move(IDC_RPM1_SLIDER, 2500);
    const auto writeButton = [](QMessageBox& box) -> QAbstractButton* {
        // Found by its text, because the order of the buttons in a message box depends on the
        // platform.
        for (QAbstractButton* b : box.buttons()) {
            if (b->text() == LoadString(IDS_BUTTON_WRITE))
                return b;
        }
        return nullptr;
    };
    const struct {
        const char* what;
        std::function<void(QMessageBox&)> answer;
        bool written;
    } cases[] = {
        {"Enter", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Return); }, false},
        {"Esc", [](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, false},
        {"ticked, Write",
         [&writeButton](QMessageBox& box) {
             ASSERT_NE(box.checkBox(), nullptr);
             box.checkBox()->setChecked(true);
             ASSERT_NE(writeButton(box), nullptr);
             writeButton(box)->click();
         },
         true},
    };
    // The edit to 2500 stays in place through Enter and Esc, which write nothing, so each row has
    // a change to list. The row that writes must be last, since it switches the list off.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a scripted prompter the window shows the platform's own box. The script is kept
        // so that it can be put back.
        Prompter* scripted = SetPrompter(nullptr);
        bool asked = false;
        // Queued before the click, because Click() does not return while the box is open. The
        // timer fires inside the box's own event loop and answers from there.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            asked = true;
            // What follows the list (the write's message) is the script's.
            SetPrompter(scripted);
            c.answer(*box);
        });
        Click(IDC_WRITE);
        // Repeated in case the timer found no box and left early, so that the script is in place
        // again for what follows.
        SetPrompter(scripted);
        EXPECT_TRUE(asked);
        EXPECT_EQ(SimMemory()[32] | (SimMemory()[33] << 8), c.written ? 2500 : 2000);
        EXPECT_EQ(dlg().m_listWrites, !c.written);
    }
}

// Enter clicks the focused button: a close cancelled while Write holds the
// focus must not leave the next Enter writing, even with the list ticked away.
TEST_P(ReadWrite, ACancelledCloseLeavesNoEnterThatWrites) {
    ReadOk();
    Move(IDC_RPM1_SLIDER, 2500);
    // With the list off, Write would send at once, so an Enter that still reached the button would
    // show up in the governor's memory.
    dlg().m_listWrites = false;
    Button(IDC_WRITE)->setFocus();
    ASSERT_EQ(dlg().focusWidget(), Button(IDC_WRITE));
    // The first answer is for the exit question. The second is for a question that the Enter may
    // bring up, so that it does not count as unexpected.
    prompter_.answers = {Prompter::Answer::Cancel, Prompter::Answer::Cancel};

    Key(Qt::Key_Escape);
    ASSERT_EQ(prompter_.shown.size(), 1u) << "the exit question";
    Key(Qt::Key_Return);

    EXPECT_EQ(SimMemory()[32] | (SimMemory()[33] << 8), 2000) << "nothing written";
    // The focus must have moved off Write after the cancelled close: that is what keeps the Enter
    // from writing.
    EXPECT_NE(dlg().focusWidget(), Button(IDC_WRITE));
    EXPECT_TRUE(dlg().isVisible());
    EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
}

INSTANTIATE_TEST_SUITE_P(Links, ReadWrite, TAVRIN_EACH_LINK, LinkName);

}  // namespace
