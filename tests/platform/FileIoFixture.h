/*
 * Gives file tests a folder of their own under the system's temporary directory, made before each
 * test and removed with its contents afterwards. Tests build paths in it, put known bytes there
 * through plain streams rather than the code under test, then compare the bytes and names they
 * find. A derived fixture that overrides the set-up must run this one first, since the folder path
 * is empty until then.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/FileIo.h"

// A scratch folder of its own for each test, and the bytes of files in it.
class FileIoTest : public ::testing::Test {
protected:
    using Bytes = std::vector<std::uint8_t>;

    void SetUp() override {
        std::random_device random;
        folder_ = std::filesystem::temp_directory_path() /
                  ("tavrin-fileio-" + std::to_string(random()) + std::to_string(random()));
        ASSERT_TRUE(std::filesystem::create_directory(folder_));
    }
    void TearDown() override {
        std::error_code ignored;
        // Removing entries needs write and search rights on the folder, so a test that took them
        // away gets them back first; errors are dropped rather than thrown.
        std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(folder_, ignored);
    }

    std::filesystem::path PathOf(const std::filesystem::path& name) const { return folder_ / name; }

    // Byte i is i * 7 + seed modulo 256: seed 3 gives 3, 10, 17, and index 37 wraps from 262 to 6.
    static Bytes Pattern(std::size_t size, std::uint8_t seed) {
        Bytes bytes(size);
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + seed);
        return bytes;
    }
    static void Write(const std::filesystem::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << path;
    }
    // A file that cannot be opened yields empty bytes, not a failure.
    static Bytes Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The names in the scratch folder: a failed or finished save leaves no temporary file.
    std::vector<std::string> Names() const { return NamesIn(folder_); }
    static std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory iteration has no fixed order; sorting lets tests compare with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    const Bytes kOld = Pattern(85, 3);
    const Bytes kNew = Pattern(85, 100);
    std::filesystem::path folder_;
};
