// Start-up without a driver library or without an adapter. Each runs in its
// own process with its own library search path (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include "app/CorvanDlg.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "support/ScriptedPrompter.h"

namespace {

void ExpectEndsBeforeTheWindowWith(int stringId) {
    ScriptedPrompter prompter;
    CorvanDlg dlg;
    const int result = dlg.DoModal();  // would block in its loop if it got that far
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, LoadString(stringId));
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::Ok);
}

TEST(StartupWithoutDriver, ShowsMessage118AndEnds) { ExpectEndsBeforeTheWindowWith(IDS_NO_DRIVER); }

TEST(StartupWithoutAdapter, ShowsMessage119AndEnds) { ExpectEndsBeforeTheWindowWith(IDS_NO_ADAPTER); }

}  // namespace
