// File > Compare and Connection > Changes: settings side by side, the
// differing ones marked, shown alone on request and copied as text.
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

#include "app/CompareDlg.h"
#include "app/Language.h"
#include "ops/SettingsFilesFixture.h"
#include "settings/SettingRows.h"
#include "support/OffscreenScreens.h"

#include <algorithm>

namespace {

const QString kGovernorHeader = QStringLiteral("TMV-35 (最後の読み込み)");

class Compare : public SettingsFiles {
protected:
    void TearDown() override {
        ApplyLanguage(Language::Japanese);
        QCoreApplication::processEvents();
        SettingsFiles::TearDown();
    }

    // Runs `command`; `look` sees the comparison while it is open, then Esc
    // closes it. False when no comparison opened.
    bool WithDialog(int command, const std::function<void(CompareDlg&)>& look) {
        bool shown = false;
        QTimer::singleShot(0, &dlg(), [&] {
            auto* compare = qobject_cast<CompareDlg*>(QApplication::activeModalWidget());
            if (compare == nullptr) return;
            shown = true;
            // As the window system would; the offscreen platform waits to be asked.
            compare->activateWindow();
            EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == compare; }));
            look(*compare);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            if (compare->isVisible()) {
                ADD_FAILURE() << "Esc left the comparison open";
                compare->reject();
            }
        });
        dlg().MenuCommand(command)->trigger();
        QCoreApplication::processEvents();  // the look-out, when nothing opened
        return shown;
    }

    // "setting|value|value..." for each row marked as differing.
    static QStringList Marked(const CompareDlg& compare) {
        QStringList marked;
        const QTableWidget* table = compare.Table();
        for (int r = 0; r < table->rowCount(); ++r) {
            const QTableWidgetItem* mark = table->item(r, 0);
            const bool differs = mark->data(Qt::AccessibleTextRole).toString() == LoadString(IDS_COMPARE_DIFFERS);
            EXPECT_EQ(mark->text(), differs ? QStringLiteral("≠") : QString()) << r;
            EXPECT_EQ(table->item(r, 2)->font().bold(), differs) << r;
            QStringList values;
            for (int c = 3; c < table->columnCount(); ++c) values << table->item(r, c)->text();
            if (differs) {
                marked << table->item(r, 2)->text() + QLatin1Char('|') + values.join(QLatin1Char('|'));
            } else {
                EXPECT_EQ(values.count(values.front()), values.size()) << "row " << r << " differs unmarked";
            }
        }
        return marked;
    }
    static QStringList Headers(const CompareDlg& compare) {
        QStringList headers;
        for (int c = 0; c < compare.Table()->columnCount(); ++c) {
            headers << compare.Table()->horizontalHeaderItem(c)->text();
        }
        return headers;
    }
    static QStringList ShownSettings(const CompareDlg& compare) {
        QStringList shown;
        for (int r = 0; r < compare.Table()->rowCount(); ++r) {
            if (!compare.Table()->isRowHidden(r)) shown << compare.Table()->item(r, 2)->text();
        }
        return shown;
    }

    // A settings file holding `image`.
    QString FileOf(const SettingsImage& image, const QString& name = QStringLiteral("heli.edt")) {
        const QString path = PathOf(name);
        WriteFile(path, Bytes(image));
        return path;
    }

    // Types `text` over what the box shows, without taking it.
    void Type(int id, const QString& text) {
        auto* box = dlg().Item<QLineEdit>(id);
        box->setFocus(Qt::TabFocusReason);
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    void Read() {
        Click(IDC_READ);
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_READ_DONE)});
        prompter_.shown.clear();
    }
};

// A file differing in a combo, a track bar, a radio group and a byte no
// control shows: exactly those rows are marked, the filter shows them alone,
// the copy holds them under the header; the governor's column comes only
// after a read, and the window itself stays as it was.
TEST_F(Compare, MarksExactlyTheDifferingSettingsFiltersAndCopiesThem) {
    const struct {
        bool read;
        QStringList marked;
    } cases[] = {
        {false,
         {"キルスイッチ|5|DG2", "ギヤ比設定|8.00 t|8.26 t", "ガバナー動作|無効|有効",
          "バイト 13|0x07|0xF8"}},
        // The window's track bar moved after the read: the file and the governor agree against it.
        {true,
         {"キルスイッチ|5|DG2|5", "回転数設定1|2500 rpm|2000 rpm|2000 rpm",
          "ギヤ比設定|8.00 t|8.26 t|8.00 t", "ガバナー動作|無効|有効|無効",
          "バイト 13|0x07|0xF8|0x07"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read ? "after a read" : "before a read");
        OpenWindow();
        if (c.read) {
            Read();
        } else {
            Show(Defaults());
        }
        SettingsImage file = work();
        file.SetKillSwitchChannel(17);
        file.SetGearRatio(826);
        file[78] ^= 0x80;
        file[13] ^= 0xFF;
        const QString path = FileOf(file);
        if (c.read) Move(IDC_RPM1_SLIDER, 2500);
        const SettingsImage before = work();
        Choose(path);

        const bool shown = WithDialog(ID_FILE_COMPARE, [&](CompareDlg& compare) {
            QStringList headers{"違い", "セクション", "設定", "このウィンドウ", "heli.edt"};
            if (c.read) headers << kGovernorHeader;
            EXPECT_EQ(Headers(compare), headers);
            // Every setting but the ID, which names the governor, and the byte.
            EXPECT_EQ(compare.Table()->rowCount(), static_cast<int>(SettingRows(file).size()) - 1 + 1);
            EXPECT_EQ(Marked(compare), c.marked);
            EXPECT_EQ(compare.Summary()->text(), LoadString(IDS_COMPARE_COUNT).arg(c.marked.size()));
            EXPECT_EQ(compare.Table()->item(compare.Table()->rowCount() - 1, 1)->text(), QString()) << "a byte: no section";

            compare.Filter()->click();
            QStringList settings;
            for (const QString& row : c.marked) settings << row.section(QLatin1Char('|'), 0, 0);
            EXPECT_EQ(ShownSettings(compare), settings);

            QApplication::clipboard()->clear();
            compare.CopyButton()->click();
            QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
            ASSERT_EQ(lines.takeLast(), QString()) << "every line ends in a newline";
            ASSERT_EQ(lines.size(), c.marked.size() + 1);
            EXPECT_EQ(lines[0].split(QLatin1Char('\t')), headers);
            for (int i = 0; i < c.marked.size(); ++i) {
                QStringList cells = lines[i + 1].split(QLatin1Char('\t'));
                ASSERT_EQ(cells.size(), headers.size()) << lines[i + 1].toStdString();
                EXPECT_EQ(cells.takeFirst(), QStringLiteral("≠"));
                const QString section = cells.takeFirst();
                if (i == 0) {
                    EXPECT_EQ(section, QStringLiteral("S.BUSベーシック設定"));
                }
                EXPECT_EQ(cells.join(QLatin1Char('|')), c.marked[i]);
            }

            compare.Filter()->click();  // all rows again
            EXPECT_EQ(ShownSettings(compare).size(), compare.Table()->rowCount());
        });
        ASSERT_TRUE(shown);
        EXPECT_TRUE(prompter_.shown.empty());
        EXPECT_EQ(work(), before) << "the window's settings stay";
        EXPECT_TRUE(dlg().FilePath().isEmpty()) << "the file is not opened";
    }
}

// Two raw values that show alike (a limit point's rounding) still differ:
// marked, with both raw values.
TEST_F(Compare, SettingsShownAlikeButStoredApartAreMarkedWithTheirRawValues) {
    Show(Defaults());
    SettingsImage file = work();
    file[28] = 0x3C;  // Hi point 6204 beside 6208: both 100
    Choose(FileOf(file));
    const bool shown = WithDialog(ID_FILE_COMPARE, [&](CompareDlg& compare) {
        EXPECT_EQ(Marked(compare), QStringList{"サーボリミットポイント設定 上|100 (生データ 0x1840)|100 (生データ 0x183C)"});
    });
    ASSERT_TRUE(shown);
}

// A file Open cannot read: Open's message, the same, and no comparison.
TEST_F(Compare, FileOpenCannotReadGivesOpensMessageAndNoDialog) {
    for (const QString& path : {PathOf(QStringLiteral("missing.edt")), folder_.path()}) {
        SCOPED_TRACE(path.toStdString());
        const SettingsImage before = work();
        prompter_.shown.clear();
        Choose(path);
        Command(ID_FILE_OPEN);
        const std::vector<ScriptedPrompter::Shown> open = prompter_.shown;
        ASSERT_EQ(open.size(), 1u);
        EXPECT_EQ(open[0].text, LoadString(IDS_FILE_READ_ERROR));

        prompter_.shown.clear();
        Choose(path);
        EXPECT_FALSE(WithDialog(ID_FILE_COMPARE, [](CompareDlg&) {}));
        ASSERT_EQ(prompter_.shown.size(), 1u);
        EXPECT_EQ(prompter_.shown[0].text, open[0].text);
        EXPECT_EQ(prompter_.shown[0].icon, open[0].icon);
        EXPECT_EQ(work(), before);
    }
    // Cancelled: nothing at all.
    prompter_.shown.clear();
    EXPECT_FALSE(WithDialog(ID_FILE_COMPARE, [](CompareDlg&) {}));
    EXPECT_TRUE(prompter_.shown.empty());
}

// The open dialog for Compare: the governor's copies are a place beside it,
// and where it opens with nothing open.
TEST_F(Compare, FileDialogReachesTheGovernorsCopies) {
    const QString backups = CorvanDlg::BackupFolder();
    QDir(backups).removeRecursively();
    Command(ID_FILE_COMPARE);  // cancelled
    ASSERT_EQ(prompter_.fileDialogs.size(), 1u);
    EXPECT_NE(prompter_.fileDialogs[0].directory, backups) << "no copies: where Open starts";

    Read();
    ASSERT_TRUE(dlg().BackUpGovernor());
    Command(ID_FILE_COMPARE);
    ASSERT_EQ(prompter_.fileDialogs.size(), 2u);
    EXPECT_EQ(prompter_.fileDialogs[1].directory, QDir(backups).absolutePath());
    EXPECT_TRUE(prompter_.fileDialogs[1].places.contains(backups));
    EXPECT_EQ(prompter_.fileDialogs[1].filter, prompter_.fileDialogs[0].filter);

    // A file open: its folder, the copies still beside it.
    const QString path = FileOf(work());
    Choose(path);
    Command(ID_FILE_OPEN);
    Command(ID_FILE_COMPARE);
    EXPECT_EQ(prompter_.fileDialogs.back().directory, folder_.path());
    EXPECT_TRUE(prompter_.fileDialogs.back().places.contains(backups));
    QDir(backups).removeRecursively();
}

// Changes: off until a read; then the window beside the governor as read,
// with whatever the window shows, also a value typed but not yet taken and a
// channel choice not yet in the working image.
TEST_F(Compare, ChangesListTheWindowsEditsAgainstTheGovernorAsRead) {
    EXPECT_FALSE(dlg().MenuCommand(ID_CONNECT_CHANGES)->isEnabled());
    dlg().OnChanges();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    const struct {
        const char* what;
        std::function<void()> edit;
        QStringList marked;
        bool taken = false;  // the command takes what was typed into the working image
    } cases[] = {
        {"nothing", [] {}, {}},
        {"a track bar", [&] { Move(IDC_RPM1_SLIDER, 2500); }, {"回転数設定1|2500 rpm|2000 rpm"}},
        {"a value typed", [&] { Type(IDC_GOVERNOR_GAIN_EDIT, QStringLiteral("45")); }, {"ガバナーゲイン|45 %|40 %"}, true},
        {"a channel chosen, not yet in the working image",
         [&] {
             Combo(IDC_SV1_CHANNEL)->setCurrentIndex(16);
             emit Combo(IDC_SV1_CHANNEL)->activated(16);
         },
         {"SV1|DG1|1"}},
        {"a radio button", [&] { Click(IDC_DIGITAL_SERVO); }, {"サーボ選択|デジタルサーボ|アナログサーボ"}},
        {"the gain's track bar, in the working image only once written", [&] { Move(IDC_GOVERNOR_GAIN_SLIDER, 55); },
         {"ガバナーゲイン|55 %|40 %"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        OpenWindow();
        Read();
        EXPECT_TRUE(dlg().MenuCommand(ID_CONNECT_CHANGES)->isEnabled());
        c.edit();
        const SettingsImage before = work();
        const bool shown = WithDialog(ID_CONNECT_CHANGES, [&](CompareDlg& changes) {
            EXPECT_EQ(Headers(changes), (QStringList{"違い", "セクション", "設定", "このウィンドウ", kGovernorHeader}));
            EXPECT_EQ(Marked(changes), c.marked);
            EXPECT_EQ(changes.Summary()->text(), c.marked.isEmpty() ? LoadString(IDS_CHANGES_NONE)
                                                                     : LoadString(IDS_COMPARE_COUNT).arg(c.marked.size()));
        });
        EXPECT_TRUE(shown);
        EXPECT_TRUE(prompter_.shown.empty());
        if (!c.taken) {
            EXPECT_EQ(work(), before) << "Changes changes nothing";
        }
    }
}

// Keyboard alone: Tab goes filter, table, Take all, Copy, Close and round
// (Take chosen once something is checked); the arrows move in the table;
// Space sets the filter and checks a row to take; everything has a name.
TEST_F(Compare, KeyboardReachesEveryControlAndEscCloses) {
    Read();
    Move(IDC_RPM1_SLIDER, 2500);
    const bool shown = WithDialog(ID_CONNECT_CHANGES, [&](CompareDlg& changes) {
        const std::vector<QWidget*> stops{changes.Filter(), changes.Table(),
                                          changes.TakeAllButton(), changes.CopyButton(),
                                          changes.CloseButton()};
        EXPECT_EQ(QApplication::focusWidget(), stops[0]);
        for (std::size_t i = 1; i <= stops.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), stops[i % stops.size()]) << i;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), changes.CloseButton());

        changes.Filter()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(changes.Filter(), Qt::Key_Space);
        EXPECT_TRUE(changes.Filter()->isChecked());
        EXPECT_EQ(ShownSettings(changes), QStringList{"回転数設定1"});
        QTest::keyClick(changes.Filter(), Qt::Key_Space);

        QTest::keyClick(changes.Filter(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), changes.Table());
        const int row = changes.Table()->currentRow();
        QTest::keyClick(changes.Table(), Qt::Key_Down);
        EXPECT_EQ(changes.Table()->currentRow(), row + 1);

        changes.Table()->setCurrentCell(changes.RowOf(model::Setting::Rpm1), 2);
        QTest::keyClick(changes.Table(), Qt::Key_Space);
        EXPECT_EQ(changes.Chosen(), std::vector<model::Setting>{model::Setting::Rpm1});
        QTest::keyClick(changes.Table(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), changes.TakeChosenButton());
        changes.Table()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(changes.Table(), Qt::Key_Space);
        EXPECT_TRUE(changes.Chosen().empty());
        EXPECT_FALSE(changes.TakeChosenButton()->isEnabled());

        EXPECT_EQ(changes.Table()->accessibleName(), LoadString(IDS_COMPARE_TABLE_NAME));
        EXPECT_EQ(changes.Table()->accessibleDescription(), changes.Summary()->text());
        for (const QAbstractButton* b : {static_cast<QAbstractButton*>(changes.Filter()),
                                         static_cast<QAbstractButton*>(changes.CopyButton()),
                                         static_cast<QAbstractButton*>(changes.TakeChosenButton()),
                                         static_cast<QAbstractButton*>(changes.TakeAllButton()),
                                         static_cast<QAbstractButton*>(changes.CloseButton())}) {
            EXPECT_FALSE(b->text().isEmpty());
        }
    });
    EXPECT_TRUE(shown);
}

// On a screen too small for the whole table: within its work area, the
// table scrolls down, every column still shown; the user can resize it.
TEST_F(Compare, FitsTheScreenAndTheTableScrolls) {
    const QJsonArray screens = OffscreenScreens();
    if (screens.isEmpty()) GTEST_SKIP() << "screens are set on the offscreen platform only";
    const struct {
        int width, height, taskbar;
        bool scrolls;  // the rows cannot all be shown at once
    } cases[] = {{2560, 1600, 0, false}, {1366, 768, 48, true}, {1024, 600, 48, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " taskbar " << c.taskbar);
        ASSERT_TRUE(SetOffscreenScreens({OffscreenScreen(QStringLiteral("main"), 0, c.width, c.height, 1.0)}));
        SetTaskbar(QGuiApplication::primaryScreen(), c.taskbar);
        OpenWindow();
        Read();
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        const bool shown = WithDialog(ID_CONNECT_CHANGES, [&](CompareDlg& changes) {
            QCoreApplication::processEvents();
            EXPECT_TRUE(available.contains(changes.frameGeometry()))
                << "wholly on the screen: " << changes.frameGeometry().height() << " px high";
            // Every row reachable: shown whole, or by scrolling (whether the
            // rows need it depends on the fonts the platform has).
            const QTableWidget* table = changes.Table();
            const bool allShown = table->verticalHeader()->length() <= table->viewport()->height();
            EXPECT_TRUE(allShown || table->verticalScrollBar()->isVisible());
            if (!c.scrolls) {
                EXPECT_TRUE(allShown && !table->verticalScrollBar()->isVisible());
            }
            EXPECT_FALSE(changes.Table()->horizontalScrollBar()->isVisible()) << "every column shown";
            EXPECT_LT(changes.minimumWidth(), changes.width());
            EXPECT_LT(changes.minimumHeight(), changes.height());
        });
        EXPECT_TRUE(shown);
    }
    dlg_.reset();
    SetOffscreenScreens(screens);
}

// In English: its texts are the translations, the file's name heads its
// column. The README's screenshot is made here.
TEST_F(Compare, EnglishWindowComparesInEnglish) {
    ApplyLanguage(Language::English);
    QCoreApplication::processEvents();
    Read();
    SettingsImage file = work();
    file.SetGovernorGain(45);
    file.SetControlResponse(2);
    file.SetStartDelay(8);
    file.SetKillSwitchChannel(17);
    const QString path = FileOf(file, QStringLiteral("trex-700.edt"));
    Move(IDC_RPM2_SLIDER, 2400);
    Choose(path);
    const bool shown = WithDialog(ID_FILE_COMPARE, [&](CompareDlg& compare) {
        const QStringList headers = Headers(compare);
        ASSERT_EQ(headers.size(), 6);
        EXPECT_EQ(headers[2], LoadString(IDS_COMPARE_COLUMN_SETTING));
        EXPECT_NE(headers[2], QStringLiteral("設定")) << "translated";
        EXPECT_EQ(headers[4], QStringLiteral("trex-700.edt"));
        EXPECT_EQ(compare.Filter()->text(), LoadString(IDS_COMPARE_FILTER));
        const QStringList marked = Marked(compare);
        ASSERT_EQ(marked.size(), 5);
        EXPECT_TRUE(marked[0].endsWith(QStringLiteral("|5|DG2|5"))) << marked[0].toStdString();
        // Every label is the window's own English one.
        std::vector<SettingRow> rows = SettingRows(file);
        ASSERT_EQ(rows.front().control, IDC_DEVICE_ID);
        rows.erase(rows.begin());  // no setting: not compared
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(compare.Table()->item(static_cast<int>(r), 2)->text(), rows[r].label);
        }
        // The gain chosen to take: the response its preset sets comes with it.
        compare.SetChosen(model::Setting::GovernorGain, true);
        EXPECT_EQ(compare.Chosen(),
                  (std::vector<model::Setting>{model::Setting::GovernorGain, model::Setting::ControlResponse}));
        EXPECT_EQ(compare.TakeChosenButton()->text(), QStringLiteral("&Take Chosen into the Window"));
        QDir().mkpath(QStringLiteral(TAVRIN_SCREENSHOT_DIR));
        const QString shot = QDir(QStringLiteral(TAVRIN_SCREENSHOT_DIR)).filePath(QStringLiteral("compare-en.png"));
        EXPECT_TRUE(compare.grab().save(shot)) << shot.toStdString();
    });
    EXPECT_TRUE(shown);
}

}  // namespace

namespace {

// `image` with every setting a take is tried on changed, the SV channels
// still four apart, and a byte no setting owns.
SettingsImage Changed(const SettingsImage& image) {
    using model::Setting;
    SettingsImage out = image;
    model::SetValue(out, Setting::Rpm1, model::ValueOf(image, Setting::Rpm1) == 2500 ? 2600 : 2500);
    // The four channels rotated: another channel each, none shared.
    const Setting sv[] = {Setting::Sv1Channel, Setting::Sv2Channel, Setting::Sv3Channel,
                          Setting::Sv4Channel};
    for (int i = 0; i < 4; ++i)
        model::SetValue(out, sv[i], model::ValueOf(image, sv[(i + 1) % 4]));
    model::SetValue(out, Setting::ControlResponse,
                    (model::ValueOf(image, Setting::ControlResponse) + 1) % 4);
    model::SetValue(out, Setting::GovernorGain,
                    model::ValueOf(image, Setting::GovernorGain) == 70 ? 75 : 70);
    model::SetValue(out, Setting::LimitHigh,
                    model::ValueOf(image, Setting::LimitHigh) == 6000 ? 6100 : 6000);
    model::SetValue(out, Setting::LimitLow,
                    model::ValueOf(image, Setting::LimitLow) == 3000 ? 3100 : 3000);
    model::SetValue(out, Setting::KillSwitchChannel,
                    (model::ValueOf(image, Setting::KillSwitchChannel) + 3) % 18);
    out[13] = static_cast<std::uint8_t>(~image[13]);
    return out;
}

size_t LineWrites() {
    size_t writes = 0;
    for (size_t i = 0; i < govsim_log_count(); ++i) {
        govsim_record record{};
        if (govsim_log_entry(i, &record, nullptr, 0) && record.kind == GOVSIM_LOG_TX)
            ++writes;
    }
    return writes;
}

}  // namespace

// Take from a file, a backup and the governor as read: the checked settings
// (with those that belong with them) become the window's as one step that
// Undo takes back; the rest stay; nothing goes to the governor or a file.
TEST_F(Compare, TakesTheChosenSettingsFromEachSourceAsOneUndoableStep) {
    using model::Setting;
    enum class Source { File, Backup, Governor };
    const std::vector<Setting> everyChannel{Setting::Sv1Channel, Setting::Sv2Channel,
                                            Setting::Sv3Channel, Setting::Sv4Channel};
    const struct {
        Setting checked;  // none taken with "all"
        bool all;
        std::vector<Setting> taken;
    } choices[] = {
        {Setting::Rpm1, false, {Setting::Rpm1}},
        {Setting::Sv3Channel, false, everyChannel},
        {Setting::GovernorGain, false, {Setting::ControlResponse, Setting::GovernorGain}},
        {Setting::LimitLow, false, {Setting::LimitHigh, Setting::LimitLow}},
        {Setting::Rpm1, true, {}},
    };
    for (Source source : {Source::File, Source::Backup, Source::Governor}) {
        for (const auto& choice : choices) {
            SCOPED_TRACE(static_cast<int>(source));
            SCOPED_TRACE(static_cast<int>(choice.checked) + (choice.all ? 1000 : 0));
            OpenWindow();
            SettingsImage from;
            QString path;
            int command = ID_FILE_COMPARE;
            if (source == Source::Governor) {
                Read();
                from = work();
                Show(Changed(from));  // the window edited since the read
                command = ID_CONNECT_CHANGES;
            } else {
                from = Changed(work());
                from.SetDeviceId(0x4321);
                const QString folder =
                    source == Source::Backup ? CorvanDlg::BackupFolder() : folder_.path();
                QDir().mkpath(folder);
                path = QDir(folder).filePath(QStringLiteral("take.edt"));
                WriteFile(path, Bytes(from));
                Choose(path);
            }
            const SettingsImage window = work();
            const std::size_t steps = dlg().m_doc.History().UndoCount();
            const QByteArray fileBefore = path.isEmpty() ? QByteArray() : ReadFile(path);
            govsim_clear_log();

            bool shown = false;
            QTimer::singleShot(0, &dlg(), [&] {
                auto* compare = qobject_cast<CompareDlg*>(QApplication::activeModalWidget());
                if (compare == nullptr)
                    return;
                shown = true;
                ASSERT_NE(compare->TakeChosenButton(), nullptr);
                EXPECT_FALSE(compare->TakeChosenButton()->isEnabled()) << "nothing checked yet";
                if (choice.all) {
                    compare->TakeAllButton()->click();
                } else {
                    compare->SetChosen(choice.checked, true);
                    std::vector<Setting> chosen = compare->Chosen();
                    for (Setting s : choice.taken) {
                        // A member that differs is checked with the one the user checked.
                        if (compare->Table()->item(compare->RowOf(s), 0)->flags() &
                            Qt::ItemIsUserCheckable) {
                            EXPECT_NE(std::find(chosen.begin(), chosen.end(), s), chosen.end())
                                << static_cast<int>(s);
                        }
                    }
                    EXPECT_TRUE(compare->TakeChosenButton()->isEnabled());
                    compare->TakeChosenButton()->click();
                }
                if (compare->isVisible()) {
                    ADD_FAILURE() << "a take left the dialog open";
                    compare->reject();
                }
            });
            Command(command);
            QCoreApplication::processEvents();
            ASSERT_TRUE(shown);

            for (const model::SettingRange& range : model::SettingRanges()) {
                const bool taken = choice.all || std::find(choice.taken.begin(), choice.taken.end(),
                                                           range.setting) != choice.taken.end();
                EXPECT_EQ(dlg().m_doc.Value(range.setting),
                          model::ValueOf(taken ? from : window, range.setting))
                    << static_cast<int>(range.setting);
            }
            EXPECT_EQ(work()[13], choice.all ? from[13] : window[13]) << "a byte no setting owns";
            EXPECT_EQ(work().deviceId(), window.deviceId());
            // What the window shows followed.
            EXPECT_EQ(Text(IDC_RPM1_EDIT), QString::number(dlg().m_doc.Value(Setting::Rpm1)));
            EXPECT_EQ(dlg().m_doc.History().UndoCount(), steps + 1);
            EXPECT_EQ(LineWrites(), 0u);
            if (!path.isEmpty()) {
                EXPECT_EQ(ReadFile(path), fileBefore);
            }

            dlg().MenuCommand(ID_EDIT_UNDO)->trigger();
            EXPECT_EQ(work(), window);
            EXPECT_EQ(LineWrites(), 0u);
            if (source == Source::Backup)
                QFile::remove(path);
        }
    }
}
