/*
 * Loads the leading bytes of a settings file into a fixed-size buffer and turns each failure into
 * an outcome and then a sentence for the user. The read itself never rejects a file for its
 * length: it records the size, and the caller decides. Check the outcome first, then the size,
 * before taking the bytes as an image.
 */
#include "ops/SettingsFileReader.h"

#include <QFileInfo>
#include <algorithm>
#include <filesystem>

#include "platform/FileIo.h"
#include "res/Strings.h"
#include "res/resource.h"

namespace {

// Going through UTF-16 keeps Japanese and other non-ASCII names intact whatever the system's
// narrow encoding is.
std::filesystem::path NativePath(const QString& path) {
    return std::filesystem::path(path.toStdU16String());
}

// Why a file could not be opened, told from what is there.
SettingsFileRead::Outcome WhyNotOpened(const QString& path) {
    const QFileInfo info(path);
    // Must come first: for a missing path the tests below are false too, and it would be reported
    // as not a file.
    if (!info.exists())
        return SettingsFileRead::Outcome::Missing;  // also a link to nothing
    if (info.isDir())
        return SettingsFileRead::Outcome::Folder;
    if (!info.isFile())
        return SettingsFileRead::Outcome::NotAFile;
    if (!info.isReadable())
        return SettingsFileRead::Outcome::Denied;
    // A readable regular file that still would not open, for example one locked by another
    // program.
    return SettingsFileRead::Outcome::ReadError;
}

}  // namespace

SettingsImage SettingsFileRead::Image() const {
    SettingsImage image;
    // Copies the whole buffer whatever the outcome or size, so a short file gives an image with a
    // zero tail.
    std::copy(bytes.begin(), bytes.end(), image.data());
    return image;
}

SettingsFileRead ReadSettingsFile(const QString& path) {
    SettingsFileRead read;
    switch (platform::ReadPrefix(NativePath(path), read.bytes)) {
        case platform::FileResult::Ok:
            // The full length, not the count read: a 200-byte file fills the 85 bytes yet gives
            // 200 here, so RightSize() is false.
            read.size = QFileInfo(path).size();
            return read;
        case platform::FileResult::DiskFull:
            read.outcome = SettingsFileRead::Outcome::DiskFull;
            return read;
        case platform::FileResult::CannotOpen:
            read.outcome = WhyNotOpened(path);
            return read;
        case platform::FileResult::FileError:
        case platform::FileResult::Exists:
        case platform::FileResult::LeftAside:
            break;
    }
    read.outcome = SettingsFileRead::Outcome::ReadError;
    return read;
}

QString SettingsFileProblem(const SettingsFileRead& read) {
    switch (read.outcome) {
        case SettingsFileRead::Outcome::Ok:
            // A successful read is not enough: an empty file can get this far with size 0, and is
            // reported by its size.
            if (read.RightSize())
                return QString();
            return LoadString(IDS_FILE_WRONG_SIZE).arg(read.size).arg(SettingsImage::kSize);
        case SettingsFileRead::Outcome::Missing:
            return LoadString(IDS_FILE_MISSING);
        case SettingsFileRead::Outcome::Folder:
            return LoadString(IDS_FILE_IS_FOLDER);
        case SettingsFileRead::Outcome::NotAFile:
            return LoadString(IDS_FILE_NOT_REGULAR);
        case SettingsFileRead::Outcome::Denied:
            return LoadString(IDS_FILE_DENIED);
        case SettingsFileRead::Outcome::DiskFull:
            return LoadString(IDS_DISK_FULL);
        case SettingsFileRead::Outcome::ReadError:
            break;
    }
    return LoadString(IDS_FILE_READ_ERROR);
}
