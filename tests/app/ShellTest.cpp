/*
 * Checks the window's shell: which controls, menus, texts and sizes it has, what Enter, Escape,
 * Tab and the arrow keys do, and what a screen reader is told. The dialog tests share one fixture,
 * which supplies the dialog, lookups of controls by number, a prompter loaded with answers
 * beforehand and a simulated governor that can be told to fail. They set focus or state, send keys
 * or trigger commands, then compare widgets, the document's values or the settings image. On
 * Windows one further test, outside the fixture, opens the running mark and reads its access list.
 */
#include <QAccessible>
#include <algorithm>
#include <QAction>
#include <QRegularExpression>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>

#include "app/CAboutDlg.h"
#include "app/DialogFixture.h"
#include "app/RunningMark.h"

#if defined(_WIN32)
#include <aclapi.h>
#include <windows.h>
#endif

namespace {

using Shell = DialogFixture;

TEST_F(Shell, StartsWithWritingAndLimitInputDisabled) {
    // windowTitle() returns the text with Qt's [*] placeholder still in it; the mark shows only
    // while the window is flagged as modified, so the flag is checked on its own.
    EXPECT_EQ(dlg().windowTitle(), "Tavrin 1.0 - 新規[*]");  // new: no file, no governor, nothing modified
    EXPECT_FALSE(dlg().isWindowModified());
    EXPECT_FALSE(Button(IDC_WRITE)->isEnabled());
    EXPECT_FALSE(Button(IDC_LIMIT_INPUT)->isEnabled());
    EXPECT_FALSE(dlg().MenuCommand(ID_CONNECT_WRITE)->isEnabled());
    EXPECT_FALSE(Slider(IDC_SERVO_SLIDER)->isEnabled());
    EXPECT_FALSE(Button(IDC_LIMIT_SET)->isEnabled());
    EXPECT_TRUE(Button(IDC_READ)->isEnabled());
    EXPECT_EQ(govsim_is_open(), 1) << "the adapter was opened";
    EXPECT_EQ(Text(IDC_LIMIT_HIGH_LABEL), "上");
    EXPECT_EQ(Text(IDC_LIMIT_LOW_LABEL), "下");
    EXPECT_EQ(Slider(IDC_SERVO_SLIDER)->value(), 1024);
    // Nothing was read yet: the factory settings, as Initialize sets them.
    EXPECT_EQ(Slider(IDC_RPM1_SLIDER)->value(), 2000);
    // The track bar counts hundredths: position 800 stands beside 8.00 in the box.
    EXPECT_EQ(Slider(IDC_GEAR_RATIO_SLIDER)->value(), 800);
    EXPECT_EQ(Text(IDC_GEAR_RATIO_EDIT), "8.00");
    EXPECT_EQ(Combo(IDC_SV1_CHANNEL)->currentText(), "1");
    EXPECT_TRUE(Button(IDC_GOVERNOR_DISABLED)->isChecked());
}

// The template is 599 x 444 dialog units of 6 x 13-pixel base units at 96
// DPI, whatever font stands in: a client area of 899 x 722 below the menu.
TEST_F(Shell, WindowHasTheTemplatesSizeAtItsBaseUnits) {
    // Adding half the divisor before dividing rounds to the nearest pixel in integer arithmetic.
    // At 96 DPI the base is 6 x 13, so the width is (599 * 6 + 2) / 4 = 899 and the height (444 *
    // 13 + 4) / 8 = 722. At 144 DPI the 13 scales to 19.5 and baseY becomes 20; sizes follow from
    // the rounded base units.
    const int dpiX = dlg().logicalDpiX();
    const int dpiY = dlg().logicalDpiY();
    const int baseX = (6 * dpiX + 48) / 96;
    const int baseY = (13 * dpiY + 48) / 96;
    const int menu = dlg().findChild<QMenuBar*>()->height();
    EXPECT_EQ(dlg().width(), (599 * baseX + 2) / 4);
    EXPECT_EQ(dlg().height() - menu, (444 * baseY + 4) / 8);
    if (dpiX == 96 && dpiY == 96) {
        EXPECT_EQ(dlg().width(), 899);
        EXPECT_EQ(dlg().height() - menu, 722);
    }
    // The read button: 355, 349, 78 x 24 in dialog units.
    const QRect read(Button(IDC_READ)->mapTo(&dlg(), QPoint()), Button(IDC_READ)->size());
    // At 96 DPI x is 2132 / 4 = 533, y is 4541 / 8 = 567 and the height 316 / 8 = 39. The menu's
    // height comes off y because the position was mapped to the whole dialog, menu bar included.
    EXPECT_EQ(read.x(), (355 * baseX + 2) / 4);
    EXPECT_EQ(read.y() - menu, (349 * baseY + 4) / 8);
    EXPECT_EQ(read.height(), (24 * baseY + 4) / 8);
    // The font is asked for 11-pixel glyphs at 96 DPI, as the template's font has.
    EXPECT_EQ(std::lround(dlg().font().pointSizeF() * dpiY / 72.0), (11 * dpiY + 48) / 96);
}

TEST_F(Shell, CtrlWIsInertWhileWritingIsDisabled) {
    QSignalSpy write(dlg().MenuCommand(ID_CONNECT_WRITE), &QAction::triggered);
    QSignalSpy open(dlg().MenuCommand(ID_FILE_OPEN), &QAction::triggered);
    Key(Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(write.count(), 0);
    EXPECT_TRUE(SimWrites().empty());

    dlg().EnableWriteControls(true);
    // The answer has to be queued before the key is sent, since the open command asks for it while
    // it runs.
    prompter_.files.push_back({});  // the open dialog is cancelled
    Key(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(open.count(), 1) << "the other accelerators work from the start";
}

// Every control of the window, by number, with its kind and text.
TEST_F(Shell, EveryControlIsThereWithItsText) {
    // kind must equal the exact class name, so a subclass with its own meta-object would fail.
    // text is null where it is not compared; it may be given only for buttons, because it is read
    // through a cast to QAbstractButton whose result is not tested.
    struct Control {
        int id;
        const char* kind;
        const char* text;
    };
    const Control controls[] = {
        {IDC_DEVICE_ID, "QLineEdit", nullptr},
        {IDC_NOT_USING_ID, "QCheckBox", nullptr},
        {IDC_SV1_CHANNEL, "QComboBox", nullptr}, {IDC_SV2_CHANNEL, "QComboBox", nullptr},
        {IDC_SV3_CHANNEL, "QComboBox", nullptr}, {IDC_SV4_CHANNEL, "QComboBox", nullptr},
        {IDC_KILL_SWITCH_CHANNEL, "QComboBox", nullptr}, {IDC_GOVERNOR_RPM_CHANNEL, "QComboBox", nullptr},
        {IDC_GOVERNOR_ONOFF_CHANNEL, "QComboBox", nullptr}, {IDC_SBUS2_RPM_SLOT, "QComboBox", nullptr},
        {IDC_GOVERNOR_ENABLED, "QRadioButton", "有効"}, {IDC_GOVERNOR_DISABLED, "QRadioButton", "無効"},
        {IDC_ONOFF_SWITCH_DISABLED, "QRadioButton", "無効"}, {IDC_ONOFF_SWITCH_ENABLED, "QRadioButton", "有効"},
        {IDC_DIGITAL_SERVO, "QRadioButton", "デジタルサーボ"}, {IDC_ANALOG_SERVO, "QRadioButton", "アナログサーボ"},
        {IDC_RPM_DISPLAY_ROTOR, "QRadioButton", "メインローター"}, {IDC_RPM_DISPLAY_ENGINE, "QRadioButton", "エンジン"},
        {IDC_REV_LIMIT_MODE, "QRadioButton", "レブリミットモード"}, {IDC_GOVERNOR_MODE, "QRadioButton", "ガバナーモード"},
        {IDC_THROTTLE_OPTIMIZE, "QRadioButton", "Optimize"}, {IDC_THROTTLE_FIXED, "QRadioButton", "Fixed"},
        {IDC_THROTTLE_TXCURVE, "QRadioButton", "Tx.Curve"},
        {IDC_SBUS2_RPM_ACT, "QRadioButton", "ACT"}, {IDC_SBUS2_RPM_INH, "QRadioButton", "INH"},
        {IDC_RESPONSE_MODERATE, "QRadioButton", "Moderate"}, {IDC_RESPONSE_MIDDLE, "QRadioButton", "Middle"},
        {IDC_RESPONSE_QUICK, "QRadioButton", "Quick"}, {IDC_RESPONSE_SILENT, "QRadioButton", "Silent"},
        {IDC_RPM1_SLIDER, "QSlider", nullptr}, {IDC_RPM1_EDIT, "QLineEdit", nullptr},
        {IDC_RPM2_SLIDER, "QSlider", nullptr}, {IDC_RPM2_EDIT, "QLineEdit", nullptr},
        {IDC_RPM3_SLIDER, "QSlider", nullptr}, {IDC_RPM3_EDIT, "QLineEdit", nullptr},
        {IDC_GEAR_RATIO_SLIDER, "QSlider", nullptr}, {IDC_GEAR_RATIO_EDIT, "QLineEdit", nullptr},
        {IDC_POLE_NUMBER_SLIDER, "QSlider", nullptr}, {IDC_POLE_NUMBER_EDIT, "QLineEdit", nullptr},
        {IDC_STICK_SWITCH_SLIDER, "QSlider", nullptr}, {IDC_STICK_SWITCH_EDIT, "QLineEdit", nullptr},
        {IDC_GOVERNOR_GAIN_SLIDER, "QSlider", nullptr}, {IDC_GOVERNOR_GAIN_EDIT, "QLineEdit", nullptr},
        {IDC_LOW_LIMIT_HOVER_SLIDER, "QSlider", nullptr}, {IDC_LOW_LIMIT_HOVER_EDIT, "QLineEdit", nullptr},
        {IDC_LOW_LIMIT_IDLEUP_SLIDER, "QSlider", nullptr}, {IDC_LOW_LIMIT_IDLEUP_EDIT, "QLineEdit", nullptr},
        {IDC_FEED_FORWARD_SLIDER, "QSlider", nullptr}, {IDC_FEED_FORWARD_EDIT, "QLineEdit", nullptr},
        {IDC_RPM_UP_DELAY_SLIDER, "QSlider", nullptr}, {IDC_RPM_UP_DELAY_EDIT, "QLineEdit", nullptr},
        {IDC_RPM_DOWN_DELAY_SLIDER, "QSlider", nullptr}, {IDC_RPM_DOWN_DELAY_EDIT, "QLineEdit", nullptr},
        {IDC_START_DELAY_SLIDER, "QSlider", nullptr}, {IDC_START_DELAY_EDIT, "QLineEdit", nullptr},
        {IDC_GOVERNOR_ON_RPM_SLIDER, "QSlider", nullptr}, {IDC_GOVERNOR_ON_RPM_EDIT, "QLineEdit", nullptr},
        {IDC_LIMIT_HIGH_LABEL, "QLineEdit", nullptr}, {IDC_LIMIT_HIGH_DISPLAY, "QLineEdit", nullptr},
        {IDC_LIMIT_LOW_LABEL, "QLineEdit", nullptr}, {IDC_LIMIT_LOW_DISPLAY, "QLineEdit", nullptr},
        {IDC_SERVO_POSITION_DISPLAY, "QLineEdit", nullptr}, {IDC_SERVO_SLIDER, "QSlider", nullptr},
        {IDC_LIMIT_INPUT, "QPushButton", "入力"}, {IDC_LIMIT_SET, "QPushButton", "設定"},
        {IDC_READ, "QPushButton", "読み込み"}, {IDC_WRITE, "QPushButton", "書き込み"},
        {IDC_STATUS, "QLabel", nullptr}, {IDC_LOGO, "QLabel", nullptr},
    };
    for (const Control& c : controls) {
        QWidget* w = dlg().Item(c.id);
        ASSERT_NE(w, nullptr) << c.id;
        EXPECT_STREQ(w->metaObject()->className(), c.kind) << c.id;
        if (c.text != nullptr) {
            EXPECT_EQ(qobject_cast<QAbstractButton*>(w)->text(), QString::fromUtf8(c.text)) << c.id;
        }
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // The value boxes beside the track bars take typed values; the other boxes only show.
            const std::vector<int> valueBoxes = {
                IDC_RPM1_EDIT, IDC_RPM2_EDIT, IDC_RPM3_EDIT, IDC_GEAR_RATIO_EDIT, IDC_POLE_NUMBER_EDIT,
                IDC_STICK_SWITCH_EDIT, IDC_GOVERNOR_GAIN_EDIT, IDC_LOW_LIMIT_HOVER_EDIT, IDC_LOW_LIMIT_IDLEUP_EDIT,
                IDC_FEED_FORWARD_EDIT, IDC_RPM_UP_DELAY_EDIT, IDC_RPM_DOWN_DELAY_EDIT, IDC_START_DELAY_EDIT,
                IDC_GOVERNOR_ON_RPM_EDIT};
            const bool valueBox = std::find(valueBoxes.begin(), valueBoxes.end(), c.id) != valueBoxes.end();
            // Works both ways: a value box must be editable, and a line edit left out of the list,
            // such as the device ID, must be read-only. A new editable box has to be added to the
            // list.
            EXPECT_EQ(edit->isReadOnly(), !valueBox) << c.id;
        }
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            // QDialog gives Enter to its default button, and an auto-default button can become
            // that. Enter would then click a button instead of ending the dialog as OK.
            EXPECT_FALSE(button->isDefault() || button->autoDefault()) << c.id;
        }
    }
    EXPECT_FALSE(dlg().Item(IDC_NOT_USING_ID)->isVisible()) << "present and hidden";
    EXPECT_TRUE(Button(IDC_LIMIT_INPUT)->isCheckable()) << "a push-like check box";
    EXPECT_FALSE(dlg().Item<QLabel>(IDC_LOGO)->pixmap().isNull());
    EXPECT_EQ(Combo(IDC_SV1_CHANNEL)->count(), 18);
    // Indexes count from 0: of 18 entries DG1 is the last but one, and the last of the 31 slots,
    // shown as 31, has index 30.
    EXPECT_EQ(Combo(IDC_SV1_CHANNEL)->itemText(16), "DG1");
    EXPECT_EQ(Combo(IDC_SBUS2_RPM_SLOT)->count(), 31);
    EXPECT_EQ(Combo(IDC_SBUS2_RPM_SLOT)->itemText(30), "31");

    // Captions are only looked up in the collected list, so extra ones, repeats and a different
    // order do not fail the test. The labels below are treated the same way.
    QStringList titles;
    for (auto* box : dlg().findChildren<QGroupBox*>()) titles << box->title();
    for (const char* title : {"ID", "S.BUSベーシック設定", "チャンネル設定", "ガバナーベーシック設定",
                              "ガバナーエクスパート設定", "サーボリミットポイント設定", "SBUS2 rpm アウト",
                              "ガバナー動作", "制御レスポンス", "スロットルデータモード"}) {
        EXPECT_TRUE(titles.contains(QString::fromUtf8(title))) << title;
    }
    QStringList labels;
    for (auto* label : dlg().findChildren<QLabel*>()) labels << label->text();
    for (const char* text : {"SV1", "キルスイッチ", "ガバナrpm", "ガバナON/OFF", "SBUS2 rpm スロット",
                             "回転数設定1", "ギヤ比設定", "ポールナンバー", "スティックスイッチ", "ガバナーゲイン",
                             "ローリミットホバリング", "ローリミットアイドルアップ", "回転数アップディレー",
                             "回転数ダウンディレー", "スタートディレー", "ガバナーオン回転数設定",
                             "フィードフォワードサイクリック", "サーボ位置", "Tavrin  Ver.1.0", "rpm", "t",
                             "p", "%", "Frm", "n"}) {
        EXPECT_TRUE(labels.contains(QString::fromUtf8(text))) << text;
    }
}

TEST_F(Shell, MenuHasItsTextsCommandsAndShortcuts) {
    struct Item {
        int id;
        const char* text;
        const char* shortcut;
    };
    const Item items[] = {
        {ID_FILE_INITIALIZE, "初期化(&I)...", ""},
        {ID_FILE_OPEN, "開く(&O)...", "Ctrl+O"},
        {ID_FILE_SAVE, "保存(&S)", "Ctrl+S"},
        {ID_FILE_SAVE_AS, "名前をつけて保存(&A)...", ""},
        {ID_APP_EXIT, "終了(&X)", "Alt+F4"},
        {ID_EDIT_UNDO, "元に戻す(&U)", "Ctrl+Z"},
        {ID_EDIT_REDO, "やり直し(&R)", "Ctrl+Y"},
        {ID_CONNECT_READ, "読み込み(&R)", "Ctrl+R"},
        {ID_CONNECT_WRITE, "書き込み(&W)", "Ctrl+W"},
        {ID_APP_ABOUT, "バージョン情報(&A)", ""},
    };
    for (const Item& item : items) {
        QAction* action = dlg().MenuCommand(item.id);
        ASSERT_NE(action, nullptr) << item.id;
        EXPECT_EQ(action->text(), QString::fromUtf8(item.text)) << item.id;
        // toString() yields the portable form by default, so the expected text does not change
        // with the platform or its language.
        EXPECT_EQ(action->shortcut().toString(), item.shortcut) << item.id;
    }
    QStringList popups;
    for (QAction* a : dlg().findChild<QMenuBar*>()->actions()) popups << a->text();
    EXPECT_EQ(popups, QStringList({"ファイル(&F)", "編集(&E)", "接続(&C)", "ヘルプ(&H)"}));
}

TEST_F(Shell, AboutBoxComesFromTheHelpMenu) {
    QString shownText;
    // Queued before the command is triggered, because the modal box keeps trigger() from returning
    // until it closes. The timer fires in the box's own event loop, collects the label texts and
    // accepts the box, so shownText is complete when trigger() returns. The assertion leaves only
    // the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* about = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(about, nullptr);
        for (auto* label : about->findChildren<QLabel*>()) shownText += label->text();
        about->accept();
    });
    dlg().MenuCommand(ID_APP_ABOUT)->trigger();
    EXPECT_TRUE(shownText.contains("Tavrin バージョン 1.0")) << shownText.toStdString();
}

TEST_F(Shell, EnterAwayFromPushButtonsEndsTheDialogAsOk) {
    // The combo box has the focus and no push button is a default, so the key ends the dialog
    // itself.
    Combo(IDC_SV1_CHANNEL)->setFocus();
    Key(Qt::Key_Return);
    EXPECT_EQ(dlg().result(), QDialog::Accepted);
    EXPECT_FALSE(dlg().isVisible());
}

TEST_F(Shell, EnterOnAPushButtonClicksIt) {
    QSignalSpy clicked(Button(IDC_READ), &QAbstractButton::clicked);
    Button(IDC_READ)->setFocus();
    prompter_.answers.clear();
    govsim_set_fault(GOVSIM_FAULT_GOVERNOR_ABSENT, 1);  // the read fails quickly
    Key(Qt::Key_Return);
    EXPECT_EQ(clicked.count(), 1);
    // Still visible: the button consumed the key, so it did not also end the dialog as in the test
    // above.
    EXPECT_TRUE(dlg().isVisible());
}

TEST_F(Shell, EscapeAndTheCloseBoxEndTheDialogAsCancel) {
    Key(Qt::Key_Escape);
    EXPECT_EQ(dlg().result(), QDialog::Rejected);
    EXPECT_FALSE(dlg().isVisible());

    // Escape left the dialog hidden and its result Rejected. It is shown again so that there is a
    // window to close, and the result is preset to Accepted so that a Rejected afterwards comes
    // from close().
    dlg().show();
    dlg().setResult(QDialog::Accepted);
    dlg().close();
    EXPECT_EQ(dlg().result(), QDialog::Rejected);
    EXPECT_FALSE(dlg().isVisible());
}

// A screen reader names every control the keyboard reaches: a control
// without a text of its own by the label the window shows for it (the same
// the verification details use), a track bar with its unit as description.
// The radio groups, their buttons in template order, with the member each sets.
struct RadioGroupCase {
    // A button's index is the value its member takes when it is selected, so the order matters.
    // For GovernorOperation 0 is the enabled button, while for OnOffSwitch 0 is the disabled one.
    std::vector<int> buttons;
    model::Setting member;
};
const RadioGroupCase kRadioGroups[] = {
    {{IDC_GOVERNOR_ENABLED, IDC_GOVERNOR_DISABLED}, model::Setting::GovernorOperation},
    {{IDC_ONOFF_SWITCH_DISABLED, IDC_ONOFF_SWITCH_ENABLED}, model::Setting::OnOffSwitch},
    {{IDC_DIGITAL_SERVO, IDC_ANALOG_SERVO}, model::Setting::ServoType},
    {{IDC_RPM_DISPLAY_ROTOR, IDC_RPM_DISPLAY_ENGINE}, model::Setting::RpmDisplayMode},
    {{IDC_REV_LIMIT_MODE, IDC_GOVERNOR_MODE}, model::Setting::WorkingMode},
    {{IDC_THROTTLE_OPTIMIZE, IDC_THROTTLE_FIXED, IDC_THROTTLE_TXCURVE}, model::Setting::ThrottleDataMode},
    {{IDC_SBUS2_RPM_ACT, IDC_SBUS2_RPM_INH}, model::Setting::Sbus2RpmOut},
    {{IDC_RESPONSE_MODERATE, IDC_RESPONSE_MIDDLE, IDC_RESPONSE_QUICK, IDC_RESPONSE_SILENT},
     model::Setting::ControlResponse},
};

// The control Tab leaves for `group`'s: the nearest before it in the Tab order.
QWidget* TabStopBefore(const std::vector<QAbstractButton*>& group) {
    // The focus chain is a ring, so walking back from the first button ends there again, and null
    // means no other stop exists. The group must not be empty. Its own buttons are passed over,
    // since some of them may lie on the way.
    for (QWidget* w = group.front()->previousInFocusChain(); w != group.front(); w = w->previousInFocusChain()) {
        const bool inGroup = std::find(group.begin(), group.end(), w) != group.end();
        // Tests the TabFocus bit rather than equality, because StrongFocus and WheelFocus contain
        // it too; a widget with ClickFocus alone is skipped.
        if (!inGroup && (w->focusPolicy() & Qt::TabFocus) != 0 && w->isEnabled() && w->isVisible()) return w;
    }
    return nullptr;
}

TEST_F(Shell, TabReachesEachRadioGroupOnItsSelectedButtonAndTheArrowsSelectWithinIt) {
    for (const RadioGroupCase& c : kRadioGroups) {
        std::vector<QAbstractButton*> group;
        for (int id : c.buttons) group.push_back(Button(id));
        SCOPED_TRACE(group.front()->text().toStdString());
        // The last button selected as a read shows it, after the first had
        // the focus: Tab lands on the selected one, from either side.
        group.front()->setFocus();
        group.back()->setChecked(true);
        QWidget* before = TabStopBefore(group);
        ASSERT_NE(before, nullptr);
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), group.back());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), group.back()) << "Shift+Tab comes back to it";

        // Down and Right go on round the group, Up and Left back; each selects.
        QTest::keyClick(group.back(), Qt::Key_Down);
        EXPECT_TRUE(group.front()->isChecked());
        EXPECT_EQ(QApplication::focusWidget(), group.front());
        EXPECT_EQ(dlg().m_doc.Value(c.member), 0);
        // Held by value, so the next key press cannot change it before the comparison.
        const SettingsImage first = work();
        QTest::keyClick(group.front(), Qt::Key_Right);
        EXPECT_TRUE(group[1]->isChecked());
        EXPECT_EQ(dlg().m_doc.Value(c.member), 1);
        EXPECT_NE(work(), first) << "the image holds the new selection";
        // Up goes from index 1 to 0, then Left wraps from 0 to the last. Among the four control
        // responses that ends at value 3; in a group of two the last button is group[1] again,
        // with value 1.
        QTest::keyClick(group[1], Qt::Key_Up);
        QTest::keyClick(group.front(), Qt::Key_Left);
        EXPECT_TRUE(group.back()->isChecked());
        EXPECT_EQ(dlg().m_doc.Value(c.member), static_cast<int>(group.size()) - 1);
        EXPECT_EQ(QApplication::focusWidget(), group.back());
    }
}

TEST_F(Shell, EveryFocusableControlHasItsLabelAsAccessibleName) {
    int named = 0;
    // The dialog's controls are named c followed by their number, so c12 yields 12 below. The
    // pattern leaves out other child widgets, such as those Qt creates inside a combo box.
    for (QWidget* w : dlg().findChildren<QWidget*>(QRegularExpression(QStringLiteral("^c\\d+$")))) {
        // The hidden IDC_NOT_USING_ID check box drops out here, as do controls that take no focus.
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(&dlg())) continue;
        const int id = w->objectName().mid(1).toInt();
        SCOPED_TRACE(id);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(accessible, nullptr);
        EXPECT_FALSE(accessible->text(QAccessible::Name).isEmpty());
        // The status box and the Hi and Lo boxes have names of their own.
        if (qobject_cast<QAbstractButton*>(w) == nullptr && id != IDC_STATUS && id != IDC_LIMIT_HIGH_LABEL &&
            id != IDC_LIMIT_LOW_LABEL) {
            EXPECT_EQ(w->accessibleName(), dlg().ControlLabel(id));
            ++named;
        }
    }
    // Eight combo boxes, fifteen track bars with the servo's, and fourteen value boxes make 37.
    // The lower bound keeps the loop from passing when the pattern matches nothing, and leaves
    // room for display boxes that take the focus.
    EXPECT_GE(named, 37) << "combo boxes, track bars and value boxes";
    const struct {
        int slider;
        const char* name;
        const char* unit;
    } sliders[] = {
        {IDC_RPM1_SLIDER, "回転数設定1", "rpm"},
        {IDC_GEAR_RATIO_SLIDER, "ギヤ比設定", "t"},
        {IDC_GOVERNOR_GAIN_SLIDER, "ガバナーゲイン", "%"},
        {IDC_START_DELAY_SLIDER, "スタートディレー", "Frm"},
        {IDC_SERVO_SLIDER, "サーボ位置", ""},
    };
    // Pins the literal texts, which the loop above compares only with ControlLabel, and checks
    // that the unit is in the description and not in the name.
    for (const auto& s : sliders) {
        EXPECT_EQ(Slider(s.slider)->accessibleName(), QString::fromUtf8(s.name));
        EXPECT_EQ(Slider(s.slider)->accessibleDescription(), QString::fromUtf8(s.unit));
    }
}

#if defined(_WIN32)
// The mark that Tavrin runs may be waited on by every account: an installer
// run by another (an administrator elevating for this user) sees it.
TEST(RunningMark, EveryAccountMayWaitOnIt) {
    MarkRunning();
    // READ_CONTROL is needed to read the access list below, SYNCHRONIZE to wait on the mark. The
    // Global name is shared by all sessions; the plain name, tried next, is looked up in the
    // caller's own session.
    HANDLE mark = OpenMutexW(READ_CONTROL | SYNCHRONIZE, FALSE, L"Global\\Tavrin.Running");
    if (mark == nullptr) mark = OpenMutexW(READ_CONTROL | SYNCHRONIZE, FALSE, L"Tavrin.Running");
    ASSERT_NE(mark, nullptr);
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // dacl points into the descriptor's memory, so it is not freed itself and the descriptor must
    // live until the list has been walked.
    ASSERT_EQ(GetSecurityInfo(mark, SE_KERNEL_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl, nullptr,
                              &descriptor),
              ERROR_SUCCESS);
    SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
    PSID everyone = nullptr;
    ASSERT_TRUE(AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
    ASSERT_NE(dacl, nullptr) << "no list at all would let everyone do anything";
    ACCESS_MASK rights = 0;
    // Collects what the list grants to Everyone, OR-ing the masks because the rights may be spread
    // over several entries. Entries of another type are skipped before the SID is read, since the
    // cast assumes the layout of an access-allowed entry.
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(dacl, i, &ace)) continue;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(ace);
        if (allowed->Header.AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
        // SidStart is the first 32 bits of a SID stored in place, so its address serves as the SID
        // pointer.
        if (EqualSid(const_cast<DWORD*>(&allowed->SidStart), everyone)) rights |= allowed->Mask;
    }
    EXPECT_NE(rights & SYNCHRONIZE, 0u);
    // Each resource has its own release call: FreeSid for the allocated SID, LocalFree for the
    // descriptor, CloseHandle for the mutex.
    FreeSid(everyone);
    LocalFree(descriptor);
    CloseHandle(mark);
}
#endif

}  // namespace
