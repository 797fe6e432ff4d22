// Runs three times, each in its own process with its own library search path
// (see tests/CMakeLists.txt): the loader sees exactly what a user's system has.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "link/CTX8.h"

namespace {

struct Field {
    const char* name;
    bool bound;
};

std::vector<Field> Fields(const D2xxLibrary& d) {
    std::vector<Field> out;
#define D2XX_FIELD(name, params) out.push_back({#name, d.name != nullptr});
    D2XX_ENTRY_POINTS(D2XX_FIELD)
#undef D2XX_FIELD
    return out;
}

TEST(D2xxLoadMissing, NoLibraryBindsNothing) {
    CTX8 link;
    EXPECT_FALSE(link.m_driver.Load());
    EXPECT_EQ(link.m_driver.m_module, nullptr);
    for (const Field& f : Fields(link.m_driver)) EXPECT_FALSE(f.bound) << f.name;
    EXPECT_THROW(link.Open(), CTX8::OpenError);
}

// The cause Bind() reports; a Bind that succeeds fails the test.
LinkCause BindFailure() {
    CTX8 link;
    try {
        link.Bind();
    } catch (const CTX8::InitializeError& e) {
        return e.cause();
    }
    ADD_FAILURE() << "bound";
    return {};
}

// A file of the library's name that the loader refuses is "found but not
// loaded", with the loader's own words, never "not found".
void ExpectFoundButNotLoaded(const char* because) {
    const LinkCause cause = BindFailure();
    EXPECT_EQ(cause.kind, LinkCause::Kind::LibraryUnloadable);
    EXPECT_NE(cause.detail.find(because), std::string::npos) << cause.detail;
}

TEST(D2xxLoadMissing, NoLibraryIsNotFound) { EXPECT_EQ(BindFailure().kind, LinkCause::Kind::LibraryMissing); }

#if defined(_WIN32)
TEST(D2xxLoadWrongClass, IsFoundButNotLoaded) { ExpectFoundButNotLoaded("(193)"); }
TEST(D2xxLoadDamaged, IsFoundButNotLoaded) { ExpectFoundButNotLoaded("(193)"); }
#else
TEST(D2xxLoadWrongClass, IsFoundButNotLoaded) { ExpectFoundButNotLoaded("ELFCLASS32"); }
TEST(D2xxLoadDamaged, IsFoundButNotLoaded) { ExpectFoundButNotLoaded("libftd2xx.so"); }
#endif

TEST(D2xxLoadPartial, MissingEntryPointStopsTheResolution) {
    CTX8 link;
    EXPECT_FALSE(link.m_driver.Load());
    EXPECT_NE(link.m_driver.m_module, nullptr) << "the library stays loaded";
    // Resolution order: FT_Write, FT_Read, FT_Open, FT_OpenEx, FT_ListDevices,
    // FT_Close, then field order from FT_ResetDevice. The library lacks FT_SetChars.
    const std::vector<std::string> boundBefore = {
        "FT_Open",   "FT_OpenEx", "FT_ListDevices", "FT_Close", "FT_Read",   "FT_Write",
        "FT_ResetDevice", "FT_Purge", "FT_SetTimeouts", "FT_GetQueueStatus", "FT_SetDtr",
        "FT_ClrDtr", "FT_SetRts", "FT_ClrRts", "FT_GetModemStatus"};
    for (const Field& f : Fields(link.m_driver)) {
        const bool expected = std::find(boundBefore.begin(), boundBefore.end(), f.name) != boundBefore.end();
        EXPECT_EQ(f.bound, expected) << f.name;
    }
}

TEST(D2xxLoadFull, EveryEntryPointIsBound) {
    CTX8 link;
    EXPECT_TRUE(link.m_driver.Load());
    EXPECT_NE(link.m_driver.m_module, nullptr);
    const auto fields = Fields(link.m_driver);
    EXPECT_EQ(fields.size(), 35u);
    for (const Field& f : fields) EXPECT_TRUE(f.bound) << f.name;
    EXPECT_NO_THROW(link.Open());
}

}  // namespace
