// File access cases that only a POSIX system has: FIFOs and devices, links,
// owners and permissions, a full file system.
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/resource.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <chrono>
#include <cstring>
#include <functional>
#include <thread>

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
    // Runs `body` in a forked child and returns its exit status (-1 when it
    // did not exit): for what must not happen to the test process itself.
    static int InChild(const std::function<int()>& body) {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(body());
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
        EXPECT_EQ(NamesIn(sub), c.exists ? std::vector<std::string>{"settings.edt"} : std::vector<std::string>{})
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
    EXPECT_EQ(platform::CreateNewFile(mountPoint / "copy.edt", kNew), FileResult::DiskFull) << "a copy says why";
    EXPECT_FALSE(std::filesystem::exists(mountPoint / "copy.edt"));
    EXPECT_EQ(platform::ReplaceContents(existing, kOld), FileResult::Ok) << "still rewritten in place";
    EXPECT_EQ(Read(existing), kOld);
}

// Saving as an ordinary user onto files others set up: whatever the user may
// write is saved, and the file keeps its owner, group and mode (rewritten in
// place where a new copy could not be the same).
TEST_F(FileIoPosixTest, SaveKeepsOwnerGroupAndModeOfOthersFiles) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to set up another user's files";
    struct Case {
        const char* name;
        uid_t owner;
        gid_t group;
        mode_t fileMode;
        mode_t folderMode;
    };
    const Case cases[] = {
        // rename() refuses: the folder is sticky and the file is root's
        {"another's file in a sticky folder", 0, 0, 0666, 01777},
        // the copy could not be given root as owner
        {"another's file, writable through its group", 0, kNogroup, 0664, 0777},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto sub = PathOf(c.name);
        ASSERT_TRUE(std::filesystem::create_directory(sub));
        ASSERT_EQ(::chmod(sub.c_str(), c.folderMode), 0);
        const auto path = sub / "settings.edt";
        Write(path, kOld);
        ASSERT_EQ(::chown(path.c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.fileMode), 0);
        const struct stat before = StatOf(path);

        EXPECT_EQ(AsUser([&] { return platform::ReplaceContents(path, kNew); }), FileResult::Ok);

        const struct stat after = StatOf(path);
        EXPECT_EQ(Read(path), kNew);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.fileMode);
        EXPECT_EQ(after.st_ino, before.st_ino) << "rewritten where it is";
        EXPECT_EQ(NamesIn(sub), std::vector<std::string>{"settings.edt"}) << "no temporary file left";
    }
}

// An access-control list and extended attributes stay with the file.
TEST_F(FileIoPosixTest, AclAndExtendedAttributesStay) {
    const auto acl = PathOf("acl.edt");
    const auto attributes = PathOf("xattr.edt");
    Write(acl, kOld);
    Write(attributes, kOld);
    ASSERT_EQ(::chmod(acl.c_str(), 0640), 0);
    const std::string setfacl = "setfacl -m u:65534:rw '" + acl.string() + "'";
    if (std::system(setfacl.c_str()) != 0) GTEST_SKIP() << "no setfacl, or no ACLs on this file system";
    if (::setxattr(attributes.c_str(), "user.tavrin", "kept", 4, 0) != 0) {
        GTEST_SKIP() << "no user attributes on this file system (" << std::strerror(errno) << ")";
    }
    const auto attribute = [](const std::filesystem::path& path, const char* name) {
        char value[256] = {};
        const ssize_t n = ::getxattr(path.c_str(), name, value, sizeof value);
        return n < 0 ? std::string() : std::string(value, static_cast<std::size_t>(n));
    };
    const std::string aclBefore = attribute(acl, "system.posix_acl_access");
    ASSERT_FALSE(aclBefore.empty());
    const mode_t modeBefore = StatOf(acl).st_mode;

    ASSERT_EQ(platform::ReplaceContents(acl, kNew), FileResult::Ok);
    ASSERT_EQ(platform::ReplaceContents(attributes, kNew), FileResult::Ok);

    EXPECT_EQ(Read(acl), kNew);
    EXPECT_EQ(attribute(acl, "system.posix_acl_access"), aclBefore);
    EXPECT_EQ(StatOf(acl).st_mode, modeBefore) << "no access gained through the mode bits";
    EXPECT_EQ(Read(attributes), kNew);
    EXPECT_EQ(attribute(attributes, "user.tavrin"), "kept");
}

// Links are followed as open(O_CREAT) follows them, each relative to its own
// folder; the links themselves stay links, and a loop is refused untouched.
TEST_F(FileIoPosixTest, LinksStayLinks) {
    const auto isLink = [](const std::filesystem::path& path) { return std::filesystem::is_symlink(path); };
    // A dangling link: its target is created.
    ASSERT_EQ(::symlink("created.edt", PathOf("dangling.edt").c_str()), 0);
    EXPECT_EQ(platform::ReplaceContents(PathOf("dangling.edt"), kNew), FileResult::Ok);
    EXPECT_TRUE(isLink(PathOf("dangling.edt")));
    EXPECT_EQ(Read(PathOf("created.edt")), kNew);

    // A chain through another folder: a -> sub/b -> c (relative to sub/).
    ASSERT_TRUE(std::filesystem::create_directory(PathOf("sub")));
    Write(PathOf("sub/c.edt"), kOld);
    ASSERT_EQ(::symlink("c.edt", PathOf("sub/b.edt").c_str()), 0);
    ASSERT_EQ(::symlink("sub/b.edt", PathOf("a.edt").c_str()), 0);
    EXPECT_EQ(platform::ReplaceContents(PathOf("a.edt"), kNew), FileResult::Ok);
    EXPECT_TRUE(isLink(PathOf("a.edt")));
    EXPECT_TRUE(isLink(PathOf("sub/b.edt")));
    EXPECT_EQ(Read(PathOf("sub/c.edt")), kNew);

    // A loop, and a link into a folder that does not exist.
    ASSERT_EQ(::symlink("loop2.edt", PathOf("loop1.edt").c_str()), 0);
    ASSERT_EQ(::symlink("loop1.edt", PathOf("loop2.edt").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere/x.edt", PathOf("unreachable.edt").c_str()), 0);
    for (const char* name : {"loop1.edt", "unreachable.edt"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(platform::ReplaceContents(PathOf(name), kNew), FileResult::CannotOpen);
        EXPECT_TRUE(isLink(PathOf(name)));
    }
    EXPECT_TRUE(isLink(PathOf("loop2.edt")));
}

// A FIFO is refused before it is opened: a reader waiting at it never wakes.
TEST_F(FileIoPosixTest, FifoWithAWaitingReaderIsNotWoken) {
    const auto fifo = PathOf("fifo.edt");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    std::atomic<bool> woken{false};
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY);  // waits for a writer
        woken = true;
        if (fd >= 0) ::close(fd);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the reader is waiting

    std::array<std::uint8_t, 85> buffer{};
    EXPECT_EQ(platform::ReplaceContents(fifo, kNew), FileResult::CannotOpen);
    EXPECT_EQ(platform::ReadPrefix(fifo, buffer), FileResult::CannotOpen);
    EXPECT_FALSE(platform::CanOpenForReading(fifo));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(woken) << "the FIFO was opened";

    // Lets a reader still waiting go (one that was woken has gone already).
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    reader.join();
    if (writer >= 0) ::close(writer);
}

// A temporary file that cannot be made for any reason but rights or space
// leaves everything as it was: here the process may open no more files.
TEST_F(FileIoPosixTest, OtherTemporaryFileFailuresTouchNothing) {
    const auto path = PathOf("settings.edt");
    Write(path, kOld);
    const int result = InChild([&] {
        // One more descriptor may be opened: the target, not the copy.
        const int lowest = ::dup(0);
        ::close(lowest);
        const rlimit limit{static_cast<rlim_t>(lowest + 1), static_cast<rlim_t>(lowest + 1)};
        if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) return 100;
        return static_cast<int>(platform::ReplaceContents(path, kNew));
    });
    ASSERT_TRUE(result >= 0 && result < 100);
    EXPECT_EQ(static_cast<FileResult>(result), FileResult::CannotOpen);
    EXPECT_EQ(Read(path), kOld);
    EXPECT_EQ(Names(), std::vector<std::string>{"settings.edt"}) << "no temporary file left";
}

// In a child: from now on the system refuses hard links with EPERM, as vfat,
// exFAT and some network mounts do, and also a rename without replacing
// (EINVAL) when `noRename`. False when the filter cannot be set.
bool RefuseHardLinks(bool noRename) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_link, 4, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_linkat, 3, 0),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, noRename ? (SECCOMP_RET_ERRNO | EINVAL) : SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A file system without hard links still takes a new copy without replacing
// anything: by a rename that replaces nothing, or by making the name anew.
TEST_F(FileIoPosixTest, NewFileWithoutHardLinksReplacesNothing) {
    for (const bool noRename : {false, true}) {
        SCOPED_TRACE(noRename ? "no hard links, no exclusive rename" : "no hard links");
        const auto fresh = PathOf(noRename ? "fresh2.edt" : "fresh1.edt");
        const auto taken = PathOf(noRename ? "taken2.edt" : "taken1.edt");
        Write(taken, kOld);
        const int result = InChild([&] {
            if (!RefuseHardLinks(noRename)) return 100;
            const int first = static_cast<int>(platform::CreateNewFile(fresh, kNew));
            const int second = static_cast<int>(platform::CreateNewFile(taken, kNew));
            return first * 10 + second;
        });
        ASSERT_GE(result, 0);
        if (result == 100) GTEST_SKIP() << "no seccomp filter here";
        EXPECT_EQ(result / 10, static_cast<int>(FileResult::Ok));
        EXPECT_EQ(result % 10, static_cast<int>(FileResult::Exists));
        EXPECT_EQ(Read(fresh), kNew);
        EXPECT_EQ(Read(taken), kOld) << "nothing replaced";
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"fresh1.edt", "fresh2.edt", "taken1.edt", "taken2.edt"}))
        << "no temporary file left";
}

// In a child: from now on `call` fails with `error`. False when the filter
// cannot be set.
bool FailCall(long call, int error) {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<unsigned>(call), 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | static_cast<unsigned>(error)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// A new copy whose write or flush failed is not made, whatever the error:
// only link() refusing is taken for a file system without hard links.
TEST_F(FileIoPosixTest, NewFileThatDidNotReachTheDiskIsNotMade) {
    const struct {
        const char* name;
        long call;
        int error;
        FileResult expected;
    } cases[] = {
        {"flush not supported", __NR_fsync, EOPNOTSUPP, FileResult::FileError},
        {"flush not permitted", __NR_fsync, EPERM, FileResult::FileError},
        {"flush failed", __NR_fsync, EIO, FileResult::FileError},
        {"disk full at the flush", __NR_fsync, ENOSPC, FileResult::DiskFull},
        {"write not permitted", __NR_write, EPERM, FileResult::FileError},
        {"disk full at the write", __NR_write, ENOSPC, FileResult::DiskFull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fresh = PathOf("copy.edt");
        const int result = InChild([&] {
            if (!FailCall(c.call, c.error)) return 100;
            return static_cast<int>(platform::CreateNewFile(fresh, kNew));
        });
        ASSERT_GE(result, 0);
        if (result == 100) GTEST_SKIP() << "no seccomp filter here";
        EXPECT_EQ(static_cast<FileResult>(result), c.expected);
        EXPECT_TRUE(Names().empty()) << "neither the copy nor a temporary file";
    }
}

// A file that is a mount point cannot be replaced by a rename, but written.
TEST_F(FileIoPosixTest, FileThatIsAMountPointIsWrittenInPlace) {
    const auto source = PathOf("source.edt");
    const auto target = PathOf("target.edt");
    Write(source, kOld);
    Write(target, kOld);
    if (::mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "cannot bind-mount here (" << std::strerror(errno) << ")";
    }
    struct Unmount {
        std::filesystem::path at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{target};
    EXPECT_EQ(platform::ReplaceContents(target, kNew), FileResult::Ok);
    EXPECT_EQ(Read(target), kNew);
    EXPECT_EQ(Read(source), kNew) << "the mounted file itself was written";
}

}  // namespace
