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

bool CorvanDlg::InBackupFolder(const QString& path) {
    const QString folder = QFileInfo(BackupFolder()).canonicalFilePath();
    const QString dir = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    return !folder.isEmpty() && dir == folder;
}

void CorvanDlg::OpenSettingsFile(const QString& path) {
    // A copy of the governor's earlier state opens as Open Backup opens it,
    // however it was opened: Save never writes over it.
    OpenInto(path, InBackupFolder(path));
}

bool CorvanDlg::OpenInto(const QString& path, bool backup) {
    // A file that could not be read is not remembered, so that a later Save
    // cannot overwrite it; the window keeps what it showed.
    SettingsImage image = m_doc.Image();
    if (!ReadSettingsFileInto(path, image)) return false;
    m_doc.OpenedFile(NativePath(path), image, backup);
    if (backup) {
        // A copy to look at or restore, not a file to save over: it does not
        // become the current file, and its folder is not remembered.
        m_filePath.clear();
        m_hasFilePath = false;
    } else {
        m_filePath = path;
        m_hasFilePath = true;
        RememberFolderOf(path);
    }
    ShowDocument();
    if (const auto values = m_doc.Unshowables(); !values.empty()) {
        ShowText(LoadString(IDS_UNSHOWABLE_OPENED).arg(QFileInfo(path).fileName()) + QLatin1Char('\n') +
                     UnshowableLines(values),
                 Prompter::Icon::Warning);
    }
    return true;
}

bool CorvanDlg::ReadSettingsFileInto(const QString& path, SettingsImage& image) {
    const SettingsFileRead read = ::ReadSettingsFile(path);
    switch (read.outcome) {
        case SettingsFileRead::Outcome::Ok:
            // A file of another size holds other data: taken only when the
            // user says so (a short one reads as zeros, a long one by its start).
            if (!read.RightSize() &&
                ShowText(LoadString(IDS_FOREIGN_FILE).arg(QFileInfo(path).fileName(), QString::number(read.size)),
                         Prompter::Icon::Warning, Prompter::Buttons::CancelYesNo) != Prompter::Answer::Yes) {
                return false;
            }
            image.ReplaceBlockFrom(read.bytes);
            return true;
        case SettingsFileRead::Outcome::DiskFull:
            ShowMessage(IDS_DISK_FULL, Prompter::Icon::Error);
            return false;
        case SettingsFileRead::Outcome::Missing:
        case SettingsFileRead::Outcome::Folder:
        case SettingsFileRead::Outcome::NotAFile:
        case SettingsFileRead::Outcome::Denied:
        case SettingsFileRead::Outcome::ReadError:
            ShowMessage(IDS_FILE_READ_ERROR, Prompter::Icon::Error);
            return false;
    }
    ShowMessage(IDS_UNKNOWN_ERROR, Prompter::Icon::Error);
    return false;
}

bool CorvanDlg::OnFileSave() {
    if (m_hasFilePath) return SaveSettingsFile(m_filePath);
    return OnFileSaveAs();
}

bool CorvanDlg::OnFileSaveAs() {
    Prompter::FileDialog dialog = EdtDialog();
    dialog.initialName =
        SuggestedFileName(m_hasFilePath ? m_filePath : QString(), m_doc.Image().deviceId(),
                          QDate::currentDate(), QStringLiteral("edt"));
    const Prompter::FileChoice choice = ThePrompter().SaveFile(this, dialog);
    if (!choice.chosen) return false;
    if (IsNameWindowsRefuses(choice.fileName)) {
        ShowText(LoadString(IDS_NAME_NOT_ON_WINDOWS).arg(choice.fileName), Prompter::Icon::Error);
        return false;
    }
    // The copies of the governor's earlier states are never saved over.
    if (InBackupFolder(choice.path)) {
        ShowText(LoadString(IDS_SAVE_NOT_IN_BACKUPS).arg(choice.fileName), Prompter::Icon::Error);
        return false;
    }
    // Anything already there is asked about, readable or not.
    if (platform::PathExists(NativePath(choice.path))) {
        const QString question =
            LoadString(IDS_OVERWRITE_PREFIX) + choice.fileName + LoadString(IDS_OVERWRITE_SUFFIX);
        if (ShowText(question, Prompter::Icon::Warning, Prompter::Buttons::YesNo) != Prompter::Answer::Yes) {
            return false;
        }
    }
    // Remembered even when the save fails: a later Save tries the same path
    // again. Until one succeeds, what that file holds is not these settings.
    if (!m_hasFilePath || choice.path != m_filePath) m_doc.ChoseFile(NativePath(choice.path));
    m_filePath = choice.path;
    m_hasFilePath = true;
    const bool saved = SaveSettingsFile(choice.path);
    UpdateTitle();
    return saved;
}

bool CorvanDlg::SaveSettingsFile(const QString& path) {
    // The file keeps the document, as a write sends it.
    std::filesystem::path leftAt;
    switch (platform::ReplaceContents(NativePath(path), m_doc.Image().bytes(), &leftAt)) {
        case platform::FileResult::Ok:
            RememberFolderOf(path);
            m_doc.SavedFile(NativePath(path));
            UpdateTitle();
            return true;
        case platform::FileResult::DiskFull:
            ShowMessage(IDS_DISK_FULL, Prompter::Icon::Error);
            return false;
        case platform::FileResult::CannotOpen:
        case platform::FileResult::FileError:
        case platform::FileResult::Exists:
            ShowMessage(IDS_FILE_WRITE_ERROR, Prompter::Icon::Error);
            return false;
        case platform::FileResult::LeftAside:
            // The old file is gone: where the only copy of the data is.
            ShowText(LoadString(IDS_FILE_WRITE_ERROR) + QLatin1Char('\n') +
                         LoadString(IDS_SAVED_ASIDE)
                             .arg(QDir::toNativeSeparators(QString::fromStdU16String(leftAt.u16string())),
                                  QDir::toNativeSeparators(path)),
                     Prompter::Icon::Error);
            return false;
    }
    ShowMessage(IDS_UNKNOWN_ERROR, Prompter::Icon::Error);
    return false;
}

void CorvanDlg::UpdateTitle() {
    // "[*]" is where the window system shows the modified mark.
    QString file = m_hasFilePath ? QFileInfo(m_filePath).fileName() : QString();
    if (file.isEmpty() && m_doc.IsNew()) file = LoadString(IDS_TITLE_NEW);  // from no file and no governor
    setWindowTitle(file.isEmpty() ? m_caption + QStringLiteral("[*]")
                                  : m_caption + QStringLiteral(" - ") + file + QStringLiteral("[*]"));
    setWindowModified(SettingsModified());
}
