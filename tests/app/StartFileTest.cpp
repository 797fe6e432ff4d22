// A settings file named on the command line is opened once the window runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include "app/CorvanApp.h"
#include "app/CorvanDlg.h"
#include "govsim.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "support/ScriptedPrompter.h"
#include "support/SimLine.h"

namespace {

TEST(StartFile, FirstPlainArgumentIsTheFileAPortMayComeBeforeOrAfter) {
    const struct {
        QStringList arguments;
        QString file;
        QString port;
        QStringList ignored;
    } cases[] = {
        {{"Tavrin"}, "", "", {}},
        {{"Tavrin", "a.edt"}, "a.edt", "", {}},
        {{"Tavrin", "a.edt", "b.edt"}, "a.edt", "", {"b.edt"}},
        {{"Tavrin", "--verbose", "a.edt"}, "a.edt", "", {"--verbose"}},
        {{"Tavrin", ""}, "", "", {""}},
        {{"Tavrin", "--port", "/dev/ttyUSB0"}, "", "/dev/ttyUSB0", {}},
        {{"Tavrin", "--port", "/dev/ttyUSB0", "a.edt"}, "a.edt", "/dev/ttyUSB0", {}},
        {{"Tavrin", "a.edt", "--port=/dev/pts/4"}, "a.edt", "/dev/pts/4", {}},
        {{"Tavrin", "--port"}, "", "", {"--port"}},  // no path follows
        {{"Tavrin", "--", "-odd.edt"}, "-odd.edt", "", {}},
        {{"Tavrin", "--", "--port", "x"}, "--port", "", {"x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CorvanApp::Arguments parsed = CorvanApp::ParseArguments(c.arguments);
        EXPECT_EQ(parsed.startFile, c.file.isEmpty() ? QString() : QDir::current().absoluteFilePath(c.file))
            << "by its full path";
        EXPECT_EQ(parsed.port, c.port);
        EXPECT_EQ(parsed.ignored, c.ignored);
    }
}

class StartFileWindow : public ::testing::Test {
protected:
    void SetUp() override { govsim_reset(); }

    // Runs the window with `path` as its start file; `check` sees it once the
    // file was opened, and the window is then closed.
    void RunWith(const QString& path, const std::function<void(CorvanDlg&)>& check) {
        CorvanDlg dlg;
        dlg.m_startFile = path;
        bool checked = false;
        // Queued before the window's own opening; it queues the check behind it.
        QTimer::singleShot(0, &dlg, [&] {
            QTimer::singleShot(0, &dlg, [&] {
                check(dlg);
                checked = true;
                dlg.done(QDialog::Accepted);
            });
        });
        dlg.DoModal();
        EXPECT_TRUE(checked);
    }

    QTemporaryDir folder_;
    RecordedSleeps sleeps_;
    ScriptedPrompter prompter_;
};

TEST_F(StartFileWindow, FileIsShownAndRemembered) {
    const QString path = folder_.filePath("start.edt");
    QByteArray bytes(85, 0);
    bytes[32] = static_cast<char>(0x34);  // rpm1, little-endian: 0x0934 = 2356
    bytes[33] = static_cast<char>(0x09);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), 85);
    file.close();

    RunWith(path, [&](CorvanDlg& dlg) {
        EXPECT_TRUE(prompter_.shown.empty());
        EXPECT_EQ(dlg.m_governor.m_workImage.rpm1(), 2356);
        EXPECT_EQ(dlg.Item<QLineEdit>(IDC_RPM1_EDIT)->text(), "2356");
        EXPECT_EQ(dlg.m_filePath, path);
        EXPECT_TRUE(dlg.isVisible());
    });
}

// A name given relative to the working folder is saved where it was, also
// after the working folder changed.
TEST_F(StartFileWindow, RelativeNameIsSavedWhereItWasAfterAChangeOfFolder) {
    QByteArray bytes(85, 0);
    QFile file(folder_.filePath("start.edt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), 85);
    file.close();
    const QString before = QDir::currentPath();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QDir::setCurrent(folder_.path()));
    const CorvanApp::Arguments parsed = CorvanApp::ParseArguments({"Tavrin", "start.edt"});
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));

    RunWith(parsed.startFile, [&](CorvanDlg& dlg) {
        EXPECT_EQ(dlg.m_filePath, folder_.filePath("start.edt"));
        ASSERT_TRUE(QFile::remove(folder_.filePath("start.edt")));
        dlg.OnFileSave();
    });
    QDir::setCurrent(before);
    EXPECT_TRUE(prompter_.shown.empty());
    EXPECT_EQ(QFileInfo(folder_.filePath("start.edt")).size(), 85);
    EXPECT_FALSE(QFileInfo::exists(QDir(elsewhere.path()).filePath("start.edt")));
}

TEST_F(StartFileWindow, UnreadableFileGives108AndTheWindowStays) {
    RunWith(folder_.filePath("missing.edt"), [&](CorvanDlg& dlg) {
        ASSERT_EQ(prompter_.shown.size(), 1u);
        EXPECT_EQ(prompter_.shown[0].text, LoadString(IDS_FILE_READ_ERROR));
        EXPECT_FALSE(dlg.m_hasFilePath);
        EXPECT_TRUE(dlg.isVisible());
    });
}

}  // namespace
