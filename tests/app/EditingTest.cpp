// Editing by hand: typed values, the wheel, a language switch mid-edit, the title.
#include <QAction>
#include <QFile>
#include <QInputMethodEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolTip>
#include <QWheelEvent>

#include "app/DialogFixture.h"
#include "support/OffscreenScreens.h"
#include "app/Language.h"

namespace {

// Every value box with its track bar.
const std::pair<int, int> kBoxes[] = {
    {IDC_RPM1_EDIT, IDC_RPM1_SLIDER},
    {IDC_RPM2_EDIT, IDC_RPM2_SLIDER},
    {IDC_RPM3_EDIT, IDC_RPM3_SLIDER},
    {IDC_GEAR_RATIO_EDIT, IDC_GEAR_RATIO_SLIDER},
    {IDC_POLE_NUMBER_EDIT, IDC_POLE_NUMBER_SLIDER},
    {IDC_STICK_SWITCH_EDIT, IDC_STICK_SWITCH_SLIDER},
    {IDC_GOVERNOR_GAIN_EDIT, IDC_GOVERNOR_GAIN_SLIDER},
    {IDC_LOW_LIMIT_HOVER_EDIT, IDC_LOW_LIMIT_HOVER_SLIDER},
    {IDC_LOW_LIMIT_IDLEUP_EDIT, IDC_LOW_LIMIT_IDLEUP_SLIDER},
    {IDC_FEED_FORWARD_EDIT, IDC_FEED_FORWARD_SLIDER},
    {IDC_RPM_UP_DELAY_EDIT, IDC_RPM_UP_DELAY_SLIDER},
    {IDC_RPM_DOWN_DELAY_EDIT, IDC_RPM_DOWN_DELAY_SLIDER},
    {IDC_START_DELAY_EDIT, IDC_START_DELAY_SLIDER},
    {IDC_GOVERNOR_ON_RPM_EDIT, IDC_GOVERNOR_ON_RPM_SLIDER},
};

// Drives the value boxes, track bars and combo boxes of a real window with key and wheel events,
// then compares complete snapshots of the window. The class has no LinkKind parameter, so the cast
// in the base SetUp finds none and the tests run over the default D2xx link.
class Editing : public DialogFixture {
protected:
    // The base opens the window first, then the language is fixed to Japanese, because some tests
    // expect Japanese literals such as the title's 新規. The events must run before a test reads any
    // text: only then has the change reached the window.
    void SetUp() override {
        DialogFixture::SetUp();
        ApplyLanguage(Language::Japanese);
        QCoreApplication::processEvents();
    }
    // Removes the choice that a test may have stored through the language menu, so that it does
    // not carry over into later tests. The window is still open here and takes the switch back;
    // the base closes it last.
    void TearDown() override {
        StoreLanguage(std::nullopt);
        ApplyLanguage(Language::Japanese);
        QCoreApplication::processEvents();
        DialogFixture::TearDown();
    }

    QLineEdit* Box(int id) { return dlg().Item<QLineEdit>(id); }

    // Types `text` over what the box shows, without committing it.
    void Type(int id, const QString& text) {
        // Focus and selection come first, so that the first key replaces the old text. An empty
        // `text` would send no key at all, so Backspace deletes the selection instead.
        QLineEdit* box = Box(id);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        if (text.isEmpty()) QTest::keyClick(box, Qt::Key_Backspace);
        bool ascii = true;
        // QTest's key clicks carry ASCII characters only. A single character from 0x80 up, such as
        // the full-width １ (U+FF11), sends the whole string by the input method path below.
        for (QChar ch : text) ascii = ascii && ch.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(box, text);
            return;
        }
        // Full-width digits come from an input method, committed at once.
        QInputMethodEvent commit;
        // The committed string replaces the selection, just as typed keys would.
        commit.setCommitString(text);
        QApplication::sendEvent(box, &commit);
    }
    void KeyIn(int id, int key) { QTest::keyClick(Box(id), static_cast<Qt::Key>(key)); }

    // What the user sees and what would be written or saved.
    struct State {
        // A copy of the settings, with the positions and texts in the order of kBoxes. The
        // defaulted comparison covers all three, so a test also notices a change in a box it never
        // touched.
        SettingsImage image;
        std::vector<int> positions;
        QStringList texts;
        bool operator==(const State&) const = default;
    };
    State Now() {
        State s{work(), {}, {}};
        for (const auto& [box, slider] : kBoxes) {
            s.positions.push_back(Slider(slider)->value());
            s.texts << Text(box);
        }
        return s;
    }

    // The gear ratio's track bar counts hundredths: position 850 is typed and shown as "8.50". The
    // other boxes use the position itself.
    static int Scale(int box) { return box == IDC_GEAR_RATIO_EDIT ? 100 : 1; }
    static QString Typed(int box, int position) {
        return Scale(box) == 1 ? QString::number(position) : QString::asprintf("%.2f", position / 100.0);
    }

    // One notch: up over a track bar (towards its maximum), down over a combo
    // box (to the next item).
    void Wheel(QWidget* w) {
        const QPointF local = w->rect().center();
        // Qt counts 120 units of angle to one notch, positive for up.
        const int delta = qobject_cast<QSlider*>(w) != nullptr ? 120 : -120;
        QWheelEvent e(local, w->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        // Sent straight to the widget, so Qt does not hand out focus by the widget's wheel policy,
        // as it may for events from the window system. If the widget ignores the event, Qt passes
        // it on to the parents, which is how the page gets to scroll.
        QApplication::sendEvent(w, &e);
    }

    // The record is cleared when a window is opened, not by Show(), so this covers every message
    // since the last OpenWindow().
    bool Asked() const { return !prompter_.shown.empty(); }
};

// A typed value moves everything a move of the track bar to the same place
// moves; Enter commits it and ends nothing.
TEST_F(Editing, TypedValueFollowsAsATrackBarMoveForEveryBox) {
    for (const auto& [box, slider] : kBoxes) {
        for (bool atMaximum : {false, true}) {
            const int position = atMaximum ? Slider(slider)->maximum() : Slider(slider)->minimum() + 1;
            SCOPED_TRACE(QStringLiteral("box %1 at %2").arg(box).arg(position).toStdString());
            // Both ways start from the same defaults. The track bar move gives the reference, and
            // the typed value has to reproduce all of it: image, positions and texts.
            Show(Defaults());
            Move(slider, position);
            const State moved = Now();

            Show(Defaults());
            Type(box, Typed(box, position));
            KeyIn(box, Qt::Key_Return);
            EXPECT_TRUE(Now() == moved);
            // Typing sets the modified flag, and it stays set while a value is pending. Once it is
            // clear, leaving the box has nothing more to commit.
            EXPECT_FALSE(Box(box)->isModified());
            EXPECT_TRUE(dlg().isVisible());
            EXPECT_FALSE(Asked()) << "Enter in a value box starts no exit check";
        }
    }
    EXPECT_FALSE(Box(IDC_RPM1_EDIT)->isReadOnly());
    EXPECT_TRUE(Box(IDC_DEVICE_ID)->isReadOnly()) << "the ID cannot be changed";
}

TEST_F(Editing, TypedValuesInTheUnitAndStepOfTheTrackBar) {
    struct Case {
        int box;
        const char* typed;
        int position;  // -1: refused
    };
    // Positions are the typed value times the scale, rounded to the nearest step: "8.257" gives
    // 825.7 and so 826, while "1800.4" gives 1800. A comma serves as a decimal point, and spaces
    // around the number are ignored. The pairs 699/700 and 4000/4001 sit on either side of the
    // range's ends. "18OO" is spelt with letters.
    const Case cases[] = {
        {IDC_RPM1_EDIT, "1800", 1800},    {IDC_RPM1_EDIT, " 700 ", 700},    {IDC_RPM1_EDIT, "4000", 4000},
        {IDC_RPM1_EDIT, "1800.4", 1800},  {IDC_RPM1_EDIT, "699", -1},       {IDC_RPM1_EDIT, "4001", -1},
        {IDC_RPM1_EDIT, "", -1},          {IDC_RPM1_EDIT, "18OO", -1},      {IDC_RPM1_EDIT, "1e30", -1},
        {IDC_RPM1_EDIT, "１８００", 1800}, {IDC_GEAR_RATIO_EDIT, "８．５", 850},
        {IDC_GEAR_RATIO_EDIT, "8.5", 850}, {IDC_GEAR_RATIO_EDIT, "12,34", 1234}, {IDC_GEAR_RATIO_EDIT, "1", 100},
        {IDC_GEAR_RATIO_EDIT, "8.257", 826}, {IDC_GEAR_RATIO_EDIT, "50.00", 5000},
        {IDC_GEAR_RATIO_EDIT, "0.99", -1}, {IDC_GEAR_RATIO_EDIT, "50.01", -1}, {IDC_GEAR_RATIO_EDIT, "-8", -1},
        {IDC_POLE_NUMBER_EDIT, "24", 24}, {IDC_POLE_NUMBER_EDIT, "1", -1},  {IDC_POLE_NUMBER_EDIT, "25", -1},
        {IDC_START_DELAY_EDIT, "2", 2},   {IDC_START_DELAY_EDIT, "21", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: \"%2\"").arg(c.box).arg(c.typed).toStdString());
        Show(Defaults());
        const State before = Now();
        int slider = 0;
        for (const auto& [box, s] : kBoxes) {
            if (box == c.box) slider = s;
        }
        Type(c.box, QString::fromUtf8(c.typed));
        KeyIn(c.box, Qt::Key_Return);
        if (c.position >= 0) {
            EXPECT_EQ(Slider(slider)->value(), c.position);
            // The box is rewritten in its own format, not left as typed: "8.257" becomes "8.26"
            // and full-width digits become plain ones.
            EXPECT_EQ(Text(c.box), Typed(c.box, c.position)) << "the box shows what was taken";
            // Picks the stored field for the four boxes used in the table; the last branch takes
            // whatever is left as the start delay. A case for another box needs a branch of its
            // own here.
            const int stored = c.box == IDC_RPM1_EDIT       ? work().rpm1()
                               : c.box == IDC_GEAR_RATIO_EDIT ? work().gearRatio()
                               : c.box == IDC_POLE_NUMBER_EDIT ? work().poleNumber()
                                                               : work().startDelay();
            EXPECT_EQ(stored, c.position) << "the image follows";
            continue;
        }
        // Refused: nothing moved, the typing stays to be corrected, the range is shown.
        EXPECT_TRUE(Now().image == before.image);
        // The snapshots are compared in part, because the refused typing is still in the box and
        // the texts therefore differ. After Esc the full comparison holds again.
        EXPECT_EQ(Now().positions, before.positions);
        EXPECT_EQ(Text(c.box), QString::fromUtf8(c.typed));
        EXPECT_TRUE(Box(c.box)->isModified());
        // QToolTip::text() is empty while no tip is showing, so a match with the box's range text
        // means the tip is on screen.
        EXPECT_EQ(QToolTip::text(), Box(c.box)->toolTip());
        // Esc puts the shown value back and ends nothing.
        KeyIn(c.box, Qt::Key_Escape);
        EXPECT_TRUE(Now() == before);
        EXPECT_FALSE(Box(c.box)->isModified());
        EXPECT_TRUE(dlg().isVisible());
        EXPECT_FALSE(Asked());
    }
}

TEST_F(Editing, RangeIsToldInTheWindowsLanguage) {
    EXPECT_EQ(Box(IDC_RPM1_EDIT)->toolTip(), LoadString(IDS_VALUE_RANGE).arg("700 rpm", "4000 rpm"));
    const QString gear = Box(IDC_GEAR_RATIO_EDIT)->toolTip();
    // The limits are positions 100 and 5000, told as ratios with two decimals.
    EXPECT_TRUE(gear.startsWith("1.00") && gear.contains("～50.00")) << gear.toStdString();
    // The tip holds finished text, so it has to be built again when the language changes.
    dlg().OnCommand(ID_LANGUAGE_ENGLISH);
    QCoreApplication::processEvents();
    EXPECT_EQ(Box(IDC_RPM1_EDIT)->toolTip(), "Enter a value from 700 rpm to 4000 rpm.");
}

TEST_F(Editing, LeavingTheBoxCommitsOrPutsTheShownValueBack) {
    Show(Defaults());
    Type(IDC_RPM2_EDIT, "1800");
    QTest::keyClick(Box(IDC_RPM2_EDIT), Qt::Key_Tab);
    EXPECT_EQ(work().rpm2(), 1800);

    // A copy, not a reference, so it still holds 1800 after the next attempt. Unlike Enter, which
    // leaves a refused value to be corrected, leaving the box restores the last accepted one.
    const SettingsImage before = work();
    Type(IDC_RPM2_EDIT, "9000");
    QTest::keyClick(Box(IDC_RPM2_EDIT), Qt::Key_Tab);
    EXPECT_EQ(work(), before);
    EXPECT_EQ(Text(IDC_RPM2_EDIT), "1800") << "what is written is what the box shows";
    EXPECT_EQ(QToolTip::text(), Box(IDC_RPM2_EDIT)->toolTip());
}

// A command with a value still being typed takes the value first; one out of
// range stops the command.
TEST_F(Editing, CommandsTakeAPendingValueFirst) {
    QTemporaryDir folder;
    const QString path = folder.filePath("typed.edt");
    Show(Defaults());
    Type(IDC_RPM3_EDIT, "9999");
    // The answer is queued before the refused attempt. That attempt must not open a dialog, so the
    // answer is still there for the second Ctrl+S.
    prompter_.files.push_back({true, path, "typed.edt"});
    QTest::keyClick(Box(IDC_RPM3_EDIT), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(prompter_.fileDialogs.empty()) << "refused: no save";
    EXPECT_EQ(Text(IDC_RPM3_EDIT), "9999");

    Type(IDC_RPM3_EDIT, "1234");
    QTest::keyClick(Box(IDC_RPM3_EDIT), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(prompter_.fileDialogs.size(), 1u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(bytes.size(), static_cast<qsizetype>(SettingsImage::kSize));
    // The value is stored low byte first at offsets 36 and 37: 1234 is 0x04D2, so the bytes are D2
    // and 04, and 210 + 4 * 256 = 1234. Without the casts, D2 could be sign-extended where char is
    // signed and spoil the result.
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[36]) | (static_cast<std::uint8_t>(bytes[37]) << 8), 1234);
}

// Without the focus the wheel scrolls the page; with it, the control takes it.
TEST_F(Editing, WheelChangesAControlOnlyWithTheFocus) {
    const std::pair<const char*, int> controls[] = {
        {"track bar", IDC_RPM1_SLIDER},
        {"combo box without handler", IDC_SV2_CHANNEL},
        {"combo box with handler", IDC_KILL_SWITCH_CHANNEL},
    };
    const auto value = [](QWidget* w) {
        if (auto* s = qobject_cast<QSlider*>(w)) return s->value();
        return qobject_cast<QComboBox*>(w)->currentIndex();
    };
    for (const auto& [name, id] : controls) {
        SCOPED_TRACE(name);
        // This destroys the previous window, so the scroll area, its bar and the control have to
        // be looked up again in each round.
        OpenWindow();  // before any read: all zeros, as on the first start
        auto* area = dlg().findChild<QScrollArea*>();
        ASSERT_NE(area, nullptr);
        QScrollBar* bar = area->verticalScrollBar();
        // Starting from the middle leaves room both ways, since the track bar's notch goes up and
        // the combo boxes' goes down.
        bar->setRange(0, 400);  // as on a screen where the page scrolls
        bar->setValue(200);
        QWidget* w = dlg().Item(id);
        const int before = value(w);
        const SettingsImage image = work();
        Button(IDC_READ)->setFocus();
        Wheel(w);
        EXPECT_EQ(value(w), before);
        EXPECT_EQ(work(), image) << "nothing packed";
        EXPECT_NE(bar->value(), 200) << "the page scrolled";

        w->setFocus();
        // The first notch moved the page, so the bar goes back to 200 before checking that a
        // focused control keeps the wheel to itself.
        bar->setValue(200);
        Wheel(w);
        EXPECT_NE(value(w), before);
        EXPECT_EQ(bar->value(), 200);
    }
}

// Notches from the window system (Qt gives a control the focus first where
// its policy asks): no control takes the focus from the wheel, and none
// changes, at any position of the page.
TEST_F(Editing, WindowSystemWheelNeverTakesTheFocusNorChangesAControl) {
    for (const int id : {IDC_SV1_CHANNEL, IDC_KILL_SWITCH_CHANNEL, IDC_RPM1_SLIDER}) {
        for (const bool atEnd : {false, true}) {
            SCOPED_TRACE(testing::Message() << id << (atEnd ? " page at its end" : ""));
            OpenWindow();
            Show(Defaults());
            auto* area = dlg().findChild<QScrollArea*>();
            ASSERT_NE(area, nullptr);
            QWidget* w = dlg().Item(id);
            area->ensureWidgetVisible(w);
            if (atEnd) area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
            // With the page at its end the control may be scrolled out of view. A notch could not
            // land on it there, so that combination is passed over.
            if (!area->viewport()->rect().contains(w->mapTo(area->viewport(), w->rect().center()))) continue;
            Button(IDC_READ)->setFocus();
            const SettingsImage image = work();
            // Compared on its own because a choice in this box reaches the document's image only
            // with the next pack.
            const int index = Combo(IDC_SV1_CHANNEL)->currentIndex();
            for (int notch = 0; notch < 3; ++notch) WindowSystemWheel(w, qobject_cast<QSlider*>(w) ? 120 : -120);
            EXPECT_EQ(QApplication::focusWidget(), Button(IDC_READ));
            EXPECT_EQ(Combo(IDC_SV1_CHANNEL)->currentIndex(), index);
            EXPECT_EQ(dlg().ShownImage(), image) << "no setting changed";
        }
    }
}

// A language switch changes texts only: a choice not yet taken, a track bar
// and a value being typed stay.
TEST_F(Editing, LanguageSwitchKeepsPendingEdits) {
    Show(Defaults());
    Combo(IDC_SV1_CHANNEL)->setFocus();
    const int sv1 = Combo(IDC_SV1_CHANNEL)->currentIndex();
    QTest::keyClick(Combo(IDC_SV1_CHANNEL), Qt::Key_Down);
    ASSERT_EQ(Combo(IDC_SV1_CHANNEL)->currentIndex(), sv1 + 1);
    Slider(IDC_STICK_SWITCH_SLIDER)->setFocus();
    QTest::keyClick(Slider(IDC_STICK_SWITCH_SLIDER), Qt::Key_Right);
    const int stick = Slider(IDC_STICK_SWITCH_SLIDER)->value();
    // Typed last, because moving the focus to another control would commit the value and leave
    // nothing pending.
    Type(IDC_RPM1_EDIT, "1800");

    // The window starts in Japanese, so English comes first and both steps are real changes.
    for (int language : {ID_LANGUAGE_ENGLISH, ID_LANGUAGE_JAPANESE}) {
        SCOPED_TRACE(language);
        dlg().MenuCommand(language)->trigger();
        QCoreApplication::processEvents();
        EXPECT_EQ(Combo(IDC_SV1_CHANNEL)->currentIndex(), sv1 + 1);
        EXPECT_EQ(Slider(IDC_STICK_SWITCH_SLIDER)->value(), stick);
        EXPECT_EQ(Text(IDC_STICK_SWITCH_EDIT), QString::number(stick));
        EXPECT_EQ(Text(IDC_RPM1_EDIT), "1800");
        EXPECT_TRUE(Box(IDC_RPM1_EDIT)->isModified());
    }
    EXPECT_EQ(dlg().Item<QLineEdit>(IDC_LIMIT_HIGH_LABEL)->text(), LoadString(IDS_LIMIT_HIGH));
    // Committing one box packs the others too, which is how the SV1 choice made earlier gets into
    // the image.
    KeyIn(IDC_RPM1_EDIT, Qt::Key_Return);
    EXPECT_EQ(work().rpm1(), 1800);
    EXPECT_EQ(work().sv1Channel(), sv1 + 1) << "the choice reached the image with the next pack";
    EXPECT_EQ(work().stickSwitch(), stick);
}

TEST_F(Editing, TitleShowsTheFileAndTheModifiedMark) {
    // [*] is Qt's placeholder for the modified mark. windowTitle() returns it unreplaced, so the
    // mark itself is checked through isWindowModified().
    EXPECT_EQ(dlg().windowTitle(), "Tavrin 1.0 - 新規[*]");
    EXPECT_FALSE(dlg().isWindowModified());
    Move(IDC_RPM1_SLIDER, 1800);
    EXPECT_TRUE(dlg().isWindowModified());

    QTemporaryDir folder;
    const QString path = folder.filePath("heli.edt");
    prompter_.files.push_back({true, path, "heli.edt"});
    dlg().MenuCommand(ID_FILE_SAVE)->trigger();
    EXPECT_EQ(dlg().windowTitle(), "Tavrin 1.0 - heli.edt[*]");
    EXPECT_FALSE(dlg().isWindowModified());
    Move(IDC_RPM1_SLIDER, 1900);
    EXPECT_TRUE(dlg().isWindowModified());
    // The mark follows a comparison with the saved contents, not a record of edits: 1900 differs
    // from the saved 1800, and returning to 1800 clears it.
    Move(IDC_RPM1_SLIDER, 1800);
    EXPECT_FALSE(dlg().isWindowModified()) << "back to what the file holds";
}

}  // namespace
