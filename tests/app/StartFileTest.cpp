// A settings file named on the command line is opened once the window runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

#include "app/CorvanApp.h"
#include "app/CorvanDlg.h"
#include "app/Language.h"
#include "govsim.h"
#include "res/Strings.h"
#include "res/resource.h"
#include "support/ScriptedPrompter.h"
#include "support/SimLine.h"

namespace {

TEST(StartFile, CommandLineIsTakenOrRefusedAsAWhole) {
    using Action = CorvanApp::Arguments::Action;
    const struct {
        QStringList arguments;
        Action action;
        QString file;
        QString port;
        QString error;  // for Error: the message, or a word it must name
    } cases[] = {
        {{"Tavrin"}, Action::Run, "", "", ""},
        {{"Tavrin", "a.edt"}, Action::Run, "a.edt", "", ""},
        {{"Tavrin", "--port", "/dev/ttyUSB0"}, Action::Run, "", "/dev/ttyUSB0", ""},
        {{"Tavrin", "--port", "/dev/ttyUSB0", "a.edt"}, Action::Run, "a.edt", "/dev/ttyUSB0", ""},
        {{"Tavrin", "a.edt", "--port=/dev/pts/4"}, Action::Run, "a.edt", "/dev/pts/4", ""},
        {{"Tavrin", "--", "-odd.edt"}, Action::Run, "-odd.edt", "", ""},
        {{"Tavrin", "--", "--help"}, Action::Run, "--help", "", ""},
        // A port without its value is no file to open; a second one is not dropped.
        {{"Tavrin", "--port"}, Action::Error, "", "", LoadString(IDS_ARG_PORT_NO_VALUE)},
        {{"Tavrin", "a.edt", "--port"}, Action::Error, "a.edt", "", LoadString(IDS_ARG_PORT_NO_VALUE)},
        {{"Tavrin", "--port="}, Action::Error, "", "", LoadString(IDS_ARG_PORT_NO_VALUE)},
        {{"Tavrin", "--port", "/dev/a", "--port", "/dev/b"}, Action::Error, "", "/dev/a", LoadString(IDS_ARG_PORT_TWICE)},
        {{"Tavrin", "--port=/dev/a", "--port=/dev/a"}, Action::Error, "", "/dev/a", LoadString(IDS_ARG_PORT_TWICE)},
        {{"Tavrin", "--verbose", "a.edt"}, Action::Error, "a.edt", "", "--verbose"},
        {{"Tavrin", "-x"}, Action::Error, "", "", "-x"},
        {{"Tavrin", "a.edt", "b.edt"}, Action::Error, "a.edt", "", "b.edt"},
        {{"Tavrin", "--", "--port", "x"}, Action::Error, "--port", "", "x"},
        {{"Tavrin", ""}, Action::Error, "", "", LoadString(IDS_ARG_EMPTY)},
        // The usage and the version win over anything wrong beside them.
        {{"Tavrin", "--help"}, Action::Help, "", "", ""},
        {{"Tavrin", "-h", "a.edt"}, Action::Help, "a.edt", "", ""},
        // But not over an option that does not exist.
        {{"Tavrin", "--bogus", "--help", "--port"}, Action::Error, "", "", "--bogus"},
        {{"Tavrin", "--version"}, Action::Version, "", "", ""},
        {{"Tavrin", "--version", "--port"}, Action::Version, "", "", ""},
        // What follows --port is its value, whatever it looks like.
        {{"Tavrin", "--port", "--version"}, Action::Run, "", "--version", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CorvanApp::Arguments parsed = CorvanApp::ParseArguments(c.arguments);
        EXPECT_EQ(parsed.action, c.action);
        EXPECT_EQ(parsed.startFile, c.file.isEmpty() ? QString() : QDir::current().absoluteFilePath(c.file))
            << "by its full path";
        if (c.action != Action::Help && c.action != Action::Version) {
            EXPECT_EQ(parsed.port, c.port);
        }
        if (c.action == Action::Error) {
            EXPECT_TRUE(parsed.error.contains(c.error)) << parsed.error.toStdString();
        } else {
            EXPECT_TRUE(parsed.error.isEmpty()) << parsed.error.toStdString();
        }
    }
}

#if defined(TAVRIN_EXECUTABLE)
// The program itself, in English, where no window system is to be had.
struct Ran {
    int code = -1;
    QString out;
    QString err;
};

Ran RunTavrin(const QStringList& arguments, const QString& platform) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("LANGUAGE"), QStringLiteral("en"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    // A language the user chose and stored would win over LANGUAGE.
    const QTemporaryDir config;
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TAVRIN_EXECUTABLE), arguments);
    Ran ran;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << "still running: a window waits";
        return ran;
    }
    ran.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.out = QString::fromUtf8(process.readAllStandardOutput());
    ran.err = QString::fromUtf8(process.readAllStandardError());
    return ran;
}

// In English, for the program's output; the suite's own language comes back after.
template <typename Make>
QString InEnglish(const Make& make) {
    ApplyLanguage(Language::English);
    const QString text = make();
    ApplyLanguage(Language::Japanese);
    return text;
}

TEST(CommandLine, HelpAndVersionNeedNoWindowSystem) {
    // A platform that cannot start here: the answer comes before any window.
    const Ran help = RunTavrin({"--help"}, QStringLiteral("xcb"));
    EXPECT_EQ(help.code, CorvanApp::kExitDone) << help.err.toStdString();
    EXPECT_EQ(help.out.toStdString(), InEnglish([] { return CorvanApp::Usage(QStringLiteral("Tavrin")); }).toStdString());
    EXPECT_EQ(help.out.contains(QLatin1String("--port")), CorvanApp::kSerialPorts) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QLatin1String("Exit codes"))) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    const Ran version = RunTavrin({"--version"}, QStringLiteral("xcb"));
    EXPECT_EQ(version.code, CorvanApp::kExitDone);
    EXPECT_EQ(version.out, QStringLiteral("Tavrin " TAVRIN_TEST_VERSION "\n"));
}

TEST(CommandLine, WrongArgumentsEndWithoutAWindowAndSaySo) {
    const struct {
        QStringList arguments;
        QString named;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"--port"}, InEnglish([] { return LoadString(IDS_ARG_PORT_NO_VALUE); })},
        {{"--port", "/dev/a", "--port=/dev/b"}, InEnglish([] { return LoadString(IDS_ARG_PORT_TWICE); })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const Ran ran = RunTavrin(c.arguments, QStringLiteral("offscreen"));
        EXPECT_EQ(ran.code, CorvanApp::kExitCommandLine);
        EXPECT_TRUE(ran.err.contains(QRegularExpression(QStringLiteral("^Tavrin: "),
                                                        QRegularExpression::MultilineOption)))
            << ran.err.toStdString();
        EXPECT_TRUE(ran.err.contains(c.named)) << ran.err.toStdString();
        EXPECT_TRUE(ran.err.contains(QLatin1String("Tavrin --help"))) << ran.err.toStdString();
        EXPECT_TRUE(ran.out.isEmpty()) << ran.out.toStdString();
    }
}
#endif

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
    // The factory settings but for RPM 1: nothing outside the window's ranges.
    QByteArray bytes(85, 0);
    for (std::size_t i = 0; i < kFactoryDefaults.size(); ++i) bytes[static_cast<qsizetype>(i + 4)] = static_cast<char>(kFactoryDefaults[i]);
    bytes[32] = static_cast<char>(0x34);  // rpm1, little-endian: 0x0934 = 2356
    bytes[33] = static_cast<char>(0x09);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), 85);
    file.close();

    RunWith(path, [&](CorvanDlg& dlg) {
        EXPECT_TRUE(prompter_.shown.empty());
        EXPECT_EQ(dlg.m_doc.Image().rpm1(), 2356);
        EXPECT_EQ(dlg.Item<QLineEdit>(IDC_RPM1_EDIT)->text(), "2356");
        EXPECT_EQ(dlg.FilePath(), path);
        EXPECT_TRUE(dlg.isVisible());
    });
}

// A name given relative to the working folder is saved where it was, also
// after the working folder changed.
TEST_F(StartFileWindow, RelativeNameIsSavedWhereItWasAfterAChangeOfFolder) {
    // The factory settings but for RPM 1: nothing outside the window's ranges.
    QByteArray bytes(85, 0);
    for (std::size_t i = 0; i < kFactoryDefaults.size(); ++i) bytes[static_cast<qsizetype>(i + 4)] = static_cast<char>(kFactoryDefaults[i]);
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
        EXPECT_EQ(dlg.FilePath(), folder_.filePath("start.edt"));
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
        EXPECT_TRUE(dlg.FilePath().isEmpty());
        EXPECT_TRUE(dlg.isVisible());
    });
}

}  // namespace
