#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace platform {

enum class FileResult {
    Ok,
    CannotOpen,  // not a regular file, or it could not be opened (read), opened
                 // for writing or created (write)
    DiskFull,    // a write failed for lack of space
    FileError,   // any other error the platform reported
    Exists,      // CreateNewFile: something is already there
    LeftAside,   // ReplaceContents: the old file is gone and the new bytes
                 // could not take its name; they are in the file named by
                 // `leftAt`, which is not hidden
};

// Whether anything exists at `path`, readable or not.
bool PathExists(const std::filesystem::path& path);

// Whether the file at `path` is a regular file that can be opened for reading.
// Nothing here ever waits on a FIFO, a socket or a device: they are refused.
bool CanOpenForReading(const std::filesystem::path& path);

// Reads up to buffer.size() bytes from the start of the file; bytes the file
// does not have leave the buffer as it was.
FileResult ReadPrefix(const std::filesystem::path& path, std::span<std::uint8_t> buffer);

// Replaces the file's contents with `data`. An existing target must be a
// regular file the user may write (CannotOpen otherwise, and it is left as it
// is; what is no regular file is not even opened). The bytes go to a new file
// in the same folder, which takes the old one's place, with its permissions,
// owner and group, only once all of them are written and flushed; on failure
// the old file is exactly as it was. Where a new copy could not be the same
// file, it is rewritten in place instead (the bytes over the old ones, then
// the length): several hard links, an access-control list or extended
// attributes, an owner or group the copy cannot be given, a folder that takes
// no new file or a disk with no room for one (for lack of rights or space; any
// other failure touches nothing), a copy that cannot take the old one's place.
// Links are followed, relative to their own folders; a dangling link names the
// file to create, and a loop is CannotOpen.
FileResult ReplaceContents(const std::filesystem::path& path, std::span<const std::uint8_t> data,
                           std::filesystem::path* leftAt = nullptr);

// Makes a new file holding exactly `data`, never replacing anything: the bytes
// are written and flushed under a temporary name in the same folder, which
// then takes `path` only if nothing is there (Exists otherwise).
FileResult CreateNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> data);

}  // namespace platform
