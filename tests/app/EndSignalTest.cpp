// Ended by the system (a kill, a logout, Ctrl+C), the program gives the
// serial port back as it found it: the program itself on a pseudo-terminal,
// the line read back through the terminal's other end.
#include <gtest/gtest.h>

#include <asm/termbits.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

namespace {

// The slave's line, read or set through the master (a pseudo-terminal's
// master reaches its slave's settings).
termios2 Line(int master) {
    termios2 line{};
    EXPECT_EQ(::ioctl(master, TCGETS2, &line), 0);
    return line;
}

TEST(EndSignal, EachGivesThePortBackAsFound) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(::strsignal(signal));
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_GE(master, 0);
        ASSERT_EQ(::grantpt(master), 0);
        ASSERT_EQ(::unlockpt(master), 0);
        const QString port = QString::fromLocal8Bit(::ptsname(master));
        // As a terminal program leaves it: 9600 baud, 7 bits, parity, cooked.
        termios2 before = Line(master);
        before.c_cflag = (before.c_cflag & ~(CSIZE | CBAUD)) | CS7 | PARENB | BOTHER;
        before.c_ispeed = before.c_ospeed = 9600;
        before.c_lflag |= ICANON | ECHO;
        ASSERT_EQ(::ioctl(master, TCSETS2, &before), 0);
        before = Line(master);

        QTemporaryDir config;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        QProcess tavrin;
        tavrin.setProcessEnvironment(environment);
        tavrin.start(QStringLiteral(TAVRIN_EXECUTABLE), {QStringLiteral("--port"), port});
        ASSERT_TRUE(tavrin.waitForStarted(60000));
        // Connected: the line is the governor's.
        bool connected = false;
        for (int i = 0; i < 12000 && !connected && tavrin.state() == QProcess::Running; ++i) {
            connected = Line(master).c_ospeed == 100000;
            if (!connected) QTest::qWait(5);
        }
        ASSERT_TRUE(connected) << QString::fromUtf8(tavrin.readAllStandardError()).toStdString();

        ASSERT_EQ(::kill(static_cast<pid_t>(tavrin.processId()), signal), 0);
        ASSERT_TRUE(tavrin.waitForFinished(60000));
        EXPECT_EQ(tavrin.exitStatus(), QProcess::NormalExit) << "ended through its close, not by the signal";
        EXPECT_EQ(tavrin.exitCode(), 128 + signal);
        const termios2 after = Line(master);
        EXPECT_EQ(after.c_cflag, before.c_cflag);
        EXPECT_EQ(after.c_lflag, before.c_lflag);
        EXPECT_EQ(after.c_iflag, before.c_iflag);
        EXPECT_EQ(after.c_oflag, before.c_oflag);
        EXPECT_EQ(after.c_ospeed, 9600u);
        ::close(master);
    }
}

}  // namespace
