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
    const Prompter::FileChoice choice = ThePrompter().OpenFile(this, EdtDialog());
    if (!choice.chosen) return;
    OpenSettingsFile(choice.path);
}

void CorvanDlg::OnOpenBackup() {
    const QString folder = BackupFolder();
    QDir().mkpath(folder);  // the dialog opens there even before the first copy
    Prompter::FileDialog dialog = EdtDialog();
    dialog.directory = folder;
    const Prompter::FileChoice choice = ThePrompter().OpenFile(this, dialog);
    if (!choice.chosen) return;
    // A copy to look at or restore, not a file to save over: it does not
    // become the current file, and its folder is not remembered.
    if (!LoadSettingsFile(choice.path)) return;
    m_filePath.clear();
    m_hasFilePath = false;
    m_fileImage = m_governor.m_workImage;  // what the copy holds is kept in it
    m_hasFileImage = true;
    ImageToControls();
    UpdateSliders();
    UpdateLimitLabels();
}

void CorvanDlg::OpenSettingsFile(const QString& path) {
    // A file that could not be read is not remembered, so that a later Save
    // cannot overwrite it; the window keeps what it showed.
    if (!LoadSettingsFile(path)) return;
    m_filePath = path;
    m_hasFilePath = true;
    m_fileImage = m_governor.m_workImage;
    m_hasFileImage = true;
    RememberFolderOf(path);
    ImageToControls();
    UpdateSliders();
    UpdateLimitLabels();
}

bool CorvanDlg::LoadSettingsFile(const QString& path) { return ReadSettingsFileInto(path, m_governor.m_workImage); }

bool CorvanDlg::ReadSettingsFileInto(const QString& path, SettingsImage& image) {
    // Any size is taken: a short file reads as zeros, a long one by its start.
    const SettingsFileRead read = ::ReadSettingsFile(path);
    switch (read.outcome) {
        case SettingsFileRead::Outcome::Ok:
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
        SuggestedFileName(m_hasFilePath ? m_filePath : QString(), m_governor.m_workImage.deviceId(),
                          QDate::currentDate(), QStringLiteral("edt"));
    const Prompter::FileChoice choice = ThePrompter().SaveFile(this, dialog);
    if (!choice.chosen) return false;
    if (IsNameWindowsRefuses(choice.fileName)) {
        ShowText(LoadString(IDS_NAME_NOT_ON_WINDOWS).arg(choice.fileName), Prompter::Icon::Error);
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
    if (!m_hasFilePath || choice.path != m_filePath) m_hasFileImage = false;
    m_filePath = choice.path;
    m_hasFilePath = true;
    const bool saved = SaveSettingsFile(choice.path);
    UpdateTitle();
    return saved;
}

bool CorvanDlg::SaveSettingsFile(const QString& path) {
    // The file keeps what the window shows, as a write sends it.
    const SettingsImage shown = ShownImage();
    std::filesystem::path leftAt;
    switch (platform::ReplaceContents(NativePath(path), shown.bytes(), &leftAt)) {
        case platform::FileResult::Ok:
            m_governor.m_workImage = shown;
            RememberFolderOf(path);
            m_fileImage = shown;
            m_hasFileImage = true;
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

bool CorvanDlg::SettingsModified() const {
    // What the window shows: a gain moved or a channel chosen but not yet
    // packed is a change too.
    const SettingsImage work = ShownImage();
    if (work.SameSettings(m_governor.m_deviceImage)) return false;
    return !(m_hasFileImage && work.SameSettings(m_fileImage));
}

void CorvanDlg::UpdateTitle() {
    // "[*]" is where the window system shows the modified mark.
    const QString file = m_hasFilePath ? QFileInfo(m_filePath).fileName() : QString();
    setWindowTitle(file.isEmpty() ? m_caption + QStringLiteral("[*]")
                                  : m_caption + QStringLiteral(" - ") + file + QStringLiteral("[*]"));
    setWindowModified(SettingsModified());
}
