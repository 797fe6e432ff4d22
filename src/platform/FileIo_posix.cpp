#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/FileIo.h"

namespace platform {
namespace {

bool IsNoSpace(int error) { return error == ENOSPC || error == EDQUOT; }

FileResult FromErrno(int error) { return IsNoSpace(error) ? FileResult::DiskFull : FileResult::FileError; }

class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now and reports the close's own error (a late write failure).
    int Close() {
        const int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

// Opens without ever blocking (a FIFO would wait for its other end) and keeps
// only a regular file; anything else is refused as not openable.
int OpenRegular(const char* path, int flags) {
    const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    // Regular files ignore O_NONBLOCK; cleared all the same for plain blocking I/O.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// Writes all of `data` from the current offset; 0 or the errno of the failure.
int WriteAll(int fd, std::span<const std::uint8_t> data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Rewrites the open file itself: the new bytes over the old from the start,
// then the length. Nothing is truncated first, so the blocks the file already
// has are reused and a full disk cannot leave it empty.
FileResult WriteInPlace(int fd, std::span<const std::uint8_t> data) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return FromErrno(errno);
    if (const int error = WriteAll(fd, data); error != 0) return FromErrno(error);
    if (::ftruncate(fd, static_cast<off_t>(data.size())) != 0) return FromErrno(errno);
    if (::fsync(fd) != 0) return FromErrno(errno);
    return FileResult::Ok;
}

// Writes the new copy, flushes it to the disk and closes it: 0, or the errno
// of the step that failed (a full disk may show only at the flush or close).
int FillAndClose(Fd& file, std::span<const std::uint8_t> data) {
    if (const int error = WriteAll(file.get(), data); error != 0) return error;
    if (::fsync(file.get()) != 0) return errno;
    if (file.Close() != 0) return errno;
    return 0;
}

// Makes a new name in `folder` durable; a failure loses nothing already written.
void SyncFolder(const std::filesystem::path& folder) {
    const Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) ::fsync(dir.get());
}

// A new file with a short name in `folder`: a long target name must not make
// the temporary one too long.
int CreateTemporary(const std::filesystem::path& folder, std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder / (".tavrin-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".tmp");
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool PathExists(const std::filesystem::path& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

bool CanOpenForReading(const std::filesystem::path& path) {
    const Fd fd(OpenRegular(path.c_str(), O_RDONLY));
    return fd.get() >= 0;
}

FileResult ReadPrefix(const std::filesystem::path& path, std::span<std::uint8_t> buffer) {
    const Fd fd(OpenRegular(path.c_str(), O_RDONLY));
    if (fd.get() < 0) return FileResult::CannotOpen;
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::read(fd.get(), buffer.data() + done, buffer.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return FromErrno(errno);
        }
        if (n == 0) break;  // end of file
        done += static_cast<std::size_t>(n);
    }
    return FileResult::Ok;
}

FileResult ReplaceContents(const std::filesystem::path& requested, std::span<const std::uint8_t> data) {
    // Through a link, the file it names is replaced, not the link.
    std::filesystem::path path = requested;
    char resolved[PATH_MAX];
    struct stat linkStat{};
    if (::lstat(requested.c_str(), &linkStat) == 0 && S_ISLNK(linkStat.st_mode) &&
        ::realpath(requested.c_str(), resolved) != nullptr) {
        path = resolved;
    }
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();

    // An existing target must be a regular file the user may write, exactly as
    // a plain open for writing would demand. The handle is kept for writing in
    // place when no new copy can be made.
    struct stat old{};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    const Fd target(exists ? OpenRegular(path.c_str(), O_WRONLY) : -1);
    if (exists) {
        if (target.get() < 0 || ::fstat(target.get(), &old) != 0) return FileResult::CannotOpen;
        // Hard links keep sharing one file only if it is rewritten where it is.
        if (old.st_nlink > 1) return WriteInPlace(target.get(), data);
    }

    std::filesystem::path temporary;
    Fd file(CreateTemporary(folder, temporary));
    if (file.get() < 0) {
        // No new file can be made here (a folder the user may not write, or no
        // space for it): the existing file is rewritten in place.
        return exists ? WriteInPlace(target.get(), data) : FileResult::CannotOpen;
    }
    const auto discard = [&] { ::unlink(temporary.c_str()); };

    if (exists) {
        // The old file's owner, group and permissions, as far as the system allows.
        if (::fchown(file.get(), old.st_uid, old.st_gid) != 0) {
            static_cast<void>(::fchown(file.get(), static_cast<uid_t>(-1), old.st_gid));
        }
        ::fchmod(file.get(), old.st_mode & 07777);
    }
    if (const int error = FillAndClose(file, data); error != 0) {
        discard();
        if (IsNoSpace(error) && exists) return WriteInPlace(target.get(), data);
        return FromErrno(error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        discard();
        return FromErrno(error);
    }
    SyncFolder(folder);
    return FileResult::Ok;
}

FileResult CreateNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::filesystem::path temporary;
    Fd file(CreateTemporary(folder, temporary));
    if (file.get() < 0) return FileResult::CannotOpen;
    int error = FillAndClose(file, data);
    // link() takes the name only where there is none: nothing is replaced.
    if (error == 0 && ::link(temporary.c_str(), path.c_str()) != 0) error = errno;
    ::unlink(temporary.c_str());
    if (error == EEXIST) return FileResult::Exists;
    if (error != 0) return FromErrno(error);
    SyncFolder(folder);
    return FileResult::Ok;
}

}  // namespace platform
