// Before every write, a copy of the governor's settings as last read from it,
// in the .edt format that File > Open restores.
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <filesystem>

#include "app/CorvanDlg.h"
#include "ops/Operations.h"
#include "platform/FileIo.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

// The per-user data folder itself (~/.local/share, %APPDATA%): the
// application's own, with the framework's key name and the program's name
// that Qt puts below it taken off again.
QString UserDataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    for (const QString& part : {QCoreApplication::applicationName(), QCoreApplication::organizationName()}) {
        if (!part.isEmpty() && folder.endsWith(QLatin1Char('/') + part)) folder.chop(part.size() + 1);
    }
    return folder;
}

}  // namespace

QString ops::BackupFolder() {
    return UserDataFolder() + QStringLiteral("/Tavrin/backups");
}

QString CorvanDlg::BackupFolder() {
    return ops::BackupFolder();
}

QString CorvanDlg::OldBackupFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/backups");
}

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether `target` already holds exactly what `copy` holds: taken over by an
// earlier start that could not remove the original.
bool SameCopy(const QString& copy, const QString& target) {
    const QByteArray bytes = Contents(copy);
    return !bytes.isEmpty() && QFileInfo(target).size() == bytes.size() && Contents(target) == bytes;
}

// Takes one copy over into `folder`: moved, or else copied, under its own
// name or a numbered one; nothing is overwritten or lost.
enum class Taken { Moved, Copied, Left };
Taken TakeOver(const QFileInfo& copy, const QString& folder) {
    const QString stem = QDir(folder).filePath(copy.completeBaseName());
    for (int n = 1; n < 1000; ++n) {
        const QString target = n == 1 ? stem + QStringLiteral(".edt") : stem + QStringLiteral("-moved%1.edt").arg(n);
        if (QFileInfo::exists(target)) {
            if (!SameCopy(copy.filePath(), target)) continue;
            QFile::remove(copy.filePath());
            return Taken::Copied;
        }
        if (QFile::rename(copy.filePath(), target)) return Taken::Moved;
        // The original cannot go (a folder or file the user may not change):
        // a copy where Open Backup shows it.
        return QFile::copy(copy.filePath(), target) ? Taken::Copied : Taken::Left;
    }
    return Taken::Left;
}

}  // namespace

int CorvanDlg::MoveBackups(const QString& from, const QString& to, QStringList* left) {
    QDir old(from);
    if (!old.exists()) return 0;
    QDir().mkpath(to);
    int moved = 0;
    for (const QFileInfo& copy : old.entryInfoList({QStringLiteral("*.edt")}, QDir::Files, QDir::Name)) {
        switch (TakeOver(copy, to)) {
            case Taken::Moved: ++moved; break;
            case Taken::Copied: break;
            case Taken::Left:
                if (left != nullptr) left->push_back(copy.filePath());
                break;
        }
    }
    // The old folders go once empty, up to the framework's key name.
    const QString root = UserDataFolder() + QLatin1Char('/');
    for (QString dir = from; dir.startsWith(root) && QDir().rmdir(dir); dir = QFileInfo(dir).path()) {
    }
    return moved;
}

bool ops::BackUpGovernor(const model::SettingsDocument& doc, const QString& folder, Asker& asker) {
    // No governor read in this session: nothing to keep.
    if (!doc.Governor())
        return true;
    // As it is now: confirmed before a write.
    const SettingsImage& governor = doc.Governor()->image;
    const QString stem = QDir(folder).filePath(QString::number(governor.deviceId()) + QLatin1Char('-') +
                                               QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    QString path = stem + QStringLiteral(".edt");
    int reason = 0;
    if (!QDir().mkpath(folder)) {
        reason = IDS_BACKUP_NO_FOLDER;
    } else {
        // A second write within the same second gets a counter; nothing is overwritten.
        platform::FileResult result = platform::FileResult::Exists;
        for (int n = 1; n < 1000 && result == platform::FileResult::Exists; ++n) {
            path = n == 1 ? stem + QStringLiteral(".edt") : stem + QStringLiteral("-%1.edt").arg(n);
            result = platform::CreateNewFile(std::filesystem::path(path.toStdU16String()),
                                             governor.bytes());
        }
        switch (result) {
            case platform::FileResult::Ok: return true;
            case platform::FileResult::DiskFull: reason = IDS_BACKUP_DISK_FULL; break;
            case platform::FileResult::CannotOpen:
            case platform::FileResult::Exists: reason = IDS_BACKUP_CANNOT_CREATE; break;
            case platform::FileResult::FileError:
            case platform::FileResult::LeftAside: reason = IDS_BACKUP_WRITE_ERROR; break;
        }
    }
    const QString question = LoadString(IDS_BACKUP_FAILED).arg(QDir::toNativeSeparators(path), LoadString(reason));
    return asker.Ask(question, Prompter::Icon::Warning, Prompter::Buttons::YesNo) ==
           Prompter::Answer::Yes;
}

bool CorvanDlg::BackUpGovernor() {
    ops::PrompterAsker asker(this);
    return ops::BackUpGovernor(m_doc, BackupFolder(), asker);
}
