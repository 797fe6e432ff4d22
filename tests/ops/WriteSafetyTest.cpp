// Around a write: what failed to verify is named, and the governor's settings
// as last read are kept in a file before anything is sent.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

#include "app/DialogFixture.h"
#include "app/UserSettings.h"
#include "support/Hex.h"

namespace {

class WriteSafety : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ClearBackups();
        Click(IDC_READ);
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_READ_DONE)});
        prompter_.shown.clear();
        govsim_clear_log();
    }
    void TearDown() override { ClearBackups(); }

    static void ClearBackups() {
        const QString folder = CorvanDlg::BackupFolder();
        QFile::remove(folder);  // a file standing in its way
        QDir(folder).removeRecursively();
    }
    static QStringList Backups() {
        return QDir(CorvanDlg::BackupFolder()).entryList({QStringLiteral("*.edt")}, QDir::Files, QDir::Name);
    }
    static QByteArray ReadBackup(const QString& name) {
        QFile file(QDir(CorvanDlg::BackupFolder()).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static QByteArray Bytes(const SettingsImage& image) {
        return QByteArray(reinterpret_cast<const char*>(image.data()), SettingsImage::kSize);
    }
    QStringList DetailLines(std::size_t message) const {
        return prompter_.shown.at(message).details.split(QLatin1Char('\n'));
    }
    static QString Line(const char* label, const QString& sent, const QString& back) {
        return LoadString(IDS_VERIFY_LINE).arg(QString::fromUtf8(label), sent, back);
    }
};

TEST_F(WriteSafety, FailedVerificationListsEachDifferingSettingWithBothValues) {
    Move(IDC_RPM1_SLIDER, 2500);
    Combo(IDC_KILL_SWITCH_CHANNEL)->setCurrentIndex(16);
    emit Combo(IDC_KILL_SWITCH_CHANNEL)->activated(16);
    Click(IDC_RESPONSE_QUICK);
    govsim_set_fault(GOVSIM_FAULT_IGNORE_PAGES, 1);  // the governor keeps what it had

    Click(IDC_WRITE);

    ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_WRITE_ERROR)});
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(DetailLines(0), (QStringList{LoadString(IDS_VERIFY_HEADER),
                                           Line("キルスイッチ", "DG1", "5"),
                                           Line("回転数設定1", "2500 rpm", "2000 rpm"),
                                           Line("ガバナーゲイン", "60 %", "40 %"),
                                           Line("制御レスポンス", "Quick", "Middle")}));
}

// One byte kept wrong: named by its setting, or by its number where no
// control shows it.
TEST_F(WriteSafety, OneByteKeptWrongIsNamed) {
    const SettingsImage sent = work();
    const auto original = SimMemory();
    const auto hex = [](int v) { return QStringLiteral("0x") + QString::number(v, 16).toUpper().rightJustified(2, '0'); };
    const struct {
        int byte;
        QString line;
    } cases[] = {
        {50, Line("ポールナンバー", "2 p", "3 p")},
        {13, LoadString(IDS_VERIFY_LINE).arg(LoadString(IDS_VERIFY_BYTE).arg(13), hex(sent[13]), hex(sent[13] ^ 1))},
        {32, Line("回転数設定1", "2000 rpm", "2001 rpm")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.byte);
        prompter_.shown.clear();
        govsim_set_memory(original.data());  // the governor as first read
        govsim_set_fault(GOVSIM_FAULT_ALTER_BYTE, c.byte);
        Show(sent);
        Click(IDC_WRITE);
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_WRITE_ERROR)});
        EXPECT_EQ(DetailLines(0), (QStringList{LoadString(IDS_VERIFY_HEADER), c.line}));
    }
}

// A successful write names in its details each setting it changed on the
// governor as read before it (the last write's read-back counts), and
// nothing when it changed nothing.
TEST_F(WriteSafety, SuccessfulWriteDetailsNameEachSettingItChanged) {
    const struct {
        const char* what;
        std::function<void()> edit;
        QStringList details;
    } writes[] = {
        {"nothing changed", [] {}, {}},
        {"a track bar, a combo, a preset",
         [&] {
             Move(IDC_RPM1_SLIDER, 2500);
             Combo(IDC_KILL_SWITCH_CHANNEL)->setCurrentIndex(16);
             emit Combo(IDC_KILL_SWITCH_CHANNEL)->activated(16);
             Click(IDC_RESPONSE_QUICK);
         },
         {"キルスイッチ 5 → DG1", "回転数設定1 2000 rpm → 2500 rpm", "ガバナーゲイン 40 % → 60 %",
          "制御レスポンス Middle → Quick"}},
        {"again, from what the last write left", [&] { Move(IDC_RPM1_SLIDER, 2600); },
         {"回転数設定1 2500 rpm → 2600 rpm"}},
        {"the same once more", [] {}, {}},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.what);
        prompter_.shown.clear();
        w.edit();
        Click(IDC_WRITE);
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_WRITE_DONE)});
        EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Information);
        EXPECT_EQ(prompter_.shown[0].details.toStdString(), w.details.join(QLatin1Char('\n')).toStdString());
    }
}

TEST_F(WriteSafety, EachWriteKeepsTheGovernorAsReadBeforeIt) {
    const SettingsImage first = dlg().m_governor.m_deviceImage;
    Move(IDC_RPM1_SLIDER, 2500);
    Click(IDC_WRITE);
    const SettingsImage second = dlg().m_governor.m_deviceImage;
    Move(IDC_RPM1_SLIDER, 3000);
    Click(IDC_WRITE);
    EXPECT_EQ(prompter_.Texts(), (std::vector<QString>{LoadString(IDS_WRITE_DONE), LoadString(IDS_WRITE_DONE)}));

    const QStringList copies = Backups();
    ASSERT_EQ(copies.size(), 2);
    for (const QString& name : copies) {
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^4660-\\d{8}-\\d{6}(-\\d+)?\\.edt$")).match(name).hasMatch())
            << name.toStdString();
    }
    // Oldest first by name, whether the counter or the clock told them apart.
    const QByteArray a = ReadBackup(copies[0]), b = ReadBackup(copies[1]);
    EXPECT_TRUE((a == Bytes(first) && b == Bytes(second)) || (a == Bytes(second) && b == Bytes(first)));
    EXPECT_NE(a, b);

    // File > Open brings the first governor back.
    const QString path = QDir(CorvanDlg::BackupFolder()).filePath(a == Bytes(first) ? copies[0] : copies[1]);
    prompter_.files.push_back({true, path, QFileInfo(path).fileName()});
    dlg().MenuCommand(ID_FILE_OPEN)->trigger();
    EXPECT_TRUE(work().SameSettings(first));
    EXPECT_EQ(Text(IDC_RPM1_EDIT), "2000");
}

TEST_F(WriteSafety, TwoCopiesInOneSecondGetTwoNames) {
    ASSERT_TRUE(dlg().BackUpGovernor());
    ASSERT_TRUE(dlg().BackUpGovernor());
    const QStringList copies = Backups();
    ASSERT_EQ(copies.size(), 2);
    if (copies[0].left(20) == copies[1].left(20)) {  // the same second
        EXPECT_TRUE(copies[1].endsWith(QStringLiteral("-2.edt")) || copies[0].endsWith(QStringLiteral("-2.edt")));
    }
    EXPECT_EQ(ReadBackup(copies[0]), ReadBackup(copies[1]));
}

TEST_F(WriteSafety, NothingIsKeptBeforeTheFirstRead) {
    OpenWindow();
    EXPECT_TRUE(dlg().BackUpGovernor());
    EXPECT_TRUE(Backups().isEmpty());
    EXPECT_TRUE(prompter_.shown.empty());
}

// The copy cannot be made (a file stands where the folder should be): the
// user is asked; No sends nothing, Yes writes.
TEST_F(WriteSafety, CopyThatCannotBeMadeAsksBeforeWriting) {
    const QString folder = CorvanDlg::BackupFolder();
    QDir().mkpath(QFileInfo(folder).path());
    QFile blocker(folder);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    for (const Prompter::Answer answer : {Prompter::Answer::No, Prompter::Answer::Yes}) {
        SCOPED_TRACE(answer == Prompter::Answer::Yes ? "Yes" : "No");
        prompter_.shown.clear();
        govsim_clear_log();
        prompter_.answers = {answer};
        Move(IDC_RPM1_SLIDER, answer == Prompter::Answer::Yes ? 2600 : 2500);
        govsim_clear_log();
        Click(IDC_WRITE);
        ASSERT_FALSE(prompter_.shown.empty());
        EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Warning);
        EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::YesNo);
        EXPECT_TRUE(prompter_.shown[0].text.contains(LoadString(IDS_BACKUP_NO_FOLDER)));
        if (answer == Prompter::Answer::No) {
            EXPECT_EQ(prompter_.shown.size(), 1u);
            EXPECT_TRUE(SimWrites().empty()) << "nothing sent";
        } else {
            EXPECT_EQ(prompter_.Texts()[1], LoadString(IDS_WRITE_DONE));
            EXPECT_EQ(SimMemory()[32] | SimMemory()[33] << 8, 2600);
        }
    }
}

// The copies are where a user finds them: "Tavrin/backups" in the per-user
// data folder, never below the framework's key name.
TEST_F(WriteSafety, CopiesGoWhereUsersFindThem) {
    const QString folder = CorvanDlg::BackupFolder();
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Tavrin/backups"))) << folder.toStdString();
    EXPECT_FALSE(folder.contains(QCoreApplication::organizationName()));
    EXPECT_EQ(QFileInfo(QFileInfo(folder).path()).path(),
              QFileInfo(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).path()).path())
        << "beside the application folders of the same user";
}

// Copies an earlier version kept below the key name move over, a name
// already taken getting a number; the emptied old folders go.
TEST_F(WriteSafety, CopiesOfEarlierVersionsMoveOver) {
    const QString old = CorvanDlg::OldBackupFolder();
    QDir(old).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(old));
    const auto put = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    put(QDir(old).filePath("4660-20261201-101010.edt"), "old A");
    put(QDir(old).filePath("4660-20261202-101010.edt"), "old B");
    ASSERT_TRUE(QDir().mkpath(CorvanDlg::BackupFolder()));
    put(QDir(CorvanDlg::BackupFolder()).filePath("4660-20261201-101010.edt"), "new A");

    EXPECT_EQ(CorvanDlg::MoveBackups(old, CorvanDlg::BackupFolder()), 2);

    EXPECT_EQ(Backups(), (QStringList{"4660-20261201-101010-moved2.edt", "4660-20261201-101010.edt",
                                      "4660-20261202-101010.edt"}));
    EXPECT_EQ(ReadBackup("4660-20261201-101010.edt"), "new A");
    EXPECT_EQ(ReadBackup("4660-20261201-101010-moved2.edt"), "old A");
    EXPECT_EQ(ReadBackup("4660-20261202-101010.edt"), "old B");
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(CorvanDlg::MoveBackups(old, CorvanDlg::BackupFolder()), 0) << "nothing left to move";
}

// Copies that cannot be taken over stay where they were, named; those
// already taken over are not taken again.
TEST_F(WriteSafety, CopiesThatCannotMoveStayAndAreNamed) {
    const QString old = CorvanDlg::OldBackupFolder();
    QDir(old).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(old));
    for (const char* name : {"4660-20261201-101010.edt", "4660-20261202-101010.edt"}) {
        QFile file(QDir(old).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    // The new folder cannot be made: a file stands where its parent would be.
    const QTemporaryDir scratch;
    QFile blocker(QDir(scratch.path()).filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unreachable = QDir(scratch.path()).filePath("blocker/backups");

    QStringList left;
    EXPECT_EQ(CorvanDlg::MoveBackups(old, unreachable, &left), 0);
    EXPECT_EQ(left, (QStringList{QDir(old).filePath("4660-20261201-101010.edt"),
                                 QDir(old).filePath("4660-20261202-101010.edt")}));
    for (const QString& path : left) EXPECT_TRUE(QFileInfo::exists(path)) << "still where it was";

    // Reachable again: each is taken over once; a copy already there is not doubled.
    ASSERT_TRUE(QDir().mkpath(CorvanDlg::BackupFolder()));
    ASSERT_TRUE(QFile::copy(left.front(), QDir(CorvanDlg::BackupFolder()).filePath("4660-20261201-101010.edt")));
    left.clear();
    CorvanDlg::MoveBackups(old, CorvanDlg::BackupFolder(), &left);
    EXPECT_TRUE(left.isEmpty());
    EXPECT_EQ(Backups(), (QStringList{"4660-20261201-101010.edt", "4660-20261202-101010.edt"}));
    EXPECT_FALSE(QFileInfo::exists(old));
}

// File > Open backup: the open dialog starts in the backups folder, and the
// copy chosen is loaded as File > Open loads a file, but it is no file to
// save over: Save asks for a name, in the folder the user chose last.
TEST_F(WriteSafety, BackupMenuOpensACopyNotAFileToOverwrite) {
    const QTemporaryDir mine;
    const QString kept = QDir(mine.path()).filePath("mine.edt");
    prompter_.files.push_back({true, kept, "mine.edt"});
    dlg().MenuCommand(ID_FILE_SAVE_AS)->trigger();  // the user's own folder, remembered
    prompter_.fileDialogs.clear();

    const SettingsImage asRead = dlg().m_governor.m_deviceImage;
    Move(IDC_RPM1_SLIDER, 2500);
    Click(IDC_WRITE);
    ASSERT_EQ(Backups().size(), 1);
    const QString copy = QDir(CorvanDlg::BackupFolder()).filePath(Backups().front());
    const QByteArray copyBytes = ReadBackup(Backups().front());
    prompter_.files.push_back({true, copy, QFileInfo(copy).fileName()});

    dlg().MenuCommand(ID_FILE_OPEN_BACKUP)->trigger();

    ASSERT_EQ(prompter_.fileDialogs.size(), 1u);
    EXPECT_EQ(prompter_.fileDialogs.back().directory, CorvanDlg::BackupFolder());
    EXPECT_EQ(prompter_.fileDialogs.back().filter, "TMV-35 ファイル (*.edt)");
    EXPECT_TRUE(work().SameSettings(asRead));
    EXPECT_EQ(Text(IDC_RPM1_EDIT), "2000");
    EXPECT_TRUE(dlg().FilePath().isEmpty());
    EXPECT_TRUE(dlg().windowTitle().contains(QFileInfo(copy).fileName())) << "the copy by its own name";

    // Ctrl+S: a name is asked for, in the user's folder; cancelled, nothing is written.
    Key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(prompter_.fileDialogs.size(), 2u);
    EXPECT_EQ(QDir(prompter_.fileDialogs.back().directory), QDir(mine.path()));
    EXPECT_EQ(ReadBackup(Backups().front()), copyBytes);
    EXPECT_EQ(Backups().size(), 1);
    // An earlier version remembered the backups folder: the dialogs start elsewhere.
    UserSettings().setValue(QStringLiteral("lastFolder"), CorvanDlg::BackupFolder());
    dlg().MenuCommand(ID_FILE_SAVE_AS)->trigger();
    EXPECT_NE(QDir(prompter_.fileDialogs.back().directory), QDir(CorvanDlg::BackupFolder()));
    UserSettings().remove(QStringLiteral("lastFolder"));
}

}  // namespace
