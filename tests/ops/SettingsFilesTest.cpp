#include <QDate>
#include <QDir>
#include <QStandardPaths>

#include "app/UserSettings.h"
#include "ops/SettingsFilesFixture.h"

namespace {

// A file of another size than 85 bytes is no settings file: taken only when
// the user says so, by the same rule (bytes 4 to 83, zeros where it is short).
TEST_F(SettingsFiles, OpenTakesBytesFourTo83AndAsksAboutAnotherSize) {
    const struct {
        int size;
        Prompter::Answer answer;  // Ok: no question
        bool opened;
    } cases[] = {
        {85, Prompter::Answer::Ok, true},     {0, Prompter::Answer::Cancel, false},
        {0, Prompter::Answer::No, false},     {40, Prompter::Answer::Yes, true},
        {200, Prompter::Answer::Cancel, false}, {200, Prompter::Answer::Yes, true},
        {28000, Prompter::Answer::No, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes, answer " << static_cast<int>(c.answer));
        OpenWindow();
        MarkHeadAndTail();
        const SettingsImage before = work();
        // A "%2" in the name stays as it is in the question.
        const QString path = PathOf(QStringLiteral("size%1-%2.edt").arg(c.size));
        WriteFile(path, Pattern(c.size));
        Choose(path);
        if (c.answer != Prompter::Answer::Ok) prompter_.answers = {c.answer};

        Key(Qt::Key_O, Qt::ControlModifier);

        EXPECT_TRUE(prompter_.unexpectedQuestions.empty());
        // Beyond the question, only the warning of values no control can set.
        for (std::size_t i = c.answer == Prompter::Answer::Ok ? 0 : 1; i < prompter_.shown.size(); ++i) {
            EXPECT_TRUE(prompter_.shown[i].text.startsWith(LoadString(IDS_UNSHOWABLE_OPENED).arg(QFileInfo(path).fileName())));
        }
        if (c.answer != Prompter::Answer::Ok) {
            ASSERT_GE(prompter_.shown.size(), 1u);
            EXPECT_EQ(prompter_.shown[0].text,
                      LoadString(IDS_FOREIGN_FILE).arg(QFileInfo(path).fileName(), QString::number(c.size)));
            EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::CancelYesNo) << "Cancel the default";
        }
        for (std::size_t i = 0; i < SettingsImage::kSize; ++i) {
            std::uint8_t expected = before[i];
            if (c.opened && i >= 4 && i <= 83) {
                expected = static_cast<int>(i) < c.size ? static_cast<std::uint8_t>(i * 7 + 3) : 0;
            }
            ASSERT_EQ(work()[i], expected) << "byte " << i;
        }
        EXPECT_EQ(!dlg().FilePath().isEmpty(), c.opened);
        if (c.opened) {
            EXPECT_EQ(dlg().FilePath(), path);
        }
        EXPECT_EQ(Text(IDC_RPM1_EDIT), QString::number(work().rpm1())) << "the controls show the document";
    }
    EXPECT_EQ(prompter_.fileDialogs.back().defaultExtension, "edt");
    EXPECT_EQ(prompter_.fileDialogs.back().filter, "TMV-35 ファイル (*.edt)");
}

// An 85-byte file with values no control can set opens with a warning that
// lists them, and they are marked.
TEST_F(SettingsFiles, OpenWarnsOfValuesNoControlCanSet) {
    SettingsImage image = Defaults();
    image.SetRpm1(15325);
    image.SetPoleNumber(199);
    image.SetKillSwitchChannel(40);
    const QString path = PathOf("odd.edt");
    WriteFile(path, Bytes(image));
    Choose(path);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    const QString text = prompter_.shown[0].text;
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Warning);
    EXPECT_TRUE(text.startsWith(LoadString(IDS_UNSHOWABLE_OPENED).arg("odd.edt"))) << text.toStdString();
    // A channel no item names reads as the sheet says it, with its bits.
    for (const char* part : {"15325", "700", "4000", "199", "24", "(なし) (生データ 0x28)"}) {
        EXPECT_TRUE(text.contains(part)) << part;
    }
    EXPECT_EQ(work().rpm1(), 15325) << "opened as it is";
    EXPECT_EQ(Text(IDC_RPM1_EDIT), "15325");
    EXPECT_TRUE(dlg().Item<QLineEdit>(IDC_RPM1_EDIT)->property("unshowable").toBool());
    EXPECT_TRUE(Combo(IDC_KILL_SWITCH_CHANNEL)->property("unshowable").toBool());
    EXPECT_FALSE(dlg().Item<QLineEdit>(IDC_RPM2_EDIT)->property("unshowable").toBool());
}

TEST_F(SettingsFiles, OpenOfAMissingOrUnreadableFileChangesNothing) {
    MarkHeadAndTail();
    Show(work());
    const SettingsImage before = work();
    for (const QString& path : {PathOf("missing.edt"), folder_.path()}) {  // a folder cannot be read
        SCOPED_TRACE(path.toStdString());
        prompter_.shown.clear();
        Choose(path);
        Command(ID_FILE_OPEN);
        ASSERT_EQ(prompter_.shown.size(), 1u);
        EXPECT_EQ(prompter_.shown[0].text, LoadString(IDS_FILE_READ_ERROR));
        EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Error);
        EXPECT_EQ(work(), before);
        EXPECT_TRUE(dlg().FilePath().isEmpty()) << "never remembered, so Save cannot overwrite it";
        EXPECT_EQ(Text(IDC_RPM1_EDIT), "2345");
    }
    Command(ID_FILE_SAVE);
    EXPECT_EQ(prompter_.fileDialogs.size(), 3u) << "Save asks for a name instead";

    Command(ID_FILE_OPEN);  // the dialog cancelled
    EXPECT_EQ(work(), before);
}

TEST_F(SettingsFiles, SaveWithoutACurrentFileAsksForOneThenReusesIt) {
    MarkHeadAndTail();
    const QString path = PathOf("new.edt");
    Choose(path);
    Key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(ReadFile(path), Bytes(work())) << "all 85 bytes as they are";
    EXPECT_EQ(dlg().FilePath(), path);
    EXPECT_TRUE(prompter_.shown.empty());

    Move(IDC_RPM2_SLIDER, 1111);
    Command(ID_FILE_SAVE);
    EXPECT_EQ(prompter_.fileDialogs.size(), 1u) << "no dialog the second time";
    EXPECT_EQ(ReadFile(path), Bytes(work()));
    EXPECT_TRUE(prompter_.shown.empty()) << "no question either";
}

// Save As offers a name a file can have: the governor's and the day's, then
// the current file's; a name Windows reserves is refused on every system.
TEST_F(SettingsFiles, SaveAsOffersARealNameAndRefusesOneWindowsReserves) {
    MarkHeadAndTail();
    Command(ID_FILE_SAVE_AS);  // cancelled
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(prompter_.fileDialogs.back().initialName, QStringLiteral("TMV35-8755-%1.edt").arg(today));

    // Windows says a device's name exists in every folder: the listing tells.
    const QStringList files = QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const char* name : {"CON.edt", "nul", "Com1.edt", "lpt9.EDT", "aux.tar.edt", "*.edt"}) {
        SCOPED_TRACE(name);
        prompter_.shown.clear();
        Choose(PathOf(QString::fromLatin1(name)));
        Command(ID_FILE_SAVE_AS);
        ASSERT_EQ(prompter_.Texts(), std::vector<QString>{LoadString(IDS_NAME_NOT_ON_WINDOWS).arg(QString::fromLatin1(name))});
        EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Error);
        EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::System), files);
        EXPECT_TRUE(dlg().FilePath().isEmpty()) << "the name is not taken";
        EXPECT_TRUE(dlg().windowTitle().endsWith(QStringLiteral("[*]")) &&
                    !dlg().windowTitle().contains(QString::fromLatin1(name)));
    }

    Choose(PathOf("heli.edt"));
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(ReadFile(PathOf("heli.edt")), Bytes(work()));
    Command(ID_FILE_SAVE_AS);  // cancelled
    EXPECT_EQ(prompter_.fileDialogs.back().initialName, "heli.edt");
}

TEST_F(SettingsFiles, SaveAsOntoAnExistingFileAsks) {
    const QString old = PathOf("old.edt");
    Choose(old);
    Command(ID_FILE_SAVE_AS);
    const QString existing = PathOf("existing.edt");
    WriteFile(existing, "keep me");
    MarkHeadAndTail();
    const QString current = dlg().FilePath();

    prompter_.answers = {Prompter::Answer::No};
    Choose(existing);
    Command(ID_FILE_SAVE_AS);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, "ファイル existing.edt は既に存在します。上書きしますか?");
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Warning);
    EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_EQ(ReadFile(existing), "keep me");
    EXPECT_EQ(dlg().FilePath(), current) << "the name refused is not taken";

    prompter_.answers = {Prompter::Answer::Yes};
    Choose(existing);
    Command(ID_FILE_SAVE_AS);
    EXPECT_EQ(ReadFile(existing), Bytes(work()));
    EXPECT_EQ(dlg().FilePath(), existing);
}

// A copy of the governor is never saved over, nor a new file put among them
// (it would open as a copy): Save As refuses the backups folder.
TEST_F(SettingsFiles, SaveAsRefusesTheBackupsFolder) {
    const QString folder = CorvanDlg::BackupFolder();
    QDir().mkpath(folder);
    const QString copy = QDir(folder).filePath(QStringLiteral("4660-20261218-031900.edt"));
    WriteFile(copy, "the governor before");
    for (const QString& path : {copy, QDir(folder).filePath(QStringLiteral("new.edt"))}) {
        prompter_.shown.clear();
        prompter_.answers = {Prompter::Answer::Yes};
        Choose(path);
        Command(ID_FILE_SAVE_AS);
        ASSERT_EQ(prompter_.Texts(),
                  std::vector<QString>{LoadString(IDS_SAVE_NOT_IN_BACKUPS).arg(QFileInfo(path).fileName())});
        EXPECT_TRUE(dlg().FilePath().isEmpty());
    }
    EXPECT_EQ(ReadFile(copy), "the governor before");
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("new.edt"))));
    QFile::remove(copy);
}

TEST_F(SettingsFiles, SaveWhereNothingCanBeCreatedReportsAndRemembers) {
    const QString path = PathOf("no-such-folder/settings.edt");
    Choose(path);
    Command(ID_FILE_SAVE_AS);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, LoadString(IDS_FILE_WRITE_ERROR));
    EXPECT_EQ(prompter_.shown[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(dlg().FilePath(), path);

    Command(ID_FILE_SAVE);
    EXPECT_EQ(prompter_.shown.size(), 2u) << "tried again without a dialog";
    EXPECT_EQ(prompter_.fileDialogs.size(), 1u);
}

TEST_F(SettingsFiles, SaveThenOpenLeavesTheImageAsItWas) {
    SettingsImage image = Defaults();
    image.SetDeviceId(0x0102);
    image[13] = 0x99;
    image.SetChecksum(0xBEEF);
    Show(image);
    const QString path = PathOf("roundtrip.edt");
    Choose(path);
    Command(ID_FILE_SAVE_AS);
    Choose(path);
    Command(ID_FILE_OPEN);
    EXPECT_EQ(work(), image);
    EXPECT_TRUE(prompter_.shown.empty());
}

// The dialogs start in the folder of the file last opened or saved, also in
// the next run; with none, in Documents (home without one); never in the
// working folder.
TEST_F(SettingsFiles, DialogsStartWhereTheUserKeepsFiles) {
    UserSettings().remove(QStringLiteral("lastFolder"));
    QTemporaryDir working;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#if !defined(_WIN32)
    // (here the home is the test's own; under Windows it is the user's profile)
    QDir(documents).removeRecursively();
    Command(ID_FILE_OPEN);  // cancelled
    EXPECT_EQ(QDir(prompter_.fileDialogs.back().directory), QDir::home()) << "no Documents folder";
#endif
    ASSERT_TRUE(QDir().mkpath(documents));
    Command(ID_FILE_SAVE_AS);  // cancelled
    EXPECT_EQ(QDir(prompter_.fileDialogs.back().directory), QDir(documents));

    const QString path = PathOf("kept.edt");
    Choose(path);
    Command(ID_FILE_SAVE_AS);
    Command(ID_FILE_OPEN);
    EXPECT_EQ(QDir(prompter_.fileDialogs.back().directory), QDir(folder_.path()));
    OpenWindow();  // the next run
    Command(ID_FILE_OPEN);
    EXPECT_EQ(QDir(prompter_.fileDialogs.back().directory), QDir(folder_.path()));
    for (const auto& dialog : prompter_.fileDialogs) EXPECT_NE(QDir(dialog.directory), QDir(working.path()));
    QDir::setCurrent(before);
    UserSettings().remove(QStringLiteral("lastFolder"));
}

}  // namespace
