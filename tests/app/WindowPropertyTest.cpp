// The whole window against the simulated governor, driven by random sequences
// of what a user does. After every step: the controls show the document, the
// modified mark says whether it differs from its file, the governor changes
// only by a write the user asked for and then holds what the window showed,
// no file changes but the one saved to (never a copy of the governor), and no
// edit kept nowhere is replaced without the user choosing Discard. Undo and
// Redo follow a model of the steps (each change one step, a new one dropping
// the redo), Take brings exactly the chosen settings with those that belong
// with them; none of the three writes to the governor or a file, and undoing
// every step at the end returns the window to where the sequence started.
// TAVRIN_WINDOW_RUNS sets how many sequences (scripts/fuzz runs more).
#include <gtest/gtest.h>
#include <rapidcheck.h>
#include <rapidcheck/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include "app/CompareDlg.h"
#include "app/DialogFixture.h"
#include "app/Language.h"
#include "app/UserSettings.h"
#include "settings/SettingRows.h"

namespace {

enum Kind {
    kDrag,
    kKey,
    kWheelFocused,
    kWheelUnfocused,
    kType,
    kCombo,
    kRadio,
    kPreset,
    kInitialize,
    kRead,
    kWrite,
    kOpen,
    kSave,
    kSaveAs,
    kOpenBackup,
    kLanguage,
    kUnplug,
    kAnotherGovernor,
    kClose,
    kUndo,
    kRedo,
    kTake,
    kExportSheet,
    kCompare,
    kAnotherAdapter,
    kCapture,
    kKinds
};
const char* const kKindNames[] = {"drag",
                                  "key",
                                  "wheel with focus",
                                  "wheel without focus",
                                  "type",
                                  "combo",
                                  "radio",
                                  "preset",
                                  "initialize",
                                  "read",
                                  "write",
                                  "open",
                                  "save",
                                  "save as",
                                  "open backup",
                                  "language",
                                  "unplug",
                                  "another governor",
                                  "close",
                                  "undo",
                                  "redo",
                                  "take",
                                  "export sheet",
                                  "compare",
                                  "another adapter",
                                  "capture"};

struct Action {
    Action() = default;
    Action(int kind_, int a_, int b_, std::vector<int> answers_)
        : kind(kind_), a(a_), b(b_), answers(std::move(answers_)) {}
    int kind = 0;
    int a = 0;
    int b = 0;
    std::vector<int> answers;  // the n-th button offered, question by question
};

std::ostream& operator<<(std::ostream& os, const Action& action) {
    os << kKindNames[action.kind] << "(" << action.a << ", " << action.b << "; answers";
    for (int n : action.answers)
        os << " " << n;
    return os << ")";
}

// The buttons a question offers, in a fixed order.
std::vector<Prompter::Answer> Offered(Prompter::Buttons buttons) {
    using A = Prompter::Answer;
    switch (buttons) {
        case Prompter::Buttons::Ok:
            return {A::Ok};
        case Prompter::Buttons::YesNo:
            return {A::Yes, A::No};
        case Prompter::Buttons::CancelYesNo:
            return {A::Cancel, A::Yes, A::No};
        case Prompter::Buttons::SaveDiscardCancel:
            return {A::Save, A::Discard, A::Cancel};
        case Prompter::Buttons::RetryContinueExit:
            return {A::Continue};
        case Prompter::Buttons::KeepSave:
            return {A::Save, A::Discard, A::Cancel};
        case Prompter::Buttons::KeepWrite:
            return {A::Write, A::Discard, A::Cancel};
        case Prompter::Buttons::KeepSaveWrite:
            return {A::Save, A::Write, A::Discard, A::Cancel};
        case Prompter::Buttons::WriteCancel:
            return {A::Write, A::Cancel};
    }
    return {A::Ok};
}

// Answers each question with the button the action chose.
class ChoosingPrompter : public ScriptedPrompter {
public:
    Answer MessageBox(QWidget* owner, const QString& text, Icon icon, Buttons buttons,
                      const QString& details) override {
        const std::vector<Answer> offered = Offered(buttons);
        const int n = choices.empty() ? 0 : choices[next++ % choices.size()];
        const Answer answer = offered[static_cast<std::size_t>(n) % offered.size()];
        answers = {answer};
        ScriptedPrompter::MessageBox(owner, text, icon, buttons, details);
        given.push_back(answer);
        return answer;
    }
    std::vector<int> choices;
    std::size_t next = 0;
    std::vector<Answer> given;
};

struct SliderCase {
    int slider;
    int box;
    model::Setting setting;
};
const SliderCase kSliders[] = {
    {IDC_RPM1_SLIDER, IDC_RPM1_EDIT, model::Setting::Rpm1},
    {IDC_RPM2_SLIDER, IDC_RPM2_EDIT, model::Setting::Rpm2},
    {IDC_GEAR_RATIO_SLIDER, IDC_GEAR_RATIO_EDIT, model::Setting::GearRatio},
    {IDC_POLE_NUMBER_SLIDER, IDC_POLE_NUMBER_EDIT, model::Setting::PoleNumber},
    {IDC_GOVERNOR_GAIN_SLIDER, IDC_GOVERNOR_GAIN_EDIT, model::Setting::GovernorGain},
    {IDC_LOW_LIMIT_IDLEUP_SLIDER, IDC_LOW_LIMIT_IDLEUP_EDIT, model::Setting::LowLimitIdleUp},
    {IDC_START_DELAY_SLIDER, IDC_START_DELAY_EDIT, model::Setting::StartDelay},
};
const std::pair<int, model::Setting> kCombos[] = {
    {IDC_SV1_CHANNEL, model::Setting::Sv1Channel},
    {IDC_SV4_CHANNEL, model::Setting::Sv4Channel},
    {IDC_KILL_SWITCH_CHANNEL, model::Setting::KillSwitchChannel},
    {IDC_SBUS2_RPM_SLOT, model::Setting::Sbus2RpmSlot},
};
const std::pair<std::vector<int>, model::Setting> kRadios[] = {
    {{IDC_GOVERNOR_ENABLED, IDC_GOVERNOR_DISABLED}, model::Setting::GovernorOperation},
    {{IDC_THROTTLE_OPTIMIZE, IDC_THROTTLE_FIXED, IDC_THROTTLE_TXCURVE},
     model::Setting::ThrottleDataMode},
    {{IDC_SBUS2_RPM_ACT, IDC_SBUS2_RPM_INH}, model::Setting::Sbus2RpmOut},
    {{IDC_RESPONSE_MODERATE, IDC_RESPONSE_MIDDLE, IDC_RESPONSE_QUICK, IDC_RESPONSE_SILENT},
     model::Setting::ControlResponse},
};

using Files = std::map<QString, QByteArray>;

class WindowProperty : public DialogFixture {
protected:
    void Run(const std::vector<Action>& actions) {
        StoreAdapter(QString());  // the first adapter at every start
        OpenWindow();
        govsim_set_devices(2);  // both reach the governor the simulator holds
        prompter_.choices.clear();
        QDir(CorvanDlg::BackupFolder()).removeRecursively();
        folder_ = std::make_unique<QTemporaryDir>();
        MakeFiles();
        undo_.clear();
        redo_.clear();
        const SettingsImage start = work();
        for (const Action& action : actions)
            Step(action);
        // Every step undone: where the sequence started.
        for (std::size_t n = 0; n <= undo_.size() && dlg().MenuCommand(ID_EDIT_UNDO)->isEnabled();
             ++n)
            Key(Qt::Key_Z, Qt::ControlModifier);
        RC_ASSERT(!dlg().MenuCommand(ID_EDIT_UNDO)->isEnabled());
        RC_ASSERT(SameBlock(work(), start));
        ApplyLanguage(Language::Japanese);
        StoreAdapter(QString());
    }

    // Compare of a file, or Changes: the rows chosen by `action.b`'s bits are
    // checked and taken, or all, or none (the dialog closed). The settings
    // the window should then hold.
    // With `closeOnly`, the dialog is closed without a take.
    SettingsImage Take(const Action& action, const SettingsImage& before, bool closeOnly = false) {
        SettingsImage source = before;
        const bool changes = action.a % 3 == 2;
        if (changes) {
            if (!dlg().m_doc.Governor())
                return before;  // Changes is off before a read
            source = dlg().m_doc.Governor()->image;
        } else {
            const char* name = action.a % 3 == 0 ? "good.edt" : "odd.edt";
            QFile file(Path(name));
            RC_ASSERT(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            std::array<std::uint8_t, SettingsImage::kSize> raw{};
            std::copy_n(bytes.constData(), SettingsImage::kSize, raw.begin());
            source.ReplaceBlockFrom(raw);
            Choose(Path(name));
        }
        // The images side by side: the window's, the source's, and for a
        // file the governor's as last read.
        std::vector<SettingsImage> columns{before, source};
        if (!changes && dlg().m_doc.Governor())
            columns.push_back(dlg().m_doc.Governor()->image);
        SettingsImage expected = before;
        bool shown = false;
        std::exception_ptr failure;
        QTimer::singleShot(0, &dlg(), [&] {
            auto* compare = qobject_cast<CompareDlg*>(QApplication::activeModalWidget());
            if (compare == nullptr)
                return;
            shown = true;
            // A failed check leaves the dialog and is raised once it has: nothing
            // may be thrown through Qt's event handling.
            try {
                CheckListed(compare, columns);
            } catch (...) {
                failure = std::current_exception();
                compare->reject();
                return;
            }
            if (closeOnly) {
                compare->CloseButton()->click();
                return;
            }
            const int how = action.b % 5;
            if (how == 0 && compare->TakeAllButton()->isEnabled()) {
                for (std::size_t i = SettingsImage::kSettingsFirst;
                     i <= SettingsImage::kSettingsLast; ++i)
                    expected[i] = source[i];
                compare->TakeAllButton()->click();
                return;
            }
            int bit = 0;
            for (const model::SettingRange& range : model::SettingRanges()) {
                const int row = compare->RowOf(range.setting);
                if (row < 0 || !(compare->Table()->item(row, 0)->flags() & Qt::ItemIsUserCheckable))
                    continue;
                if (((action.b / 5) >> (bit++ % 16)) & 1)
                    compare->SetChosen(range.setting, true);
            }
            if (how == 1 || !compare->TakeChosenButton()->isEnabled()) {
                compare->reject();
                return;
            }
            for (model::Setting chosen : compare->Chosen()) {
                for (model::Setting s : model::TakenWith(chosen))
                    model::SetValue(expected, s, model::ValueOf(source, s));
            }
            compare->TakeChosenButton()->click();
        });
        dlg().MenuCommand(changes ? ID_CONNECT_CHANGES : ID_FILE_COMPARE)->trigger();
        QCoreApplication::processEvents();
        if (failure)
            std::rethrow_exception(failure);
        RC_ASSERT(shown);
        // The window active again, as the window system makes it, for the keys.
        dlg().activateWindow();
        RC_ASSERT(QTest::qWaitForWindowActive(&dlg()));
        return expected;
    }

    // The rows marked, and those the filter leaves, are exactly the settings
    // whose bits differ between any two of `columns`, then the bytes no
    // setting owns where any two differ.
    static void CheckListed(CompareDlg* compare, const std::vector<SettingsImage>& columns) {
        compare->ShowDifferencesOnly(true);
        std::set<int> settingRows;
        int differing = 0;
        for (const model::SettingRange& range : model::SettingRanges()) {
            const int row = compare->RowOf(range.setting);
            RC_ASSERT(row >= 0);
            settingRows.insert(row);
            const bool differs =
                std::any_of(columns.begin(), columns.end(), [&](const SettingsImage& c) {
                    return model::RawOf(c, range.setting) !=
                           model::RawOf(columns.front(), range.setting);
                });
            differing += differs ? 1 : 0;
            RC_ASSERT(compare->Table()->isRowHidden(row) == !differs);
            RC_ASSERT(compare->Table()->item(row, 0)->text().isEmpty() == !differs);
        }
        // The bits some setting holds, byte by byte.
        std::array<unsigned, SettingsImage::kSize> owned{};
        for (const model::SettingRange& range : model::SettingRanges()) {
            const model::SettingBits bits = model::BitsOf(range.setting);
            owned[bits.offset] |= bits.mask & 0xFFu;
            if (bits.offset + 1 < SettingsImage::kSize)
                owned[bits.offset + 1] |= bits.mask >> 8;
        }
        // A settings byte differing in a bit no setting holds is listed on a row of its own.
        std::size_t unowned = 0;
        for (std::size_t i = SettingsImage::kSettingsFirst; i <= SettingsImage::kSettingsLast;
             ++i) {
            unowned +=
                std::any_of(columns.begin(), columns.end(),
                            [&](const SettingsImage& c) {
                                return ((c[i] ^ columns.front()[i]) & ~owned[i] & 0xFFu) != 0;
                            })
                    ? 1
                    : 0;
        }
        int otherRows = 0;
        for (int r = 0; r < compare->Table()->rowCount(); ++r) {
            if (settingRows.count(r) == 0) {
                RC_ASSERT(!compare->Table()->isRowHidden(r));
                ++otherRows;
            }
        }
        RC_ASSERT(static_cast<std::size_t>(otherRows) == unowned);
        RC_ASSERT(compare->DifferingRows() == differing + otherRows);
        compare->ShowDifferencesOnly(compare->Filter()->isChecked());
    }

    // Another governor behind the line: another ID, and an Rpm3 a write to
    // it would show.
    void PutAnotherGovernor(int pick) {
        SettingsImage other = Governor();
        other.SetDeviceId(static_cast<std::uint16_t>(0x1000 + pick % 3));
        other.SetRpm3(other.rpm3() == 1111 ? 1112 : 1111);
        other.SetChecksum(other.ExpectedChecksum());
        govsim_set_memory(other.data());
    }

    // The settings after the read a capture made first; none when it made none.
    std::optional<SettingsImage> afterRead_;

    // Limit Input on (after a read when nothing was read), the servo moved,
    // Set pressed twice (both points) or once and Limit Input off; or Limit
    // Input on and off; or the adapter unplugged during it. The settings the
    // window should then hold.
    SettingsImage Capture(const Action& action) {
        QSlider* servo = dlg().m_servoSlider;
        const int span = servo->maximum() - servo->minimum() + 1;
        const int first = servo->minimum() + action.b % span;
        const int second = action.b % 2 == 0 ? servo->minimum() + servo->maximum() - first
                                             : servo->minimum() + (action.b / 7) % span;
        const int how = action.a % 4;
        // Limit input needs a governor read: read first, as a user would.
        // The read is a step of its own before the points'.
        afterRead_.reset();
        if (!dlg().m_doc.Governor()) {
            Button(IDC_READ)->click();
            afterRead_ = work();
        }
        SettingsImage expected = work();
        Button(IDC_LIMIT_INPUT)->click();
        if (dlg().m_limitInput == 0)
            return expected;  // refused: nothing read, no adapter, another governor
        Move(IDC_SERVO_SLIDER, first);
        if (how == 0 || how == 1) {
            Button(IDC_LIMIT_SET)->click();
            RC_ASSERT(work() == expected);  // the first point is no setting yet
        }
        if (how == 0 && dlg().m_limitInput != 0) {
            Move(IDC_SERVO_SLIDER, second);
            Button(IDC_LIMIT_SET)->click();
            // Raw points outside the neutral band, on opposite sides of it.
            const int high = std::max(first, second) * 2 + 2816;
            const int low = std::min(first, second) * 2 + 2816;
            if (low < 4192 && high > 5536) {
                model::SetValue(expected, model::Setting::LimitHigh, high);
                model::SetValue(expected, model::Setting::LimitLow, low);
            }
        }
        if (how == 3) {
            // The timer's failed frame ends limit input later, on the window's thread.
            govsim_set_present(0);
            RC_ASSERT(WaitUntil([&] { return dlg().m_limitInput == 0; }));
            govsim_set_present(1);
        }
        if (dlg().m_limitInput != 0)
            Button(IDC_LIMIT_INPUT)->click();
        RC_ASSERT(dlg().m_limitInput == 0);
        return expected;
    }

    // The governor's limit mode was switched on since the log was cleared.
    static bool LimitModeSent() {
        for (std::size_t i = 0; i < govsim_log_count(); ++i) {
            govsim_record record{};
            if (govsim_log_entry(i, &record, nullptr, 0) != 0 &&
                record.kind == GOVSIM_LOG_GOVERNOR && std::string(record.name) == "limit mode" &&
                std::string(record.detail) == "on")
                return true;
        }
        return false;
    }

    QString Path(const char* name) const { return folder_->filePath(QString::fromLatin1(name)); }
    // Beside the files the invariants watch: a sheet is no settings file.
    QString SheetPath() const { return sheets_.filePath(QStringLiteral("sheet.txt")); }

    // Undo and redo bring the settings block back; the ID stays the
    // governor's now known.
    static bool SameBlock(const SettingsImage& a, const SettingsImage& b) {
        return std::equal(a.data() + SettingsImage::kBlockFirst,
                          a.data() + SettingsImage::kBlockFirst + SettingsImage::kBlockSize,
                          b.data() + SettingsImage::kBlockFirst);
    }

    static QByteArray Bytes(const SettingsImage& image) {
        return QByteArray(reinterpret_cast<const char*>(image.data()), SettingsImage::kSize);
    }

    void MakeFiles() {
        SettingsImage good = Defaults();
        good.SetRpm1(2500);
        SettingsImage odd = Defaults();
        odd.SetRpm1(5000);
        odd.SetKillSwitchChannel(40);
        Write(Path("good.edt"), Bytes(good));
        Write(Path("odd.edt"), Bytes(odd));
        Write(Path("short.edt"), QByteArray(40, '\x05'));
        Write(Path("empty.edt"), QByteArray());
        Write(Path("long.pdf"), QByteArray(300, '\x41'));
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        RC_ASSERT(file.open(QIODevice::WriteOnly));
        RC_ASSERT(file.write(bytes) == bytes.size());
    }

    Files Snapshot() const {
        Files files;
        for (const QString& dir : {folder_->path(), CorvanDlg::BackupFolder()}) {
            QDirIterator it(dir, QDir::Files);
            while (it.hasNext()) {
                const QString path = it.next();
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    files[QFileInfo(path).absoluteFilePath()] = file.readAll();
            }
        }
        return files;
    }

    static SettingsImage Governor() {
        SettingsImage image;
        govsim_get_memory(image.data());
        return image;
    }

    void Choose(const QString& path) {
        prompter_.files.push_back({true, path, QFileInfo(path).fileName()});
    }

    void Wheel(QWidget* control) {
        const QPointF at(control->width() / 2.0, control->height() / 2.0);
        QWheelEvent wheel(at, control->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(control, &wheel);
    }

    QWidget* WheelTarget(const Action& action) {
        const int n = action.a % (static_cast<int>(std::size(kSliders)) +
                                  static_cast<int>(std::size(kCombos)));
        if (n < static_cast<int>(std::size(kSliders)))
            return Slider(kSliders[n].slider);
        return Combo(kCombos[n - static_cast<int>(std::size(kSliders))].first);
    }

    // Runs one action; true when it asked to write (or confirmed a write).
    void Do(const Action& action) {
        const SliderCase& slider =
            kSliders[static_cast<std::size_t>(action.a) % std::size(kSliders)];
        switch (action.kind) {
            case kDrag: {
                QSlider* bar = Slider(slider.slider);
                Move(slider.slider,
                     bar->minimum() + action.b % (bar->maximum() - bar->minimum() + 1));
                break;
            }
            case kKey: {
                const Qt::Key keys[] = {Qt::Key_Left,     Qt::Key_Right, Qt::Key_PageUp,
                                        Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End};
                Slider(slider.slider)->setFocus();
                QTest::keyClick(Slider(slider.slider), keys[action.b % 6]);
                break;
            }
            case kWheelFocused:
                WheelTarget(action)->setFocus();
                Wheel(WheelTarget(action));
                break;
            case kWheelUnfocused: {
                QWidget* target = WheelTarget(action);
                Button(IDC_READ)->setFocus();
                const SettingsImage before = work();
                Wheel(target);
                RC_ASSERT(work() == before);  // a control without the focus never takes the wheel
                break;
            }
            case kType: {
                auto* box = dlg().Item<QLineEdit>(slider.box);
                box->setFocus();
                box->selectAll();
                const model::SettingRange range = model::RangeOf(slider.setting);
                const int value =
                    range.minimum - 50 + action.b % (range.maximum - range.minimum + 100);
                const QString text = slider.setting == model::Setting::GearRatio
                                         ? GearText(value / 100.0)
                                         : QString::number(value);
                QTest::keyClicks(box, text);
                QTest::keyClick(box, Qt::Key_Return);
                if (box->isModified())
                    QTest::keyClick(box, Qt::Key_Escape);  // refused: back to the document
                break;
            }
            case kCombo: {
                const auto& [id, setting] =
                    kCombos[static_cast<std::size_t>(action.a) % std::size(kCombos)];
                QComboBox* combo = Combo(id);
                const int index = action.b % combo->count();
                combo->setCurrentIndex(index);
                emit combo->activated(index);
                break;
            }
            case kRadio: {
                const auto& group =
                    kRadios[static_cast<std::size_t>(action.a) % (std::size(kRadios) - 1)].first;
                Click(group[static_cast<std::size_t>(action.b) % group.size()]);
                break;
            }
            case kPreset:
                Click(
                    kRadios[std::size(kRadios) - 1].first[static_cast<std::size_t>(action.a) % 4]);
                break;
            case kInitialize:
                dlg().MenuCommand(ID_FILE_INITIALIZE)->trigger();
                break;
            case kRead:
                Button(IDC_READ)->click();
                break;
            case kWrite:
                Button(IDC_WRITE)->click();
                break;
            case kOpen: {
                const char* names[] = {"good.edt",  "odd.edt",  "short.edt",
                                       "empty.edt", "long.pdf", "save-a.edt"};
                Choose(Path(names[action.a % 6]));
                dlg().MenuCommand(ID_FILE_OPEN)->trigger();
                break;
            }
            case kSave:
                Choose(Path("save-a.edt"));
                dlg().MenuCommand(ID_FILE_SAVE)->trigger();
                break;
            case kSaveAs:
                Choose(Path(action.a % 2 == 0 ? "save-a.edt" : "save-b.edt"));
                dlg().MenuCommand(ID_FILE_SAVE_AS)->trigger();
                break;
            case kOpenBackup: {
                const QStringList copies =
                    QDir(CorvanDlg::BackupFolder()).entryList({"*.edt"}, QDir::Files, QDir::Name);
                if (!copies.isEmpty())
                    Choose(
                        QDir(CorvanDlg::BackupFolder()).filePath(copies[action.a % copies.size()]));
                dlg().MenuCommand(ID_FILE_OPEN_BACKUP)->trigger();
                break;
            }
            case kLanguage:
                ApplyLanguage(action.a % 2 == 0 ? Language::English : Language::Japanese);
                break;
            case kUnplug:
                dlg().LoseAdapter();
                break;
            case kAnotherGovernor: {
                PutAnotherGovernor(action.a);
                dlg().LoseAdapter();  // another one behind a replugged adapter
                break;
            }
            case kClose:
                closed_ = dlg().CheckUnwrittenData();
                break;
            case kUndo:
                Key(Qt::Key_Z, Qt::ControlModifier);
                break;
            case kRedo:
                Key(action.a % 2 == 0 ? Qt::Key_Y : Qt::Key_Z,
                    action.a % 2 == 0 ? Qt::ControlModifier
                                      : Qt::ControlModifier | Qt::ShiftModifier);
                break;
            case kTake:
                taken_ = Take(action, work());
                break;
            case kExportSheet:
                QFile::remove(SheetPath());
                prompter_.files.push_back({true, SheetPath(), QStringLiteral("sheet.txt")});
                dlg().MenuCommand(ID_FILE_EXPORT_SHEET)->trigger();
                break;
            case kCompare:
                Take(action, work(), true);
                break;
            case kCapture:
                captured_ = Capture(action);
                break;
            case kAnotherAdapter: {
                PutAnotherGovernor(action.b);
                // Connection > Adapter: the one not in use.
                QMenu* menu = dlg().MenuCommand(ID_CONNECT_ADAPTER)->menu();
                emit menu->aboutToShow();
                QAction* chosen = nullptr;
                for (QAction* item : menu->actions()) {
                    if (item->text().contains(QStringLiteral("GS00000")) && !item->isChecked())
                        chosen = item;
                }
                RC_ASSERT(chosen != nullptr);
                chosen->trigger();
                break;
            }
        }
    }

    // The settings an editing action may change; empty for the others.
    static std::vector<model::Setting> OwnSettings(const Action& action) {
        const std::size_t a = static_cast<std::size_t>(action.a);
        switch (action.kind) {
            case kDrag:
            case kKey:
            case kType:
                return {kSliders[a % std::size(kSliders)].setting};
            case kWheelFocused:
            case kWheelUnfocused: {
                const std::size_t n = a % (std::size(kSliders) + std::size(kCombos));
                return {n < std::size(kSliders) ? kSliders[n].setting
                                                : kCombos[n - std::size(kSliders)].second};
            }
            case kCombo:
                return {kCombos[a % std::size(kCombos)].second};
            case kRadio:
                return {kRadios[a % (std::size(kRadios) - 1)].second};
            case kPreset:
                return {model::Setting::ControlResponse, model::Setting::GovernorGain};
            default:
                return {};
        }
    }

    void Step(const Action& action) {
        RC_LOG() << action << std::endl;
        const SettingsImage before = work();
        const bool unkeptBefore = dlg().m_doc.Unkept();
        const QString fileBefore = !dlg().FilePath().isEmpty()
                                       ? QFileInfo(dlg().FilePath()).absoluteFilePath()
                                       : QString();
        const QString fileBeforeRaw = dlg().FilePath();
        const bool modifiedBefore = dlg().isWindowModified();
        const SettingsImage governorBefore = Governor();
        const std::optional<std::uint16_t> readIdBefore =
            dlg().m_doc.Governor() ? std::optional<std::uint16_t>(dlg().m_doc.Governor()->id)
                                   : std::nullopt;
        const Files filesBefore = Snapshot();
        prompter_.shown.clear();
        prompter_.given.clear();
        prompter_.files.clear();
        prompter_.choices = action.answers;
        prompter_.next = 0;
        closed_ = false;

        govsim_clear_log();
        Do(action);
        QCoreApplication::processEvents();

        // The steps: undo and redo move between them; any other change is a
        // new step and drops the redo.
        if (action.kind == kUndo || action.kind == kRedo) {
            auto& from = action.kind == kUndo ? undo_ : redo_;
            auto& to = action.kind == kUndo ? redo_ : undo_;
            if (from.empty()) {
                RC_ASSERT(work() == before);
            } else {
                RC_ASSERT(SameBlock(work(), from.back()));
                RC_ASSERT(work().deviceId() == before.deviceId());
                from.pop_back();
                to.push_back(before);
            }
        } else if (action.kind == kCapture && afterRead_) {
            for (const auto& [from, to] : {std::pair{before, *afterRead_}, std::pair{*afterRead_, work()}}) {
                if (!SameBlock(to, from)) {
                    undo_.push_back(from);
                    redo_.clear();
                }
            }
        } else if (!SameBlock(work(), before)) {
            undo_.push_back(before);
            redo_.clear();
        }
        if (action.kind == kTake)
            RC_ASSERT(work() == taken_);
        // A capture: the points reach the settings only by Set's second press.
        if (action.kind == kCapture)
            RC_ASSERT(work() == captured_);
        // No frame moves the servo of a governor other than the one read (by
        // the capture itself when none was).
        if (LimitModeSent())
            RC_ASSERT(!readIdBefore || *readIdBefore == governorBefore.deviceId());
        // Compare and Changes without a take: nothing changes.
        if (action.kind == kCompare) {
            RC_ASSERT(work() == before);
            RC_ASSERT(dlg().FilePath() == fileBeforeRaw);
            RC_ASSERT(dlg().isWindowModified() == modifiedBefore);
        }
        // The sheet says what the window holds, setting by setting.
        if (action.kind == kExportSheet) {
            QFile sheet(SheetPath());
            RC_ASSERT(sheet.open(QIODevice::ReadOnly));
            QString text = QString::fromUtf8(sheet.readAll());
            text.remove(QChar(0xFEFF));
            text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            const QDateTime now = QDateTime::currentDateTime();
            const QString expected = SheetText(work(), QString(), now);
            const auto heading = SheetHeading(work(), QString(), now).size();
            RC_ASSERT(text.split(QLatin1Char('\n')).mid(heading) ==
                      expected.split(QLatin1Char('\n')).mid(heading));
        }
        // None of them writes anywhere or asks anything.
        if (action.kind == kUndo || action.kind == kRedo || action.kind == kTake ||
            action.kind == kCompare) {
            RC_ASSERT(Governor() == governorBefore);
            RC_ASSERT(Snapshot() == filesBefore);
            RC_ASSERT(prompter_.shown.empty());
        }

        // An edit of one control changes that setting's bytes and nothing else.
        if (const std::vector<model::Setting> own = OwnSettings(action); !own.empty()) {
            SettingsImage expected = before;
            for (model::Setting setting : own)
                model::SetValue(expected, setting, model::ValueOf(work(), setting));
            RC_ASSERT(work() == expected);
        }

        const auto chose = [&](Prompter::Answer a) {
            return std::find(prompter_.given.begin(), prompter_.given.end(), a) !=
                   prompter_.given.end();
        };
        // The governor: changed only by a write the user asked for, and then
        // holding what the window shows.
        const SettingsImage governor = Governor();
        if (action.kind != kAnotherGovernor && action.kind != kAnotherAdapter &&
            !governor.SameSettings(governorBefore)) {
            RC_ASSERT(action.kind == kWrite || chose(Prompter::Answer::Write));
            // ... and only to the governor the window read.
            RC_ASSERT(readIdBefore == std::optional<std::uint16_t>(governorBefore.deviceId()));
            // What the window showed then: a write asked for before a replacing sends the settings
            // replaced.
            RC_ASSERT(governor.SameSettings(work()) || governor.SameSettings(before));
        }
        // Files: only the one saved to changes, holding the document; a copy
        // of the governor is only ever added.
        const Files files = Snapshot();
        const QString backups = QFileInfo(CorvanDlg::BackupFolder()).absoluteFilePath();
        for (const auto& [path, bytes] : files) {
            const auto was = filesBefore.find(path);
            if (was != filesBefore.end() && was->second == bytes)
                continue;
            if (path.startsWith(backups + QLatin1Char('/'))) {
                RC_ASSERT(was == filesBefore.end());
                RC_ASSERT(bytes == Bytes(governorBefore));
                continue;
            }
            // The current file, or the one current before the action (saved
            // before another replaced it).
            const QString now = !dlg().FilePath().isEmpty()
                                    ? QFileInfo(dlg().FilePath()).absoluteFilePath()
                                    : QString();
            RC_ASSERT(path == now || path == fileBefore);
            RC_ASSERT(action.kind == kSave || action.kind == kSaveAs ||
                      chose(Prompter::Answer::Save));
            RC_ASSERT(bytes == Bytes(work()) || bytes == Bytes(before));
        }
        RC_ASSERT(files.size() >= filesBefore.size());
        // No edit kept nowhere is replaced or dropped without Discard.
        // (A capture's new points are an edit; the read it may make first replaces.)
        const bool replacing = action.kind == kRead || (action.kind == kCapture && afterRead_) ||
                               action.kind == kOpen || action.kind == kOpenBackup ||
                               action.kind == kInitialize || (action.kind == kClose && closed_);
        if (replacing && unkeptBefore && !chose(Prompter::Answer::Discard)) {
            bool kept = work().SameSettings(before) || governor.SameSettings(before);
            for (const auto& [path, bytes] : files) {
                kept = kept || (bytes.size() == 85 && bytes.mid(6, 78) == Bytes(before).mid(6, 78));
            }
            RC_ASSERT(kept);
        }
        CheckShown();
    }

    // What the window shows is the document.
    void CheckShown() {
        const model::SettingsDocument& doc = dlg().m_doc;
        for (const model::SettingRange& range : model::SettingRanges()) {
            const int value = doc.Value(range.setting);
            const bool inside = value >= range.minimum && value <= range.maximum;
            const int control = CorvanDlg::ControlOf(range.setting);
            QWidget* widget = dlg().Item(control);
            if (auto* combo = qobject_cast<QComboBox*>(widget)) {
                RC_ASSERT(combo->currentIndex() == (inside ? value : -1));
            } else if (auto* box = qobject_cast<QLineEdit*>(widget);
                       box != nullptr && !box->isModified()) {
                if (control == IDC_LIMIT_HIGH_DISPLAY || control == IDC_LIMIT_LOW_DISPLAY) {
                    RC_ASSERT(box->text() == QString::number(ServoRawToDisplay(value)));
                } else {
                    RC_ASSERT(box->text() == (range.setting == model::Setting::GearRatio
                                                  ? GearText(value / 100.0)
                                                  : QString::number(value)));
                }
            }
            RC_ASSERT(widget->property("unshowable").toBool() == !inside);
        }
        for (const SliderCase& s : kSliders) {
            const model::SettingRange range = model::RangeOf(s.setting);
            RC_ASSERT(Slider(s.slider)->value() ==
                      std::clamp(doc.Value(s.setting), range.minimum, range.maximum));
        }
        for (const auto& [buttons, setting] : kRadios) {
            for (std::size_t i = 0; i < buttons.size(); ++i) {
                RC_ASSERT(Button(buttons[i])->isChecked() ==
                          (static_cast<int>(i) == doc.Value(setting)));
            }
        }
        // The modified mark: set exactly when the settings differ from their file.
        RC_ASSERT(dlg().isWindowModified() == doc.Modified());
        if (!dlg().FilePath().isEmpty() && doc.File() && !doc.File()->backup &&
            QFileInfo(QString::fromStdU16String(doc.File()->path.u16string())) ==
                QFileInfo(dlg().FilePath())) {
            QFile file(dlg().FilePath());
            RC_ASSERT(file.open(QIODevice::ReadOnly));
            const QByteArray bytes = file.readAll();
            SettingsImage disk = work();
            std::array<std::uint8_t, SettingsImage::kSize> first{};
            std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), 85), first.begin());
            disk.ReplaceBlockFrom(first);
            RC_ASSERT(dlg().isWindowModified() == !work().SameSettings(disk));
        }
    }

    ChoosingPrompter prompter_;
    std::unique_ptr<QTemporaryDir> folder_;
    bool closed_ = false;
    QTemporaryDir sheets_;
    std::vector<SettingsImage> undo_;  // the settings each undo returns to, the next last
    std::vector<SettingsImage> redo_;
    SettingsImage taken_;
    SettingsImage captured_;
};

// Any number in [from, to), whatever the size of the case (only the
// sequence grows with it).
rc::Gen<int> Any(int from, int to) {
    return rc::gen::resize(100, rc::gen::inRange(from, to));
}

rc::Gen<Action> ActionGen() {
    return rc::gen::construct<Action>(Any(0, static_cast<int>(kKinds)), Any(0, 1000),
                                      Any(0, 100000),
                                      rc::gen::container<std::vector<int>>(3, Any(0, 4)));
}

TEST_F(WindowProperty, EveryStepKeepsWindowDocumentGovernorAndFilesInAgreement) {
    rc::detail::TestParams params;
    params.seed = 20261217;
    params.maxSize = 25;  // actions in a sequence
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    params.maxSuccess = 60;  // several times slower under a sanitizer
#else
    params.maxSuccess = 300;
#endif
    if (const char* runs = std::getenv("TAVRIN_WINDOW_RUNS"))
        params.maxSuccess = std::atoi(runs);
    if (const char* seed = std::getenv("TAVRIN_WINDOW_SEED"))
        params.seed = std::strtoull(seed, nullptr, 10);
    rc::detail::TestMetadata metadata;
    metadata.id = metadata.description = "window";
    const auto result = rc::detail::checkTestable(
        [this] { Run(*rc::gen::container<std::vector<Action>>(ActionGen())); }, metadata, params);
    std::ostringstream message;
    rc::detail::printResultMessage(result, message);
    EXPECT_TRUE(result.is<rc::detail::SuccessResult>()) << message.str();
}

}  // namespace
