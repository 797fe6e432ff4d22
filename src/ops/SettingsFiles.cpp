// Settings files: the 85 bytes of the working image, as they are.
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>

#include "app/CorvanDlg.h"
#include "app/UserSettings.h"
#include "ops/FileNames.h"
#include "ops/Operations.h"
#include "ops/OperationsWindow.h"
#include "ops/SettingsFileReader.h"
#include "platform/FileIo.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

const QString kLastFolderKey = QStringLiteral("lastFolder");

// Where the open and save dialogs start: the folder of the settings file last
// opened or saved, also in an earlier run; else the user's Documents, else
// home. Never the working folder (the program's own, started from a menu),
// nor the backups (an earlier version remembered them).
QString StartFolder() {
    const QString last = UserSettings().value(kLastFolderKey).toString();
    const QString backups = QDir(CorvanDlg::BackupFolder()).absolutePath();
    const bool inBackups = QDir(last).absolutePath() == backups ||
                           QDir(last).absolutePath().startsWith(backups + QLatin1Char('/'));
    if (!last.isEmpty() && !inBackups && QFileInfo(last).isDir()) return last;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void RememberFolderOf(const QString& path) {
    UserSettings().setValue(kLastFolderKey, QFileInfo(path).absolutePath());
}

// In the language shown when the dialog opens.
Prompter::FileDialog EdtDialog() {
    return {QStringLiteral("*.edt"), QStringLiteral("edt"),
            QCoreApplication::translate("CorvanDlg", "TMV-35 ファイル (*.edt)"), StartFolder()};
}

std::filesystem::path NativePath(const QString& path) { return std::filesystem::path(path.toStdU16String()); }

}  // namespace

Prompter::FileDialog ops::SettingsFileDialog() {
    return EdtDialog();
}

Prompter::FileDialog CorvanDlg::SettingsFileDialog() { return EdtDialog(); }

void CorvanDlg::OnFileOpen() {
    if (m_doc.Unkept() && !AskBeforeReplacing()) return;
    const Prompter::FileChoice choice = ThePrompter().OpenFile(this, EdtDialog());
    if (!choice.chosen) return;
    OpenSettingsFile(choice.path);
}

void CorvanDlg::OnOpenBackup() {
    if (m_doc.Unkept() && !AskBeforeReplacing()) return;
    const QString folder = BackupFolder();
    QDir().mkpath(folder);  // the dialog opens there even before the first copy
    Prompter::FileDialog dialog = EdtDialog();
    dialog.directory = folder;
    const Prompter::FileChoice choice = ThePrompter().OpenFile(this, dialog);
    if (!choice.chosen) return;
    OpenInto(choice.path, true);
}

bool ops::InBackupFolder(const QString& path) {
    const QString folder = QFileInfo(BackupFolder()).canonicalFilePath();
    const QString dir = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && dir == folder;
}

void CorvanDlg::OpenSettingsFile(const QString& path) {
    // A copy of the governor's earlier state opens as Open Backup opens it,
    // however it was opened: Save never writes over it.
    OpenInto(path, ops::InBackupFolder(path));
}

ops::Outcome ops::LoadSettingsFile(const QString& path, SettingsImage& image, Asker& asker) {
    const auto failed = [](int text) {
        return Outcome{Outcome::Result::Failed,
                       Message{LoadString(text), Prompter::Icon::Error, {}}};
    };
    const SettingsFileRead read = ::ReadSettingsFile(path);
    switch (read.outcome) {
        case SettingsFileRead::Outcome::Ok:
            // A file of another size holds other data: taken only when the
            // user says so (a short one reads as zeros, a long one by its start).
            if (!read.RightSize() &&
                asker.Ask(LoadString(IDS_FOREIGN_FILE)
                              .arg(QFileInfo(path).fileName(), QString::number(read.size)),
                          Prompter::Icon::Warning,
                          Prompter::Buttons::CancelYesNo) != Prompter::Answer::Yes) {
                return {Outcome::Result::Cancelled, std::nullopt};
            }
            image.ReplaceBlockFrom(read.bytes);
            return {Outcome::Result::Done, std::nullopt};
        case SettingsFileRead::Outcome::DiskFull:
            return failed(IDS_DISK_FULL);
        case SettingsFileRead::Outcome::Missing:
        case SettingsFileRead::Outcome::Folder:
        case SettingsFileRead::Outcome::NotAFile:
        case SettingsFileRead::Outcome::Denied:
        case SettingsFileRead::Outcome::ReadError:
            return failed(IDS_FILE_READ_ERROR);
    }
    return failed(IDS_UNKNOWN_ERROR);
}

bool ops::ReadSettingsFileInto(const QString& path, SettingsImage& image, Asker& asker) {
    const Outcome loaded = LoadSettingsFile(path, image, asker);
    if (loaded.message)
        asker.Ask(loaded.message->text, loaded.message->icon);
    return loaded.Done();
}

ops::Outcome ops::Open(const Session& s, const QString& path, bool backup) {
    // A file that could not be read is not remembered, so that a later Save
    // cannot overwrite it; the document keeps what it held.
    SettingsImage image = s.doc.Image();
    if (!ReadSettingsFileInto(path, image, s.asker))
        return {Outcome::Result::Failed, std::nullopt};
    s.doc.OpenedFile(NativePath(path), image, backup);
    // A copy to look at or restore, not a file to save over: it does not
    // become the current file, and its folder is not remembered.
    if (!backup)
        RememberFolderOf(path);
    Outcome outcome{Outcome::Result::Done, std::nullopt};
    if (const auto values = s.doc.Unshowables(); !values.empty()) {
        outcome.message =
            Message{LoadString(IDS_UNSHOWABLE_OPENED).arg(QFileInfo(path).fileName()) +
                        QLatin1Char('\n') + s.texts.UnshowableLines(values),
                    Prompter::Icon::Warning,
                    {}};
    }
    return outcome;
}

std::optional<QString> ops::SavePath(const model::SettingsDocument& doc) {
    if (!doc.File() || doc.File()->backup || doc.File()->path.empty())
        return std::nullopt;
    return QString::fromStdU16String(doc.File()->path.u16string());
}

ops::Outcome ops::SaveTo(model::SettingsDocument& doc, const QString& path) {
    // The file keeps the document, as a write sends it.
    const auto error = [](const QString& text) {
        return Outcome{Outcome::Result::Failed, Message{text, Prompter::Icon::Error, {}}};
    };
    std::filesystem::path leftAt;
    switch (platform::ReplaceContents(NativePath(path), doc.Image().bytes(), &leftAt)) {
        case platform::FileResult::Ok:
            RememberFolderOf(path);
            doc.SavedFile(NativePath(path));
            return {Outcome::Result::Done, std::nullopt};
        case platform::FileResult::DiskFull:
            return error(LoadString(IDS_DISK_FULL));
        case platform::FileResult::CannotOpen:
        case platform::FileResult::FileError:
        case platform::FileResult::Exists:
            return error(LoadString(IDS_FILE_WRITE_ERROR));
        case platform::FileResult::LeftAside:
            // The old file is gone: where the only copy of the data is.
            return error(
                LoadString(IDS_FILE_WRITE_ERROR) + QLatin1Char('\n') +
                LoadString(IDS_SAVED_ASIDE)
                    .arg(QDir::toNativeSeparators(QString::fromStdU16String(leftAt.u16string())),
                         QDir::toNativeSeparators(path)));
    }
    return error(LoadString(IDS_UNKNOWN_ERROR));
}

ops::Outcome ops::SaveAs(model::SettingsDocument& doc, Asker& asker,
                         const Prompter::FileChoice& choice) {
    if (!choice.chosen)
        return {};
    if (IsNameWindowsRefuses(choice.fileName)) {
        return {Outcome::Result::Failed,
                Message{LoadString(IDS_NAME_NOT_ON_WINDOWS).arg(choice.fileName),
                        Prompter::Icon::Error,
                        {}}};
    }
    // The copies of the governor's earlier states are never saved over.
    if (InBackupFolder(choice.path)) {
        return {Outcome::Result::Failed,
                Message{LoadString(IDS_SAVE_NOT_IN_BACKUPS).arg(choice.fileName),
                        Prompter::Icon::Error,
                        {}}};
    }
    // Anything already there is asked about, readable or not.
    if (platform::PathExists(NativePath(choice.path))) {
        const QString question =
            LoadString(IDS_OVERWRITE_PREFIX) + choice.fileName + LoadString(IDS_OVERWRITE_SUFFIX);
        if (asker.Ask(question, Prompter::Icon::Warning, Prompter::Buttons::YesNo) !=
            Prompter::Answer::Yes)
            return {};
    }
    // Kept even when the save fails: a later Save tries the same path
    // again. Until one succeeds, what that file holds is not these settings.
    if (SavePath(doc) != choice.path)
        doc.ChoseFile(NativePath(choice.path));
    return SaveTo(doc, choice.path);
}

bool CorvanDlg::OpenInto(const QString& path, bool backup) {
    WindowSide side(*this);
    const ops::Outcome outcome = ops::Open(side.Session(), path, backup);
    if (outcome.Done())
        ShowDocument();
    ShowOutcome(outcome);
    return outcome.Done();
}

QString CorvanDlg::FilePath() const {
    return ops::SavePath(m_doc).value_or(QString());
}

bool CorvanDlg::OnFileSave() {
    if (const auto path = ops::SavePath(m_doc))
        return SaveSettingsFile(*path);
    return OnFileSaveAs();
}

bool CorvanDlg::OnFileSaveAs() {
    Prompter::FileDialog dialog = EdtDialog();
    dialog.initialName = SuggestedFileName(FilePath(), m_doc.Image().deviceId(),
                                           QDate::currentDate(), QStringLiteral("edt"));
    ops::PrompterAsker asker(this);
    const Prompter::FileChoice choice = asker.SaveFile(dialog);
    if (!choice.chosen)
        return false;
    const ops::Outcome outcome = ops::SaveAs(m_doc, asker, choice);
    UpdateTitle();
    ShowOutcome(outcome);
    return outcome.Done();
}

bool CorvanDlg::SaveSettingsFile(const QString& path) {
    const ops::Outcome outcome = ops::SaveTo(m_doc, path);
    if (outcome.Done())
        UpdateTitle();
    ShowOutcome(outcome);
    return outcome.Done();
}

void CorvanDlg::UpdateTitle() {
    // "[*]" is where the window system shows the modified mark.
    // The file the settings are measured against, a backup by its own name.
    QString file = m_doc.File() ? QString::fromStdU16String(m_doc.File()->shownName.u16string()) : QString();
    if (file.isEmpty() && m_doc.IsNew()) file = LoadString(IDS_TITLE_NEW);  // from no file and no governor
    if (file.isEmpty() && m_doc.GovernorUnconfirmed()) file = LoadString(IDS_TITLE_UNCONFIRMED);
    setWindowTitle(file.isEmpty() ? m_caption + QStringLiteral("[*]")
                                  : m_caption + QStringLiteral(" - ") + file + QStringLiteral("[*]"));
    setWindowModified(SettingsModified());
}
