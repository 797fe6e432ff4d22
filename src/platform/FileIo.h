#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

enum class FileResult {
    Ok,
    CannotOpen,  // could not be opened (read) or created (write)
    DiskFull,    // the platform said the disk is full
    FileError,   // any other error the platform reported
};

// Whether anything exists at `path`, readable or not.
bool PathExists(const std::filesystem::path& path);

// Whether the file at `path` can be opened for reading.
bool CanOpenForReading(const std::filesystem::path& path);

// Reads up to buffer.size() bytes from the start of the file; bytes the file
// does not have leave the buffer as it was.
FileResult ReadPrefix(const std::filesystem::path& path, std::span<std::uint8_t> buffer);

// Replaces the file's contents with `data` without ever leaving it partly
// written: the bytes go to a new file in the same folder, which takes the old
// one's place only once all of them are written and flushed. On failure the
// old file is exactly as it was.
FileResult ReplaceContents(const std::filesystem::path& path, std::span<const std::uint8_t> data);

}  // namespace platform
