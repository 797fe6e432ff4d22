#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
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
// only a regular file; anything else is refused as not openable. What is not
// a regular file is refused before it is opened: opening alone wakes a FIFO's
// reader, toggles a terminal's modem lines, rewinds a tape.
int OpenRegular(const char* path, int flags) {
    struct stat before{};
    if (::stat(path, &before) == 0 && !S_ISREG(before.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::open(path, flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // swapped since the stat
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

// A file whose access-control list or extended attributes a new copy would
// not carry over. A security label is set by the system on any new file.
bool HasExtendedAttributes(int fd) {
    const ssize_t size = ::flistxattr(fd, nullptr, 0);
    if (size <= 0) return false;
    std::string names(static_cast<std::size_t>(size), '\0');
    const ssize_t got = ::flistxattr(fd, names.data(), names.size());
    if (got <= 0) return true;  // changed meanwhile: there are some
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
        const std::string name(names.c_str() + at);
        if (name.rfind("security.", 0) != 0) return true;
        at += name.size() + 1;
    }
    return false;
}

// Where a save through `requested` goes: the end of its chain of symbolic
// links, each read relative to its own folder, as open(O_CREAT) would follow
// it; a link whose target does not exist yet names the file to create. False
// for a loop or a chain too long.
bool FollowLinks(const std::filesystem::path& requested, std::filesystem::path& path) {
    constexpr int kMaxLinks = 40;  // the kernel's own bound
    path = requested;
    for (int i = 0; i <= kMaxLinks; ++i) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string target(static_cast<std::size_t>(PATH_MAX), '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return false;
        target.resize(static_cast<std::size_t>(n));
        const std::filesystem::path next(target);
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return false;
}

// Where hard links are refused (vfat, exFAT, some network mounts): a rename
// that replaces nothing, or else the file made anew under its name, which
// O_EXCL keeps from replacing anything. 0 or the errno.
int MoveWithoutReplacing(const std::filesystem::path& temporary, const std::filesystem::path& path,
                         std::span<const std::uint8_t> data) {
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno == EEXIST) return EEXIST;
    Fd direct(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (direct.get() < 0) return errno;
    const int error = FillAndClose(direct, data);
    if (error != 0) ::unlink(path.c_str());  // ours (O_EXCL), and never left half written
    return error;
}

// Temporary files that cannot be made for these reasons leave writing in place.
bool NoRoomForACopy(int error) {
    return error == EACCES || error == EPERM || error == EROFS || IsNoSpace(error);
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

// A rename takes the old file's place in one step: nothing is ever left aside.
FileResult ReplaceContents(const std::filesystem::path& requested, std::span<const std::uint8_t> data,
                           std::filesystem::path* /*leftAt*/) {
    // Through a link, the file it names is written, not the link; a dangling
    // link names the file to create.
    std::filesystem::path path;
    if (!FollowLinks(requested, path)) return FileResult::CannotOpen;
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();

    // An existing target must be a regular file the user may write, exactly as
    // a plain open for writing would demand. The handle is kept for writing in
    // place when the new copy cannot take its place as the old one was.
    struct stat old{};
    const bool exists = ::stat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) return FileResult::CannotOpen;
    const Fd target(exists ? OpenRegular(path.c_str(), O_WRONLY) : -1);
    if (exists) {
        if (target.get() < 0 || ::fstat(target.get(), &old) != 0) return FileResult::CannotOpen;
        // Hard links keep sharing one file, and an access-control list or
        // extended attributes stay, only if it is rewritten where it is.
        if (old.st_nlink > 1 || HasExtendedAttributes(target.get())) return WriteInPlace(target.get(), data);
    }

    std::filesystem::path temporary;
    Fd file(CreateTemporary(folder, temporary));
    if (file.get() < 0) {
        // No new file can be made here (a folder the user may not write, no
        // space for it): the existing file is rewritten in place. Any other
        // failure touches nothing.
        return exists && NoRoomForACopy(errno) ? WriteInPlace(target.get(), data) : FileResult::CannotOpen;
    }
    const auto discard = [&] { ::unlink(temporary.c_str()); };

    if (exists) {
        // The copy must be the old file's owner's and group's, with its
        // permissions; where the system does not allow that, the file is
        // rewritten in place rather than handed to whoever saved it.
        struct stat made{};
        const bool sameOwner = ::fstat(file.get(), &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid;
        if (!sameOwner && ::fchown(file.get(), old.st_uid, old.st_gid) != 0) {
            file.Close();
            discard();
            return WriteInPlace(target.get(), data);
        }
        ::fchmod(file.get(), old.st_mode & 07777);
    }
    if (const int error = FillAndClose(file, data); error != 0) {
        discard();
        if (IsNoSpace(error) && exists) return WriteInPlace(target.get(), data);
        return FromErrno(error);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        // The copy cannot take the old one's place (a sticky folder, a mount
        // point, some network shares), but the file itself may be written.
        const int error = errno;
        discard();
        return exists ? WriteInPlace(target.get(), data) : FromErrno(error);
    }
    SyncFolder(folder);
    return FileResult::Ok;
}

FileResult CreateNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
    const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
    std::filesystem::path temporary;
    Fd file(CreateTemporary(folder, temporary));
    if (file.get() < 0) return IsNoSpace(errno) ? FileResult::DiskFull : FileResult::CannotOpen;
    // A copy that did not reach the disk is no copy, whatever the error.
    int error = FillAndClose(file, data);
    // link() takes the name only where there is none: nothing is replaced.
    // Only its own refusal means a file system without hard links.
    if (error == 0 && ::link(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        if (error == EPERM || error == EOPNOTSUPP || error == EMLINK) error = MoveWithoutReplacing(temporary, path, data);
    }
    ::unlink(temporary.c_str());  // gone already after a rename
    if (error == EEXIST) return FileResult::Exists;
    if (error != 0) return FromErrno(error);
    SyncFolder(folder);
    return FileResult::Ok;
}

}  // namespace platform
