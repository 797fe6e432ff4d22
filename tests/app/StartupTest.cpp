// Start-up without a driver library or without an adapter. Each runs in its
// own process with its own library search path (see tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QProcess>
#include <filesystem>

#include "app/CorvanDlg.h"
#include "link/Link.h"
#include "link/LinkChoice.h"
#include "link/SerialPort.h"
#include "platform/Sleep.h"
#include "protocol/VT355.h"
#include "link/D2xxLibrary.h"
#include "res/Strings.h"
#include "res/resource.h"
#if !defined(_WIN32)
#include "support/FakeSysfs.h"
#endif
#include "support/ScriptedPrompter.h"

namespace {

// The message, and the details naming what is missing; nobody answers, which
// is Exit.
void ExpectEndsBeforeTheWindowWith(int stringId, const QString& inDetails) {
    ScriptedPrompter prompter;
    CorvanDlg dlg;
    const int result = dlg.DoModal();  // would block in its loop if it got that far
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dlg.isVisible());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, LoadString(stringId));
    EXPECT_EQ(prompter.shown[0].icon, Prompter::Icon::Error);
    EXPECT_EQ(prompter.shown[0].buttons, Prompter::Buttons::RetryContinueExit);
    EXPECT_TRUE(prompter.shown[0].details.contains(inDetails)) << prompter.shown[0].details.toStdString();
}

// "Driver not installed" only where the library is the one way to the
// adapter; where the serial ports were searched as well, it is "not connected".
int NoLibraryHeadline() { return SerialPortsSupported() ? IDS_NO_ADAPTER : IDS_NO_DRIVER; }

TEST(StartupWithoutDriver, ShowsItsMessageAndEnds) {
    ExpectEndsBeforeTheWindowWith(NoLibraryHeadline(), QLatin1String(D2xxLibraryFileName()));
}

#if !defined(_WIN32)
// Without the library, the serial ports were looked for too: "not
// connected", and the details say first what became of them.
TEST(StartupWithoutDriver, DetailsNameTheSerialPortsFirst) {
    ScriptedPrompter prompter;
    CorvanDlg dlg;
    dlg.DoModal();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, LoadString(IDS_NO_ADAPTER));
    const QString& details = prompter.shown[0].details;
    EXPECT_TRUE(details.startsWith(LoadString(IDS_DIAG_NO_FTDI_PORT_ALONE)) ||
                details.startsWith(LoadString(IDS_DIAG_FTDI_PORTS_TRIED_ALONE)))
        << details.toStdString();
}

// The vendor's library missing, an FTDI adapter on the kernel's serial driver
// serves instead: here the simulated governor on a pseudo-terminal, in a
// process of its own, listed in a sysfs tree of the test's.
TEST(StartupWithoutDriver, FtdiSerialPortServesInstead) {
    QProcess server;
    server.start(QStringLiteral(TAVRIN_GOVSIM_PTY), QStringList());
    ASSERT_TRUE(server.waitForReadyRead(10000)) << server.errorString().toStdString();
    const QString path = QString::fromLocal8Bit(server.readLine()).trimmed();
    ASSERT_TRUE(path.startsWith(QLatin1String("/dev/"))) << path.toStdString();
    FakeSysfs sysfs;
    sysfs.UsbPort("ttyUSB0", "usb1/1-2", "0403");
    std::filesystem::create_symlink(path.toStdString(), sysfs.Node("ttyUSB0"));

    const LinkChoice choice = OpenLink(std::string(), sysfs.root());
    EXPECT_TRUE(choice.libraryMissing);
    EXPECT_EQ(choice.link, &g_serialPort);
    EXPECT_EQ(&TheLink(), &g_serialPort);
    VT355 governor(&TheLink());
    EXPECT_NO_THROW(governor.ReadOut(true));
    EXPECT_EQ(governor.m_deviceImage.deviceId(), 0x1234);
    g_serialPort.Close();
    UseLink(g_adapter);
    server.terminate();
    EXPECT_TRUE(server.waitForFinished(10000));
}
#endif

TEST(StartupWithPartialDriver, ShowsItsMessageNamingTheMissingEntryPoint) {
    ExpectEndsBeforeTheWindowWith(NoLibraryHeadline(), QStringLiteral("FT_SetChars"));
}

TEST(StartupWithoutAdapter, ShowsMessage119AndEnds) {
    ExpectEndsBeforeTheWindowWith(IDS_NO_ADAPTER, QStringLiteral("FT_ListDevices"));
}

// A port named with --port that cannot be opened ends the start-up with 119,
// naming the port and why; the D2XX library is not tried instead.
TEST(StartupWithoutAdapter, NamedPortThatCannotOpenShows119NamingIt) {
    ScriptedPrompter prompter;
    CorvanDlg dlg;
    dlg.m_port = QStringLiteral("/nonexistent/ttyUSB9");
    EXPECT_EQ(dlg.DoModal(), QDialog::Rejected);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, LoadString(IDS_NO_ADAPTER));
    EXPECT_TRUE(prompter.shown[0].details.contains(QStringLiteral("/nonexistent/ttyUSB9")))
        << prompter.shown[0].details.toStdString();
    EXPECT_FALSE(prompter.shown[0].details.contains(QStringLiteral("FT_ListDevices"))) << "D2XX not tried";
}

}  // namespace
