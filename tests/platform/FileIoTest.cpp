// The settings files' file access, on every platform.
#include "platform/FileIoFixture.h"

namespace {

using platform::FileResult;

TEST_F(FileIoTest, ReplaceCreatesOrReplacesWithExactlyTheBytes) {
    const auto path = PathOf("settings.edt");
    ASSERT_EQ(platform::ReplaceContents(path, kOld), FileResult::Ok);
    EXPECT_EQ(Read(path), kOld);
    // A save that left the old length would keep 215 stale bytes after the 85 new ones, and the
    // comparison below would show them.
    Write(path, Pattern(300, 9));  // longer than the new contents
    ASSERT_EQ(platform::ReplaceContents(path, kNew), FileResult::Ok);
    EXPECT_EQ(Read(path), kNew);
    EXPECT_EQ(Names(), std::vector<std::string>{"settings.edt"}) << "no temporary file left";
}

TEST_F(FileIoTest, ReadPrefixLeavesWhatTheFileDoesNotHave) {
    const auto path = PathOf("short.edt");
    Write(path, Pattern(10, 1));
    std::array<std::uint8_t, 20> buffer{};
    // The file's ten bytes run from 1 to 64 in steps of 7, so 0xEE can only be filler that the
    // read left alone.
    buffer.fill(0xEE);
    ASSERT_EQ(platform::ReadPrefix(path, buffer), FileResult::Ok);
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        // A file shorter than the buffer still counts as Ok: indexes 0 to 9 come from the file, 10
        // to 19 keep the filler.
        EXPECT_EQ(buffer[i], i < 10 ? static_cast<std::uint8_t>(i * 7 + 1) : 0xEE) << i;
    }
}

// A legal name as long as the system allows, in Japanese: the temporary name
// must not be the target's plus a suffix.
TEST_F(FileIoTest, LongJapaneseNameIsSaved) {
    std::u8string name;
    for (int i = 0; i < 83; ++i) name += u8"設";
    // Each character takes three bytes in UTF-8, so 83 * 3 + 4 = 253. Where a name may have 255
    // bytes, a suffix of three or more would no longer fit.
    name += u8".edt";  // 253 bytes in UTF-8, 87 UTF-16 units
    const std::filesystem::path path = PathOf(std::filesystem::path(name));
    Write(path, kOld);
    ASSERT_EQ(platform::ReplaceContents(path, kNew), FileResult::Ok);
    EXPECT_EQ(Read(path), kNew);
    std::array<std::uint8_t, 85> back{};
    ASSERT_EQ(platform::ReadPrefix(path, back), FileResult::Ok);
    // The buffer has to be no longer than the expected bytes, as only its own end stops the
    // comparison; both are 85.
    EXPECT_TRUE(std::equal(back.begin(), back.end(), kNew.begin()));
}

TEST_F(FileIoTest, WhatIsNotAFileIsNeitherReadNorReplaced) {
    const auto sub = PathOf("folder.edt");
    std::filesystem::create_directory(sub);
    std::array<std::uint8_t, 85> buffer{};
    EXPECT_FALSE(platform::CanOpenForReading(sub));
    EXPECT_EQ(platform::ReadPrefix(sub, buffer), FileResult::CannotOpen);
    EXPECT_EQ(platform::ReplaceContents(sub, kNew), FileResult::CannotOpen);
    EXPECT_TRUE(std::filesystem::is_directory(sub));

    // Here the parent folder is absent, not just the file, so the save has nowhere to create it
    // and must report CannotOpen.
    const auto missing = PathOf("no-such-folder") / "settings.edt";
    EXPECT_FALSE(platform::PathExists(missing));
    EXPECT_EQ(platform::ReadPrefix(missing, buffer), FileResult::CannotOpen);
    EXPECT_EQ(platform::ReplaceContents(missing, kNew), FileResult::CannotOpen);
}

}  // namespace
