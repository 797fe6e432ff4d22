// Start-up without a driver library or without an adapter. Each runs in its
// own process with its own library search path (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include "app/CorvanDlg.h"
#include "link/D2xxLibrary.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "support/ScriptedPrompter.h"

namespace {

// The message, and the details naming what is missing.
void ExpectEndsBeforeTheWindowWith(int stringId, const QString& inDetails) {
    ScriptedPrompter prompter;
    CorvanDlg dlg;
    const int result = dlg.DoModal();  // would block in its loop if it got that far
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, LoadString(stringId));
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::Ok);
    EXPECT_TRUE(prompter.shown[0].details.contains(inDetails)) << prompter.shown[0].details.toStdString();
}

TEST(StartupWithoutDriver, ShowsMessage118AndEnds) {
    ExpectEndsBeforeTheWindowWith(IDS_NO_DRIVER, QLatin1String(D2xxLibraryFileName()));
}

TEST(StartupWithPartialDriver, ShowsMessage118NamingTheMissingEntryPoint) {
    ExpectEndsBeforeTheWindowWith(IDS_NO_DRIVER, QStringLiteral("FT_SetChars"));
}

TEST(StartupWithoutAdapter, ShowsMessage119AndEnds) {
    ExpectEndsBeforeTheWindowWith(IDS_NO_ADAPTER, QStringLiteral("FT_ListDevices"));
}

}  // namespace
