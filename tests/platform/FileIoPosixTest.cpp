// File access cases that only a POSIX system has: FIFOs and devices, links,
// owners and permissions, a full file system.
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "platform/FileIoFixture.h"

namespace {

using platform::FileResult;

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

struct stat StatOf(const std::filesystem::path& path) {
    struct stat st{};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

class FileIoPosixTest : public FileIoTest {
protected:
    void SetUp() override {
        FileIoTest::SetUp();
        ::chmod(folder_.c_str(), 0777);
    }
    // Runs `operation` as an ordinary user: in a child that gave up root, when
    // the test runs as root (root may write any file). Returns its result.
    static FileResult AsUser(const std::function<FileResult()>& operation) {
        if (::geteuid() != 0) return operation();
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0) ::_exit(100);
            ::_exit(static_cast<int>(operation()));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 100) << "the child could not become a user";
        return static_cast<FileResult>(WEXITSTATUS(status));
    }
    // Makes `path` the ordinary user's own (a no-op when not root).
    static void GiveToUser(const std::filesystem::path& path) {
        if (::geteuid() == 0) {
            ASSERT_EQ(::lchown(path.c_str(), kNobody, kNogroup), 0);
        }
    }
};

// Nothing here may wait for the other end of a FIFO: each call returns at once.
TEST_F(FileIoPosixTest, FifoSocketAndDeviceAreRefusedWithoutWaiting) {
    const auto fifo = PathOf("fifo.edt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    const auto socketPath = PathOf("socket.edt");
    const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

    std::array<std::uint8_t, 85> buffer{};
    for (const std::filesystem::path& path : {fifo, socketPath, std::filesystem::path("/dev/null")}) {
        SCOPED_TRACE(path);
        const mode_t before = StatOf(path).st_mode;
        EXPECT_FALSE(platform::CanOpenForReading(path));
        EXPECT_EQ(platform::ReadPrefix(path, buffer), FileResult::CannotOpen);
        EXPECT_EQ(platform::ReplaceContents(path, kNew), FileResult::CannotOpen);
        EXPECT_EQ(StatOf(path).st_mode, before) << "never replaced by a regular file";
    }
    ::close(s);
}

TEST_F(FileIoPosixTest, HardLinksKeepSharingTheRewrittenFile) {
    const auto first = PathOf("first.edt");
    const auto second = PathOf("second.edt");
    Write(first, Pattern(200, 1));
    ASSERT_EQ(::link(first.c_str(), second.c_str()), 0);
    ASSERT_EQ(platform::ReplaceContents(first, kNew), FileResult::Ok);
    EXPECT_EQ(Read(second), kNew) << "the length is set after the bytes";
    EXPECT_EQ(StatOf(first).st_ino, StatOf(second).st_ino);
    EXPECT_EQ(StatOf(first).st_nlink, 2u);
}

TEST_F(FileIoPosixTest, LinkIsSavedThroughToItsTarget) {
    const auto target = PathOf("target.edt");
    const auto link = PathOf("link.edt");
    Write(target, kOld);
    ASSERT_EQ(::symlink("target.edt", link.c_str()), 0);
    ASSERT_EQ(platform::ReplaceContents(link, kNew), FileResult::Ok);
    EXPECT_TRUE(S_ISLNK(StatOf(link).st_mode));
    EXPECT_EQ(Read(target), kNew);
}

TEST_F(FileIoPosixTest, ReplacedFileKeepsPermissionsOwnerAndGroup) {
    const auto path = PathOf("kept.edt");
    Write(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    GiveToUser(path);
    const struct stat before = StatOf(path);
    ASSERT_EQ(platform::ReplaceContents(path, kNew), FileResult::Ok);
    const struct stat after = StatOf(path);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not rewritten";
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(Read(path), kNew);
}

// What an ordinary user may and may not do decides, as a plain open for
// writing would: refused files stay byte for byte; a writable file in a folder
// that takes no new file is rewritten in place.
TEST_F(FileIoPosixTest, SaveAsAUserFollowsTheUsersRights) {
    if (::geteuid() != 0 && ::getuid() == kNobody) GTEST_SKIP() << "needs root or a user other than nobody";
    struct Case {
        const char* name;
        mode_t fileMode;
        bool userOwnsFile;
        mode_t folderMode;
        bool exists;
        FileResult expected;
    };
    const Case cases[] = {
        {"read-only file", 0444, true, 0777, true, FileResult::CannotOpen},
        {"someone else's file", 0644, false, 0777, true, FileResult::CannotOpen},
        {"writable file, closed folder", 0644, true, 0555, true, FileResult::Ok},
        {"new file, closed folder", 0, true, 0555, false, FileResult::CannotOpen},
        {"writable file, open folder", 0600, true, 0777, true, FileResult::Ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (::geteuid() != 0 && !c.userOwnsFile) continue;  // cannot make it someone else's
        const auto sub = PathOf(c.name);
        ASSERT_TRUE(std::filesystem::create_directory(sub));
        const auto path = sub / "settings.edt";
        if (c.exists) {
            Write(path, kOld);
            ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
            if (c.userOwnsFile) GiveToUser(path);
        }
        GiveToUser(sub);
        ASSERT_EQ(::chmod(sub.c_str(), c.folderMode), 0);

        EXPECT_EQ(AsUser([&] { return platform::ReplaceContents(path, kNew); }), c.expected);

        ::chmod(sub.c_str(), 0777);
        if (c.exists) {
            EXPECT_EQ(Read(path), c.expected == FileResult::Ok ? kNew : kOld);
            EXPECT_EQ(StatOf(path).st_mode & 07777, c.fileMode);
        } else {
            EXPECT_FALSE(std::filesystem::exists(path));
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sub), std::filesystem::directory_iterator()),
                  c.exists ? 1 : 0)
            << "no temporary file left";
    }
}

// A small file system, filled up: overwriting an existing file reuses its own
// blocks and succeeds; a new file cannot be written and is not left behind.
TEST_F(FileIoPosixTest, FullFileSystem) {
    const auto mountPoint = PathOf("small");
    ASSERT_TRUE(std::filesystem::create_directory(mountPoint));
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=16k,nr_inodes=16") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno) << ")";
    }
    struct Unmount {
        std::filesystem::path at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{mountPoint};

    const auto existing = mountPoint / "settings.edt";
    Write(existing, kOld);
    {
        std::ofstream filler(mountPoint / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    EXPECT_EQ(platform::ReplaceContents(existing, kNew), FileResult::Ok);
    EXPECT_EQ(Read(existing), kNew);
    EXPECT_EQ(platform::ReplaceContents(mountPoint / "new.edt", kNew), FileResult::DiskFull);
    EXPECT_FALSE(std::filesystem::exists(mountPoint / "new.edt"));

    // No inode left either: a file that cannot even be created is a create failure.
    for (int i = 0; i < 32; ++i) {
        const int fd = ::open((mountPoint / ("e" + std::to_string(i))).c_str(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0) break;
        ::close(fd);
    }
    EXPECT_EQ(platform::ReplaceContents(mountPoint / "other.edt", kNew), FileResult::CannotOpen);
    EXPECT_EQ(platform::ReplaceContents(existing, kOld), FileResult::Ok) << "still rewritten in place";
    EXPECT_EQ(Read(existing), kOld);
}

}  // namespace
