/*
 * Checks what is derived from a SettingsImage: the rows SettingRows lists, the differences
 * SettingChanges finds between two images, and the text SheetText lays out. The first test shows
 * an image in the dialog and takes the window's own texts as the expected values. The others need
 * no window and compare with literal lines, with SameSettings or with the rows themselves. The
 * texts depend on the current language, which outlives a test, so each test applies one before it
 * builds any text.
 */
#include <QAbstractButton>
#include <QButtonGroup>
#include <QDateTime>
#include <QGroupBox>
#include <random>
#include <set>
#include <utility>

#include "app/DialogFixture.h"
#include "app/Language.h"
#include "settings/SettingRows.h"
#include "support/SheetLines.h"

namespace {

using SettingRowsWindow = DialogFixture;

// The outermost group box the control sits in: the window's section.
QString SectionOf(CorvanDlg& dlg, QWidget* control) {
    // geometry() is relative to a widget's parent, so the containment test means something only
    // while the boxes and the control share one parent. Width decides between nested boxes. A
    // control in no box gives an empty section.
    QString section;
    int widest = 0;
    for (const QGroupBox* box : dlg.Page()->findChildren<QGroupBox*>()) {
        if (box->geometry().contains(control->geometry()) && box->width() > widest) {
            widest = box->width();
            section = box->title();
        }
    }
    return section;
}

// What the window shows for a setting's control, with its unit.
QString WindowShows(CorvanDlg& dlg, int control) {
    // The kind of widget decides how its value is read. A button stands for its whole group, so
    // the checked button's text counts, whichever one the ID names; it must therefore belong to a
    // group. What is neither combo box nor button is taken as a line edit without a check, and the
    // widget must exist.
    QWidget* widget = dlg.Item(control);
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentIndex() < 0 ? LoadString(IDS_VERIFY_NONE) : combo->currentText();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        for (QAbstractButton* b : button->group()->buttons()) {
            if (b->isChecked()) return b->text();
        }
        return LoadString(IDS_VERIFY_NONE);
    }
    const QString unit = widget->accessibleDescription();
    const QString text = static_cast<QLineEdit*>(widget)->text();
    return unit.isEmpty() ? text : text + QLatin1Char(' ') + unit;
}

SettingsImage Odd() {
    // Values at and past the ends of every control's range.
    SettingsImage image;
    image.ReplaceBlock(kFactoryDefaults);
    image.SetDeviceId(65535);
    image.SetSv1Channel(16);
    image.SetSv2Channel(17);
    image.SetSv3Channel(18);  // names no channel
    image.SetGearRatio(113);
    image.SetSbus2RpmSlot(0);  // names no slot
    image.SetThrottleDataMode(3);
    image.SetControlResponse(3);
    // These bytes are toggled, not set, so the result rests on the defaults and the setters above.
    // Byte 78 goes from 0x00 to 0xC9, turning on all four of its flags; byte 79 from 0xE8 to 0xE9,
    // turning on the digital servo; byte 80 from 0xB3 to 0x93, turning off the SBUS2 RPM output.
    image[78] ^= 0xC9;
    image[79] ^= 0x01;
    image[80] ^= 0x20;
    // Both limits lie 672 beyond their defaults of 6208 and 3520, so they stay symmetrical about
    // 4864.
    image.SetServoLimitHigh(6880);
    image.SetServoLimitLow(2848);
    return image;
}

// Every setting as the model says it is what the window shows: section,
// label, value and unit, in both languages and for values off the scale.
TEST_F(SettingRowsWindow, EveryRowSaysWhatTheWindowShows) {
    for (const Language language : {Language::Japanese, Language::English}) {
        ApplyLanguage(language);
        // Delivers posted LanguageChange events at once, without waiting for an event loop;
        // otherwise the widgets could still hold the previous language's texts when they are
        // compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        for (const SettingsImage& image : {Defaults(), Odd()}) {
            Show(image);
            const std::vector<SettingRow> rows = SettingRows(image);
            // Collects the IDs the rows name, to be used in the opposite direction below: first
            // each row is looked up in the window, then the window's controls are looked up among
            // the rows.
            std::set<int> controls;
            for (const SettingRow& row : rows) {
                SCOPED_TRACE(row.label.toStdString());
                controls.insert(row.control);
                QWidget* control = dlg().Item(row.control);
                ASSERT_NE(control, nullptr);
                EXPECT_EQ(row.group.toStdString(), SectionOf(dlg(), control).toStdString());
                EXPECT_EQ(row.label.toStdString(), dlg().ControlLabel(row.control).toStdString());
                EXPECT_EQ(row.Shown().toStdString(), WindowShows(dlg(), row.control).toStdString());
            }
            // Every control that shows a setting has its row.
            for (const QWidget* w : dlg().Page()->findChildren<QWidget*>()) {
                // Object names are one character followed by the control's number. A name without
                // a number gives 0, which matches none of the exceptions, so a line edit named
                // that way would be expected to have a row.
                const int id = w->objectName().mid(1).toInt();
                const bool setting = (qobject_cast<const QComboBox*>(w) != nullptr) ||
                                     (qobject_cast<const QLineEdit*>(w) != nullptr &&
                                      id != IDC_STATUS && id != IDC_SERVO_POSITION_DISPLAY &&
                                      id != IDC_LIMIT_HIGH_LABEL && id != IDC_LIMIT_LOW_LABEL);
                if (setting) {
                    EXPECT_EQ(controls.count(id), 1u) << w->objectName().toStdString();
                }
            }
            // The set drops duplicates, so equal sizes mean that no two rows name the same
            // control.
            EXPECT_EQ(controls.size(), rows.size());
        }
    }
    ApplyLanguage(Language::Japanese);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

// Each case applies one change to a copy of the defaults and compares the whole list of
// differences. The expected strings are in Japanese, hence the language set first.
TEST(SettingChanges, NameEachDifferingSettingByKindWithBothValues) {
    ApplyLanguage(Language::Japanese);
    SettingsImage base;
    base.ReplaceBlock(kFactoryDefaults);
    struct Case {
        const char* what;
        std::function<void(SettingsImage&)> change;
        QStringList expected;  // label: from -> to
    };
    // Expected lines follow the window's order, not the order of the setter calls: SV1 comes
    // before the start delay although it is set second. The track bar bytes 0x08, 0x07 are low
    // byte first, 0x0708 = 1800. Flipping 0x82 in byte 78 gives two lines, one for the flag 0x80
    // and one with the whole byte for the unshown 0x02, while 0x80 alone gives no byte line. Raw
    // 0x183C is 4 below 6208, and 672 raw units span 100 to 150, so it still rounds to 100.
    const Case cases[] = {
        {"nothing", [](SettingsImage&) {}, {}},
        {"track bar in its unit", [](SettingsImage& i) { i[32] = 0x08; i[33] = 0x07; },
         {"回転数設定1: 2000 rpm -> 1800 rpm"}},
        {"gear ratio", [](SettingsImage& i) { i.SetGearRatio(826); }, {"ギヤ比設定: 8.00 t -> 8.26 t"}},
        {"combo", [](SettingsImage& i) { i.SetKillSwitchChannel(17); }, {"キルスイッチ: 5 -> DG2"}},
        {"inverted radio bit", [](SettingsImage& i) { i[78] ^= 0x80; }, {"ガバナー動作: 無効 -> 有効"}},
        {"preset", [](SettingsImage& i) { i.SetControlResponse(2); i.SetGovernorGain(45); },
         {"ガバナーゲイン: 40 % -> 45 %", "制御レスポンス: Middle -> Quick"}},
        {"limit point", [](SettingsImage& i) { i.SetServoLimitHigh(6880); },
         {"サーボリミットポイント設定 上: 100 -> 150"}},
        {"a byte no control shows", [](SettingsImage& i) { i[13] ^= 0xFF; }, {"バイト 13: 0x07 -> 0xF8"}},
        {"a bit no control shows beside one a control shows", [](SettingsImage& i) { i[78] ^= 0x82; },
         {"ガバナー動作: 無効 -> 有効", "バイト 78: 0x00 -> 0x82"}},
        {"the governor's ID, no setting", [](SettingsImage& i) { i.SetDeviceId(4660); }, {}},
        {"two at once, in the window's order", [](SettingsImage& i) { i.SetStartDelay(3); i.SetSv1Channel(1); },
         {"SV1: 1 -> 2", "スタートディレー: 5 Frm -> 3 Frm"}},
        // Two raw values shown alike: both raw values are named.
        {"limit point rounded alike", [](SettingsImage& i) { i[28] = 0x3C; },
         {"サーボリミットポイント設定 上: 100 (生データ 0x1840) -> 100 (生データ 0x183C)"}},
        {"channels no item names", [](SettingsImage& i) { i[10] = 20; }, {"キルスイッチ: 5 -> (なし)"}},
        {"hidden flag bits", [](SettingsImage& i) { i[80] ^= 0x18; }, {"バイト 80: 0xB1 -> 0xA9"}},
    };
    for (const Case& c : cases) {
        SettingsImage changed = base;
        c.change(changed);
        QStringList said;
        for (const SettingChange& change : SettingChanges(base, changed)) {
            // One arg() call with three strings fills the places in a single pass, so a percent
            // sign inside a value such as "40 %" is not taken for a place.
            said << QStringLiteral("%1: %2 -> %3").arg(change.from.label, change.from.Shown(), change.to);
        }
        EXPECT_EQ(said.join(QLatin1Char('|')).toStdString(), c.expected.join(QLatin1Char('|')).toStdString()) << c.what;
    }
}

// Settings that differ in any bit are named, in both orders, and nothing
// else is: random images and images a few bits apart.
TEST(SettingChanges, EmptyExactlyWhenTheSettingsBytesAreEqual) {
    ApplyLanguage(Language::Japanese);
    // The fixed seed makes a failing round repeatable, which is why the round number is enough in
    // the messages.
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> where(0, static_cast<int>(SettingsImage::kSize) - 1);
    std::uniform_int_distribution<int> bit(0, 7);
    std::uniform_int_distribution<int> flips(0, 3);
    for (int round = 0; round < 3000; ++round) {
        SettingsImage a;
        if (round % 2 == 0) {
            a.ReplaceBlock(kFactoryDefaults);
        } else {
            for (std::size_t i = 0; i < SettingsImage::kSize; ++i) a[i] = static_cast<std::uint8_t>(byte(random));
        }
        SettingsImage b = a;
        // The number of flips does not tell whether the settings differ: two flips can hit the
        // same bit and cancel out, and a flip can land in a byte that SameSettings ignores. The
        // expected result is therefore taken from SameSettings.
        for (int n = flips(random); n > 0; --n) b[static_cast<std::size_t>(where(random))] ^= 1u << bit(random);
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            const std::vector<SettingChange> changes = SettingChanges(from, to);
            ASSERT_EQ(changes.empty(), from.SameSettings(to)) << "round " << round;
            for (const SettingChange& change : changes) {
                // Differing settings must also read differently. Values that round to the same
                // text satisfy this only because their raw values are added.
                ASSERT_NE(change.from.Shown(), change.to) << change.from.label.toStdString() << " round " << round;
            }
        }
    }
}

TEST(SheetText, EverySettingUnderItsSectionOnceWithTheHeading) {
    for (const Language language : {Language::Japanese, Language::English}) {
        ApplyLanguage(language);
        SettingsImage image;
        image.ReplaceBlock(kFactoryDefaults);
        image.SetDeviceId(4660);
        const QDateTime when(QDate(2026, 12, 17), QTime(18, 5));
        const QStringList lines = SheetText(image, QStringLiteral("heli.edt"), when).split(QLatin1Char('\n'));
        // Guards the fixed indexes below: four heading lines, then at least one line of settings.
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines[0], LoadString(IDS_SHEET_TITLE));
        EXPECT_EQ(lines[1], LoadString(IDS_SHEET_DATE).arg(QStringLiteral("2026-12-17 18:05")));
        EXPECT_EQ(lines[2], LoadString(IDS_SHEET_FILE).arg(QStringLiteral("heli.edt")));
        EXPECT_EQ(lines[3], LoadString(IDS_SHEET_ID).arg(4660));
        // Read back: each setting's line under its own section heading.
        std::map<QString, QString> found = SheetSettings(lines.mid(4));
        // Each row uses up its line, so whatever is left in the map at the end is a line on the
        // sheet that no row accounts for. The device ID is passed over because the heading already
        // gives it, in decimal.
        for (const SettingRow& row : SettingRows(image)) {
            if (row.control == IDC_DEVICE_ID) continue;
            const auto at = found.find(row.group + QLatin1Char('/') + row.label);
            ASSERT_NE(at, found.end()) << row.label.toStdString();
            EXPECT_EQ(at->second, row.Shown());
            found.erase(at);
        }
        EXPECT_TRUE(found.empty());
        EXPECT_TRUE(SheetText(image, QString(), when).contains(LoadString(IDS_SHEET_NO_FILE)));
        // Settings not in the file named: said beside its name.
        const QString notSaved = SheetText(image, QStringLiteral("heli.edt"), when, true).split(QLatin1Char('\n'))[2];
        EXPECT_EQ(notSaved, LoadString(IDS_SHEET_FILE).arg(language == Language::English
                                                                ? QStringLiteral("heli.edt (not saved)")
                                                                : QStringLiteral("heli.edt (未保存)")));
    }
    ApplyLanguage(Language::Japanese);
}

}  // namespace
