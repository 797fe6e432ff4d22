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

TEST_F(FileIoTest, DeviceNameIsNotAFile) {
    std::array<std::uint8_t, 85> buffer{};
    EXPECT_FALSE(platform::CanOpenForReading(L"\\\\.\\NUL"));
    EXPECT_EQ(platform::ReadPrefix(L"\\\\.\\NUL", buffer), FileResult::CannotOpen);
    EXPECT_EQ(platform::ReplaceContents(L"\\\\.\\NUL", kNew), FileResult::CannotOpen);
}

}  // namespace
