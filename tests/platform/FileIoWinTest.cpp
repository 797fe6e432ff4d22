// File access cases that Windows has: read-only attributes, files held open
// by other programs, device names.
#include <windows.h>

#include "platform/FileIoFixture.h"

namespace {

using platform::FileResult;

TEST_F(FileIoTest, ReadOnlyAttributeRefusesTheSave) {
    const auto path = PathOf("readonly.edt");
    Write(path, kOld);
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(platform::ReplaceContents(path, kNew), FileResult::CannotOpen);
    EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Read(path), kOld);
    EXPECT_EQ(Names(), std::vector<std::string>{"readonly.edt"});
}

// Another program has the file open: one that lets nobody write keeps it as it
// is; one that shares writing gets it rewritten in place.
TEST_F(FileIoTest, FileHeldOpenByAnotherProgram) {
    const auto path = PathOf("held.edt");
    Write(path, kOld);
    for (const DWORD share : {DWORD{FILE_SHARE_READ}, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE}}) {
        SCOPED_TRACE(share);
        HANDLE other = CreateFileW(path.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(other, INVALID_HANDLE_VALUE);
        const FileResult result = platform::ReplaceContents(path, kNew);
        CloseHandle(other);
        if (share & FILE_SHARE_WRITE) {
            EXPECT_EQ(result, FileResult::Ok);
            EXPECT_EQ(Read(path), kNew);
        } else {
            EXPECT_EQ(result, FileResult::CannotOpen);
            EXPECT_EQ(Read(path), kOld);
        }
        EXPECT_EQ(Names(), std::vector<std::string>{"held.edt"}) << "no temporary file left";
    }
}

// The saved file keeps its attributes, and no hidden temporary file is left.
TEST_F(FileIoTest, SavedFileKeepsItsAttributes) {
    const auto path = PathOf("attributes.edt");
    Write(path, kOld);
    const DWORD set = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(SetFileAttributesW(path.c_str(), set));
    EXPECT_EQ(platform::ReplaceContents(path, kNew), FileResult::Ok);
    EXPECT_EQ(Read(path), kNew);
    EXPECT_EQ(GetFileAttributesW(path.c_str()) & (set | FILE_ATTRIBUTE_READONLY), set);
    EXPECT_EQ(Names(), std::vector<std::string>{"attributes.edt"});
    // A new file is not hidden: only the temporary one was.
    const auto fresh = PathOf("fresh.edt");
    EXPECT_EQ(platform::ReplaceContents(fresh, kNew), FileResult::Ok);
    EXPECT_EQ(GetFileAttributesW(fresh.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

// Only the temporary copy was hidden: a new file, a copy and a saved file
// carry the archive attribute (they are new or changed), and none is hidden.
TEST_F(FileIoTest, NewAndSavedFilesKeepTheArchiveAttribute) {
    const auto fresh = PathOf("fresh.edt");
    const auto copy = PathOf("copy.edt");
    const auto saved = PathOf("saved.edt");
    Write(saved, kOld);
    ASSERT_TRUE(SetFileAttributesW(saved.c_str(), FILE_ATTRIBUTE_NORMAL));
    EXPECT_EQ(platform::ReplaceContents(fresh, kNew), FileResult::Ok);
    EXPECT_EQ(platform::CreateNewFile(copy, kNew), FileResult::Ok);
    EXPECT_EQ(platform::ReplaceContents(saved, kNew), FileResult::Ok);
    for (const auto& path : {fresh, copy, saved}) {
        SCOPED_TRACE(path.filename().string());
        const DWORD attributes = GetFileAttributesW(path.c_str());
        EXPECT_NE(attributes & FILE_ATTRIBUTE_ARCHIVE, 0u);
        EXPECT_EQ(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    }
}

// Through a symbolic link, its target is saved and the link stays.
TEST_F(FileIoTest, SymbolicLinkIsSavedThroughToItsTarget) {
    const auto target = PathOf("target.edt");
    const auto link = PathOf("link.edt");
    Write(target, kOld);
    if (!CreateSymbolicLinkW(link.c_str(), target.c_str(), SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) ||
        (GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) == 0 || Read(link) != kOld) {
        GTEST_SKIP() << "no symbolic links of Windows' own here (Wine makes the system's)";
    }
    EXPECT_EQ(platform::ReplaceContents(link, kNew), FileResult::Ok);
    EXPECT_EQ(Read(target), kNew);
    EXPECT_NE(GetFileAttributesW(link.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT, 0u) << "still a link";
}

TEST_F(FileIoTest, DeviceNameIsNotAFile) {
    std::array<std::uint8_t, 85> buffer{};
    EXPECT_FALSE(platform::CanOpenForReading(L"\\\\.\\NUL"));
    EXPECT_EQ(platform::ReadPrefix(L"\\\\.\\NUL", buffer), FileResult::CannotOpen);
    EXPECT_EQ(platform::ReplaceContents(L"\\\\.\\NUL", kNew), FileResult::CannotOpen);
}

}  // namespace
