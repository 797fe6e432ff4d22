// Edit > Undo and Redo: named for their step in the window's language,
// enabled when there is a step, reached by their keys; a value being typed
// keeps the keys to its box.
#include <QAction>
#include <QMenuBar>
#include <cstring>

#include "app/DialogFixture.h"
#include "app/Language.h"

namespace {

class Undo : public DialogFixture {
protected:
    void TearDown() override {
        ApplyLanguage(Language::Japanese);
        QCoreApplication::processEvents();
        DialogFixture::TearDown();
    }
    QAction* UndoCommand() { return dlg().MenuCommand(ID_EDIT_UNDO); }
    QAction* RedoCommand() { return dlg().MenuCommand(ID_EDIT_REDO); }
    int Gain() { return dlg().m_doc.Value(model::Setting::GovernorGain); }
    // A drag of the gain's track bar over `positions`.
    void Drag(std::initializer_list<int> positions) {
        QSlider* slider = Slider(IDC_GOVERNOR_GAIN_SLIDER);
        slider->setFocus(Qt::MouseFocusReason);
        slider->setSliderDown(true);
        for (int p : positions)
            slider->setSliderPosition(p);
        slider->setSliderDown(false);
    }
};

TEST_F(Undo, EditMenuNamesItsStepsInEitherLanguageAndTheKeysReachIt) {
    const struct {
        Language language;
        QString edit, undo, redo, undoGain, redoGain, undoResponse;
    } cases[] = {
        {Language::Japanese, "編集(&E)", "元に戻す(&U)", "やり直し(&R)",
         "元に戻す(&U): ガバナーゲイン 45 %", "やり直し(&R): ガバナーゲイン 45 %",
         "元に戻す(&U): 制御レスポンス Quick, ガバナーゲイン 60 %"},
        {Language::English, "&Edit", "&Undo", "&Redo", "&Undo Governor Gain 45 %",
         "&Redo Governor Gain 45 %", "&Undo Control Response Quick, Governor Gain 60 %"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit.toStdString());
        OpenWindow();
        ApplyLanguage(c.language);
        QCoreApplication::processEvents();
        QStringList titles;
        for (QAction* menu : dlg().findChild<QMenuBar*>()->actions())
            titles << menu->text();
        EXPECT_TRUE(titles.contains(c.edit)) << titles.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(UndoCommand()->text(), c.undo);
        EXPECT_EQ(RedoCommand()->text(), c.redo);
        EXPECT_FALSE(UndoCommand()->isEnabled());
        EXPECT_FALSE(RedoCommand()->isEnabled());

        // A preset names the response and the gain it brings.
        const int start = Gain();
        Click(IDC_RESPONSE_QUICK);
        EXPECT_EQ(UndoCommand()->text(), c.undoResponse);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Gain(), start);
        EXPECT_TRUE(RedoCommand()->isEnabled());

        Drag({50, 47, 45});  // one step, named for where it ended
        EXPECT_EQ(UndoCommand()->text(), c.undoGain);
        EXPECT_TRUE(UndoCommand()->isEnabled());
        EXPECT_FALSE(RedoCommand()->isEnabled()) << "a new edit drops the redo";

        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Gain(), start);
        EXPECT_EQ(Text(IDC_GOVERNOR_GAIN_EDIT), QString::number(start));
        EXPECT_EQ(Slider(IDC_GOVERNOR_GAIN_SLIDER)->value(), start);
        EXPECT_EQ(RedoCommand()->text(), c.redoGain);
        EXPECT_TRUE(RedoCommand()->isEnabled());
        EXPECT_FALSE(UndoCommand()->isEnabled());

        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Gain(), 45);
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Gain(), start);
        Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Gain(), 45);
    }
}

// While a value is being typed, Ctrl+Z is its box's own (the typing is taken
// back, the window's settings stay); once taken, the keys are the window's
// again, also with the focus still in the box.
TEST_F(Undo, TypingKeepsTheKeysToItsBoxUntilTaken) {
    QLineEdit* box = dlg().Item<QLineEdit>(IDC_GOVERNOR_GAIN_EDIT);
    const int start = Gain();
    box->setFocus(Qt::TabFocusReason);
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("77"));
    ASSERT_TRUE(box->isModified());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box->text(), QString::number(start)) << "the box's own undo";
    EXPECT_EQ(Gain(), start);
    EXPECT_EQ(dlg().m_doc.History().UndoCount(), 0u);

    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("77"));
    QTest::keyClick(box, Qt::Key_Return);
    ASSERT_EQ(Gain(), 77);
    ASSERT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Gain(), start);
    EXPECT_EQ(box->text(), QString::number(start));
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Gain(), 77);
}

// Undo and redo never write: a read undone leaves the governor and its
// origin as they were, and the modified mark follows the settings.
TEST_F(Undo, UndoingAReadChangesOnlyTheWindow) {
    SettingsImage governor;
    govsim_get_memory(governor.data());
    governor.SetRpm2(1777);
    governor.SetChecksum(governor.ExpectedChecksum());
    govsim_set_memory(governor.data());
    Click(IDC_READ);
    ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_READ_DONE)});
    prompter_.shown.clear();
    const SettingsImage read = work();
    Drag({70});
    govsim_clear_log();
    unsigned char memory[GOVSIM_IMAGE_SIZE];
    govsim_get_memory(memory);

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(work(), read);
    EXPECT_FALSE(dlg().SettingsModified());
    EXPECT_EQ(UndoCommand()->text(), LoadString(IDS_UNDO_NAMED).arg(LoadString(IDS_STEP_READ)));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(work().SameSettings(model::FactoryImage()));
    EXPECT_TRUE(dlg().GovernorKnown()) << "the governor read stays what Write is measured against";
    EXPECT_EQ(Text(IDC_DEVICE_ID), QString::number(read.deviceId())) << "the ID is the governor's";
    EXPECT_TRUE(dlg().SettingsModified());
    Key(Qt::Key_Y, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Gain(), 70);

    unsigned char after[GOVSIM_IMAGE_SIZE];
    govsim_get_memory(after);
    EXPECT_EQ(std::memcmp(memory, after, sizeof memory), 0);
    EXPECT_EQ(govsim_log_count(), 0u) << "nothing on the line";
    EXPECT_TRUE(prompter_.shown.empty());
}

// During limit input the capture owns the limit points: Undo and Redo are
// off, keys included; the points it stores are one step.
TEST_F(Undo, LimitInputDisablesUndoAndItsPointsAreOneStep) {
    Click(IDC_READ);
    prompter_.shown.clear();
    Drag({70});
    const SettingsImage beforeCapture = work();
    Click(IDC_LIMIT_INPUT);
    ASSERT_TRUE(dlg().m_limitInput);
    EXPECT_FALSE(UndoCommand()->isEnabled());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Gain(), 70);
    Move(IDC_SERVO_SLIDER, 1800);
    Click(IDC_LIMIT_SET);
    Move(IDC_SERVO_SLIDER, 200);
    Click(IDC_LIMIT_SET);
    ASSERT_FALSE(dlg().m_limitInput);
    ASSERT_NE(work(), beforeCapture);
    EXPECT_TRUE(UndoCommand()->isEnabled());
    EXPECT_EQ(UndoCommand()->text(), LoadString(IDS_UNDO_NAMED).arg(LoadString(IDS_STEP_CAPTURE)));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(work(), beforeCapture);
    EXPECT_EQ(Text(IDC_LIMIT_HIGH_DISPLAY),
              QString::number(CorvanDlg::ServoRawToDisplay(beforeCapture.servoLimitHigh())));
}

}  // namespace
