// Settings files through the window, in cases only a POSIX system has.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "ops/SettingsFilesFixture.h"

namespace {

TEST_F(SettingsFiles, SaveAsAsksAlsoAboutAnEntryThatCannotBeRead) {
    const QString link = PathOf("dangling.edt");
    // The target's folder does not exist, so the entry is in the listing but following it fails; a
    // plain existence check would call the name free.
    ASSERT_EQ(::symlink(PathOf("nowhere/target").toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);
    prompter_.answers = {Prompter::Answer::No};
    Choose(link);
    Command(ID_FILE_SAVE_AS);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].buttons, Prompter::Buttons::YesNo);
    EXPECT_TRUE(dlg().FilePath().isEmpty());
}

TEST_F(SettingsFiles, FailedSaveKeepsTheOldFileByteForByte) {
    const QString path = PathOf("kept.edt");
    const QByteArray old = Pattern(85);
    WriteFile(path, old);
    Choose(path);
    prompter_.answers = {Prompter::Answer::Yes};
    MarkHeadAndTail();

    // A file size limit makes the write itself fail, whoever runs the test.
    struct rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit tiny = saved;
    // Only the soft limit drops, so it can be raised again without privileges. At 16 bytes, an
    // 85-byte image cannot be written whole.
    tiny.rlim_cur = 16;
    // By default SIGXFSZ ends the process; ignored, it lets the write return an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    Command(ID_FILE_SAVE_AS);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);

    // Checked only after the limit and the signal handler are restored, since a failed ASSERT
    // returns at once. The first message is the overwrite question, the second the error.
    ASSERT_EQ(prompter_.shown.size(), 2u);
    EXPECT_EQ(prompter_.shown[1].text, LoadString(IDS_FILE_WRITE_ERROR));
    EXPECT_EQ(ReadFile(path), old);
    // Hidden entries are listed too, so a temporary file with a leading dot would show up.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept.edt"})
        << "no half-written file left behind";
}

// An existing file is rewritten in place when no second copy fits; a new file
// that cannot be written for lack of space is reported as a full disk.
TEST_F(SettingsFiles, FullDiskOverwritesInPlaceAndReportsANewFile) {
    const QString mountPoint = PathOf("small");
    ASSERT_TRUE(QDir().mkpath(mountPoint));
    // Mounting usually needs privileges, so the test is skipped where it is refused.
    if (::mount("tmpfs", mountPoint.toLocal8Bit().constData(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "cannot mount a small file system here (" << std::strerror(errno) << ")";
    }
    const QString path = mountPoint + "/settings.edt";
    WriteFile(path, Pattern(85));
    {
        QFile filler(mountPoint + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // Without the flush, write could succeed into QFile's buffer and the loop would not notice
        // the full disk at once.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    MarkHeadAndTail();
    prompter_.answers = {Prompter::Answer::Yes};
    Choose(path);
    Command(ID_FILE_SAVE_AS);
    // Results are collected while the file system is mounted, and checked after the unmount so
    // that a failed ASSERT cannot leave it mounted.
    const QByteArray after = ReadFile(path);
    Choose(mountPoint + "/new.edt");
    Command(ID_FILE_SAVE_AS);
    const bool leftBehind = QFile::exists(mountPoint + "/new.edt");
    ::umount(mountPoint.toLocal8Bit().constData());

    EXPECT_EQ(after, Bytes(work()));
    ASSERT_EQ(prompter_.shown.size(), 2u) << "the overwrite question, then one message";
    EXPECT_EQ(prompter_.shown[1].text, LoadString(IDS_DISK_FULL));
    EXPECT_FALSE(leftBehind);
}

// A FIFO never freezes the window: open and save are refused at once.
TEST_F(SettingsFiles, FifoIsRefusedWithoutWaiting) {
    const QString fifo = PathOf("fifo.edt");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0666), 0);
    // Opening a FIFO for reading normally blocks until a writer appears, and none does here.
    Choose(fifo);
    Command(ID_FILE_OPEN);
    ASSERT_EQ(prompter_.shown.size(), 1u);
    EXPECT_EQ(prompter_.shown[0].text, LoadString(IDS_FILE_READ_ERROR));

    prompter_.answers = {Prompter::Answer::Yes};
    Choose(fifo);
    Command(ID_FILE_SAVE_AS);
    // The count runs on from the open: read error, overwrite question, write error.
    ASSERT_EQ(prompter_.shown.size(), 3u);
    EXPECT_EQ(prompter_.shown[2].text, LoadString(IDS_FILE_WRITE_ERROR));
    struct stat st{};
    // A save that renamed a new file over the path would have left a regular file here.
    ASSERT_EQ(::lstat(fifo.toLocal8Bit().constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

}  // namespace
