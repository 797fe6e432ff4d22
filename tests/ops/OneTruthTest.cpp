// The settings the user chose are the ones that reach a governor or a file:
// the governor is confirmed after a lost link, edits kept nowhere are asked
// about before they are replaced, and a copy of the governor never becomes
// the file that Save writes.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/DialogFixture.h"
#include "link/Link.h"

namespace {

class OneTruth : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ClearBackups();
    }
    void TearDown() override {
        ClearBackups();
        DialogFixture::TearDown();
    }
    static void ClearBackups() { QDir(CorvanDlg::BackupFolder()).removeRecursively(); }
    static QStringList Backups() {
        return QDir(CorvanDlg::BackupFolder())
            .entryList({QStringLiteral("*.edt")}, QDir::Files, QDir::Name);
    }
    static SettingsImage Governor() {
        SettingsImage image;
        govsim_get_memory(image.data());
        return image;
    }
    // The simulated governor now holds `image` (its checksum made to hold).
    static void Replace(SettingsImage image) {
        image.SetChecksum(image.ExpectedChecksum());
        govsim_set_memory(image.data());
    }
    void Read() {
        Click(IDC_READ);
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_READ_DONE)});
        prompter_.shown.clear();
    }
    static QByteArray Bytes(const SettingsImage& image) {
        return QByteArray(reinterpret_cast<const char*>(image.data()), SettingsImage::kSize);
    }
    static void WriteFile(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    static QByteArray ReadFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

// After the link was lost or changed, Write first reads out who answers:
// another governor or none gets nothing, and Write waits for a Read.
TEST_F(OneTruth, WriteAfterALostLinkConfirmsTheGovernorFirst) {
    const struct {
        const char* name;
        std::function<void()> between;  // after the link is lost, before Write
        bool written;
        QString message;
    } cases[] = {
        {"the same governor", [] {}, true, LoadString(IDS_WRITE_DONE)},
        {"another governor",
         [] {
             SettingsImage other = Governor();
             other.SetDeviceId(0x4321);
             Replace(other);
         },
         false, LoadString(IDS_GOVERNOR_REPLACED).arg(0x4321).arg(0x1234)},
        // One box for both: why none answered, and that nothing was written.
        {"none answers", [] { govsim_set_fault(GOVSIM_FAULT_GOVERNOR_ABSENT, 1); }, false,
         LoadString(IDS_READ_ERROR) + QLatin1Char('\n') +
             LoadString(IDS_GOVERNOR_UNCONFIRMED).arg(0x1234)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWindow();
        ClearBackups();
        Read();
        Move(IDC_RPM1_SLIDER, 2600);
        dlg().LoseAdapter();  // a hang-up the window noticed
        c.between();
        const SettingsImage before = Governor();
        govsim_clear_log();
        Click(IDC_WRITE);
        ASSERT_EQ(prompter_.shown.size(), 1u);
        EXPECT_EQ(prompter_.shown.back().text, c.message);
        EXPECT_EQ(Governor().rpm1(), c.written ? 2600 : before.rpm1());
        EXPECT_EQ(Button(IDC_WRITE)->isEnabled(), c.written) << "Write waits for a Read";
        EXPECT_EQ(dlg().MenuCommand(ID_CONNECT_WRITE)->isEnabled(), c.written);
        EXPECT_EQ(Backups().size(), c.written ? 1 : 0) << "no copy of a governor not written to";
        EXPECT_EQ(work().rpm1(), 2600) << "the edit stays";
        // Not new, and no governor it is known to be from.
        EXPECT_FALSE(dlg().windowTitle().contains(LoadString(IDS_TITLE_NEW)));
        EXPECT_EQ(dlg().windowTitle().contains(LoadString(IDS_TITLE_UNCONFIRMED)), !c.written);
        prompter_.shown.clear();
    }
}

// A link opened again inside the line (a reconnect the window never saw as a
// hang-up) counts as a changed link too: the governor is confirmed first.
TEST_F(OneTruth, WriteAfterAQuietReconnectConfirmsTheGovernorFirst) {
    Read();
    Move(IDC_RPM1_SLIDER, 2600);
    SettingsImage other = Governor();
    other.SetDeviceId(0x4321);
    Replace(other);
    NoteLinkChange();  // as the line does when it reopens the adapter by itself
    Click(IDC_WRITE);
    ASSERT_FALSE(prompter_.shown.empty());
    EXPECT_EQ(prompter_.shown.back().text, LoadString(IDS_GOVERNOR_REPLACED).arg(0x4321).arg(0x1234));
    EXPECT_EQ(Governor().rpm1(), other.rpm1()) << "nothing written to another governor";
    EXPECT_FALSE(Button(IDC_WRITE)->isEnabled());
    EXPECT_TRUE(Backups().isEmpty());
}

// The capture moves the throttle servo: after the link was lost, another
// governor behind the adapter gets neither the limit mode nor a frame.
TEST_F(OneTruth, CaptureAfterALostLinkConfirmsTheGovernorFirst) {
    Read();
    dlg().LoseAdapter();
    SettingsImage other = Governor();
    other.SetDeviceId(0x4321);
    Replace(other);
    govsim_clear_log();
    Click(IDC_LIMIT_INPUT);
    ASSERT_FALSE(prompter_.shown.empty());
    EXPECT_EQ(prompter_.shown.back().text, LoadString(IDS_GOVERNOR_REPLACED).arg(0x4321).arg(0x1234));
    EXPECT_FALSE(dlg().m_limitInput);
    EXPECT_FALSE(Button(IDC_LIMIT_INPUT)->isChecked());
    EXPECT_EQ(govsim_limit_mode(), 0) << "the other governor's servo is not taken";
    EXPECT_FALSE(Button(IDC_WRITE)->isEnabled()) << "a Read says which governor is there";
}

// The copy before a write, the write's details and Changes are of the
// governor as it is when written, read afresh after the link came back.
TEST_F(OneTruth, CopyAndDetailsAreOfTheGovernorAsItIsAtTheWrite) {
    Read();
    Move(IDC_RPM1_SLIDER, 2600);
    dlg().LoseAdapter();
    SettingsImage meanwhile = Governor();
    meanwhile.SetRpm2(2222);  // changed by something else while the link was gone
    Replace(meanwhile);
    Click(IDC_WRITE);
    ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_WRITE_DONE)});
    EXPECT_TRUE(prompter_.shown[0].details.contains("2222"))
        << prompter_.shown[0].details.toStdString();
    const QStringList copies = Backups();
    ASSERT_EQ(copies.size(), 1);
    const QByteArray copy = ReadFile(QDir(CorvanDlg::BackupFolder()).filePath(copies[0]));
    ASSERT_EQ(copy.size(), 85);
    EXPECT_EQ(static_cast<std::uint8_t>(copy[34]) | (static_cast<std::uint8_t>(copy[35]) << 8),
              2222);
    EXPECT_EQ(Governor().rpm2(), 1500) << "the window's own RPM 2 was written";
    EXPECT_EQ(dlg().m_doc.Governor()->image.rpm2(), 1500)
        << "Changes compares with what was written";
}

// A value no control can set, held by the governor when read, goes back
// without a question only while that governor still holds it: one changed
// meanwhile (the link lost and found again) is asked about first.
TEST_F(OneTruth, ValuesNoControlCanSetAreWeighedAgainstTheGovernorConfirmed) {
    SettingsImage held = Governor();
    held.SetRpm1(5000);
    Replace(held);
    Read();
    Move(IDC_RPM2_SLIDER, 1234);
    dlg().LoseAdapter();
    SettingsImage meanwhile = Governor();
    meanwhile.SetRpm1(3000);  // set by something else while the link was gone
    Replace(meanwhile);
    prompter_.answers.assign({Prompter::Answer::Cancel});
    Click(IDC_WRITE);
    ASSERT_FALSE(prompter_.shown.empty());
    EXPECT_EQ(prompter_.shown.back().buttons, Prompter::Buttons::CancelYesNo);
    EXPECT_TRUE(prompter_.shown.back().text.contains("5000")) << prompter_.shown.back().text.toStdString();
    EXPECT_EQ(Governor().rpm1(), 3000) << "5000 was not sent without a question";
    EXPECT_EQ(Governor().rpm2(), meanwhile.rpm2());
    EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
}

// Read, File > Open, Open Backup and Initialize over edits kept nowhere ask
// first, naming the file and the governor; Cancel and Esc change nothing.
TEST_F(OneTruth, ReplacingEditsKeptNowhereAsksFirst) {
    QTemporaryDir folder;
    const QString fileA = folder.filePath("heli-a.edt");
    const QString fileB = folder.filePath("heli-b.edt");
    SettingsImage b = Defaults();
    b.SetRpm2(1234);
    WriteFile(fileB, Bytes(b));
    const struct {
        const char* name;
        int command;
    } commands[] = {{"Read", ID_CONNECT_READ},
                    {"Open", ID_FILE_OPEN},
                    {"Open Backup", ID_FILE_OPEN_BACKUP},
                    {"Initialize", ID_FILE_INITIALIZE}};
    const Prompter::Answer answers[] = {Prompter::Answer::Cancel, Prompter::Answer::Discard,
                                        Prompter::Answer::Save};
    for (const auto& c : commands) {
        for (Prompter::Answer answer : answers) {
            SCOPED_TRACE(testing::Message() << c.name << ", answer " << static_cast<int>(answer));
            OpenWindow();
            Read();
            WriteFile(fileA, Bytes(work()));
            prompter_.files = {{true, fileA, "heli-a.edt"}};
            dlg().MenuCommand(ID_FILE_OPEN)->trigger();
            ASSERT_TRUE(prompter_.shown.empty());
            Move(IDC_RPM2_SLIDER, 1777);
            prompter_.answers = {answer};
            prompter_.files = {{true, fileB, "heli-b.edt"}};
            if (c.command == ID_FILE_INITIALIZE)
                prompter_.answers.push_back(Prompter::Answer::Yes);
            dlg().MenuCommand(c.command)->trigger();
            ASSERT_FALSE(prompter_.shown.empty());
            const ScriptedPrompter::Shown& asked = prompter_.shown[0];
            EXPECT_EQ(asked.buttons, Prompter::Buttons::KeepSaveWrite);
            EXPECT_TRUE(asked.text.contains("heli-a.edt")) << asked.text.toStdString();
            EXPECT_TRUE(asked.text.contains(LoadString(IDS_UNKEPT_GOVERNOR).arg(0x1234)));
            const QByteArray saved = ReadFile(fileA);
            const int savedRpm2 =
                static_cast<std::uint8_t>(saved[34]) | (static_cast<std::uint8_t>(saved[35]) << 8);
            if (answer == Prompter::Answer::Cancel) {
                EXPECT_EQ(work().rpm2(), 1777) << "nothing replaced";
                EXPECT_EQ(savedRpm2, 1500);
            } else {
                EXPECT_NE(work().rpm2(), 1777) << "replaced as asked";
                EXPECT_EQ(savedRpm2, answer == Prompter::Answer::Save ? 1777 : 1500);
            }
            EXPECT_EQ(Governor().rpm2(), 1500) << "nothing written";
        }
    }
}

// A file in the backups folder opens as Open Backup opens it, however it is
// opened: Save asks for a name and never writes over the copy.
TEST_F(OneTruth, ACopyOfTheGovernorNeverBecomesTheCurrentFile) {
    QDir().mkpath(CorvanDlg::BackupFolder());
    const QString copy = QDir(CorvanDlg::BackupFolder()).filePath("4660-20260101-120000.edt");
    SettingsImage image = Defaults();
    image.SetRpm1(3100);
    WriteFile(copy, Bytes(image));
    const std::function<void()> opens[] = {
        [&] {
            prompter_.files = {{true, copy, QFileInfo(copy).fileName()}};
            dlg().MenuCommand(ID_FILE_OPEN)->trigger();
        },
        [&] { dlg().OpenSettingsFile(copy); },  // the start file, a double-click
        [&] {
            prompter_.files = {{true, copy, QFileInfo(copy).fileName()}};
            dlg().MenuCommand(ID_FILE_OPEN_BACKUP)->trigger();
        },
    };
    for (std::size_t i = 0; i < std::size(opens); ++i) {
        SCOPED_TRACE(i);
        OpenWindow();
        opens[i]();
        EXPECT_EQ(work().rpm1(), 3100);
        EXPECT_TRUE(dlg().FilePath().isEmpty());
        EXPECT_FALSE(dlg().isWindowModified());
        Move(IDC_RPM1_SLIDER, 3200);
        prompter_.files.clear();  // Save's dialog cancelled
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(ReadFile(copy), Bytes(image)) << "the copy is as it was";
        EXPECT_EQ(prompter_.fileDialogs.back().directory.isEmpty(), false);
    }
}

}  // namespace
