/*
 * Checks two file-name helpers with fixed inputs: one tells which names Windows refuses, the other
 * proposes a name for saving.
 */
#include <gtest/gtest.h>

#include "ops/FileNames.h"

namespace {

TEST(FileNames, NamesWindowsRefusesAreKnownWhateverTheCaseOrExtension) {
    // The part before the first dot decides for device names, so "aux.tar.edt" is refused as aux.
    // COM and LPT need exactly one digit from 1 to 9: "COM10" and "com0" pass.
    const struct {
        const char* name;
        bool refused;
    } cases[] = {
        {"CON", true},           {"con.edt", true},
        {"Nul.pdf", true},       {"PRN.edt", true},
        {"aux.tar.edt", true},   {"COM1.edt", true},
        {"com9", true},          {"LPT1.EDT", true},
        {"lpt9.txt", true},      {"CON .edt", true},
        {"*.edt", true},         {"heli?.edt", true},
        {"a:b.edt", true},       {"", true},
        {"CONSOLE.edt", false},  {"COM10.edt", false},
        {"com0.edt", false},     {"LPT.edt", false},
        {"heli-con.edt", false}, {"nul-heli.edt", false},
        {"heli.edt", false},     {"ラプター.edt", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsNameWindowsRefuses(QString::fromUtf8(c.name)), c.refused) << c.name;
    }
    // A superscript one counts as the digit 1 here.
    EXPECT_TRUE(IsNameWindowsRefuses(QStringLiteral("COM\u00B9.edt")));
}

TEST(FileNames, SuggestedNameIsTheCurrentFilesElseTheGovernorsAndTheDay) {
    const QDate day(2026, 12, 17);
    EXPECT_EQ(SuggestedFileName(QString(), 4660, day, QStringLiteral("edt")),
              "TMV35-4660-2026-12-17.edt");
    // An id of 0 drops the number together with its hyphen.
    EXPECT_EQ(SuggestedFileName(QString(), 0, day, QStringLiteral("edt")), "TMV35-2026-12-17.edt");
    // Only the last extension is swapped, so "heli.v2" survives; the folder, id and day go unused.
    EXPECT_EQ(
        SuggestedFileName(QStringLiteral("/home/m/heli.v2.edt"), 4660, day, QStringLiteral("pdf")),
        "heli.v2.pdf");
    EXPECT_EQ(
        SuggestedFileName(QStringLiteral("/home/m/heli.edt"), 4660, day, QStringLiteral("edt")),
        "heli.edt");
}

}  // namespace
