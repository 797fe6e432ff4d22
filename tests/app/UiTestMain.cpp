// GoogleTest main for the window's tests: a Qt application on the offscreen
// platform (set by CTest), as the program has one.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/Language.h"
#include "support/OffscreenScreens.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // CTest sets it; a test listing or a run by hand gets it here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of this process's own: the per-user data folders below it (the
    // governor's copies) are not shared with test programs running beside it.
    // Windows takes them from the user's profile instead; there the tests that
    // write run one at a time (tests/CMakeLists.txt).
    const QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QApplication application(argc, argv);
    // The window at its natural size, on a screen of a common size: the
    // platform's own is smaller than the window.
    SetOffscreenScreens({OffscreenScreen(QStringLiteral("main"), 0, 1920, 1080, 1.0)});
    // Backups and other per-user files go to a test folder, never the user's
    // own, and one of this process's own, as test programs run side by side.
    QStandardPaths::setTestModeEnabled(true);
    QApplication::setOrganizationName(QStringLiteral("tavrin-tests-%1").arg(QApplication::applicationPid()));
    // The language choice too; the suites read the window in Japanese,
    // whatever the machine's language.
    const QTemporaryDir settings;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    ApplyLanguage(Language::Japanese);
    const int result = RUN_ALL_TESTS();
    QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
    return result;
}
