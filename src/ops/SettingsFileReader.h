#pragma once

#include <QString>
#include <array>
#include <cstdint>

#include "settings/SettingsImage.h"

// Reading a settings file, with no window: what File > Open and the command
// line both do, each saying what went wrong in its own way.
struct SettingsFileRead {
    enum class Outcome {
        Ok,
        Missing,    // nothing is there
        Folder,     // a folder, not a file
        NotAFile,   // a device, a pipe, a socket: never opened
        Denied,     // a file the user may not read
        DiskFull,   // the system said so while reading
        ReadError,  // any other failure to open or read
    };
    Outcome outcome = Outcome::Ok;
    // Ok: the file's first 85 bytes; those a short file does not have are zero.
    std::array<std::uint8_t, SettingsImage::kSize> bytes{};
    // Ok: how many bytes the file holds (a settings file holds 85).
    qint64 size = 0;

    bool RightSize() const { return size == static_cast<qint64>(SettingsImage::kSize); }
    // The whole file as an image, its ID and head included.
    SettingsImage Image() const;
};

SettingsFileRead ReadSettingsFile(const QString& path);

// Why the file cannot serve as a settings file, in the program's language:
// why it could not be read, or that its size is wrong. Empty when it can.
QString SettingsFileProblem(const SettingsFileRead& read);
