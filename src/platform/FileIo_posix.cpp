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

FileResult FromErrno(int error) { return error == ENOSPC || error == EDQUOT ? FileResult::DiskFull : FileResult::FileError; }

class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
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

}  // namespace

bool PathExists(const std::filesystem::path& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

bool CanOpenForReading(const std::filesystem::path& path) {
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return fd.get() >= 0;
}

FileResult ReadPrefix(const std::filesystem::path& path, std::span<std::uint8_t> buffer) {
    const Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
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

    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path;
        temporary += ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return errno == ENOSPC || errno == EDQUOT ? FileResult::DiskFull : FileResult::CannotOpen;
    Fd file(fd);

    const auto fail = [&](int error) {
        ::unlink(temporary.c_str());
        return FromErrno(error);
    };
    struct stat old{};
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(file.get(), old.st_mode & 07777);  // keep the old file's permissions
    }
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(file.get(), data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(file.get()) != 0) return fail(errno);
    if (file.Close() != 0) return fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) return fail(errno);

    // Make the new name itself durable; a failure here loses nothing already written.
    const Fd folder(::open(path.parent_path().empty() ? "." : path.parent_path().c_str(),
                           O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0) ::fsync(folder.get());
    return FileResult::Ok;
}

}  // namespace platform
