// Runs three times, each in its own process with its own library search path
// (see tests/CMakeLists.txt): the loader sees exactly what a user's system has.
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "link/CTX8.h"
#include "platform/SystemText.h"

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

// The system's language (the C library's messages) and the window's. The
// loader's words are translated by the system; what they are taken for never is.
struct Setting {
    const char* name;
    const char* systemLocale;
    platform::TextLanguage window;
};
const Setting kSettings[] = {
    {"English system, English window", "C", platform::TextLanguage::English},
    {"Japanese system, English window", "ja_JP.UTF-8", platform::TextLanguage::English},
    {"Japanese system, Japanese window", "ja_JP.UTF-8", platform::TextLanguage::Japanese},
    {"English system, Japanese window", "C", platform::TextLanguage::Japanese},
};

// Runs `check` under every setting the machine has, then puts the C locale back.
template <typename Check>
void UnderEverySetting(const Check& check) {
#if !defined(_WIN32)
    // A Japanese desktop: no LANGUAGE list that could keep the messages English.
    ::unsetenv("LANGUAGE");
#endif
    for (const Setting& setting : kSettings) {
        SCOPED_TRACE(setting.name);
#if defined(_WIN32)
        // The system's language is the user's, not the C library's locale.
        static_cast<void>(setting.systemLocale);
#else
        if (std::setlocale(LC_ALL, setting.systemLocale) == nullptr) {
            ADD_FAILURE() << "no locale " << setting.systemLocale << " (scripts/setup makes it)";
            continue;
        }
#endif
        platform::SetTextLanguage(setting.window);
        check(setting);
    }
    std::setlocale(LC_ALL, "C");
    platform::SetTextLanguage(platform::TextLanguage::English);
}

// A file of the library's name that the loader refuses is "found but not
// loaded", with the loader's own words (`english` in an English window, other
// words in a Japanese one), never "not found".
void ExpectFoundButNotLoaded(const char* always, const char* english) {
    UnderEverySetting([&](const Setting& setting) {
        const LinkCause cause = BindFailure();
        EXPECT_EQ(cause.kind, LinkCause::Kind::LibraryUnloadable);
        EXPECT_NE(cause.detail.find(always), std::string::npos) << cause.detail;
        ASSERT_NE(std::string(english), std::string());
        const bool inEnglish = cause.detail.find(english) != std::string::npos;
        EXPECT_EQ(inEnglish, setting.window == platform::TextLanguage::English) << cause.detail;
    });
}

TEST(D2xxLoadMissing, NoLibraryIsNotFound) {
    UnderEverySetting([](const Setting&) { EXPECT_EQ(BindFailure().kind, LinkCause::Kind::LibraryMissing); });
}

// The library lies in the working folder only: it is not taken from there.
TEST(D2xxLoadPlanted, WorkingFolderIsNotSearched) {
    const LinkCause cause = BindFailure();
    EXPECT_EQ(cause.kind, LinkCause::Kind::LibraryMissing) << cause.detail;
}

#if defined(_WIN32)
// The system's English words for ERROR_BAD_EXE_FORMAT, whatever the user's language.
TEST(D2xxLoadWrongClass, IsFoundButNotLoaded) {
    ExpectFoundButNotLoaded("(193)", platform::SystemErrorText(193, platform::TextLanguage::English).c_str());
}
TEST(D2xxLoadDamaged, IsFoundButNotLoaded) {
    ExpectFoundButNotLoaded("(193)", platform::SystemErrorText(193, platform::TextLanguage::English).c_str());
}
#else
TEST(D2xxLoadWrongClass, IsFoundButNotLoaded) { ExpectFoundButNotLoaded("ELFCLASS32", "wrong ELF class"); }
TEST(D2xxLoadDamaged, IsFoundButNotLoaded) { ExpectFoundButNotLoaded("libftd2xx.so", "file too short"); }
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
