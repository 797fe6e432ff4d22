// The COM ports of FTDI chips as the connection check reads them: from a
// list of the test's own on every platform, and from the system's own list
// where there is one (Windows).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/ConnectionCheck.h"

namespace {

using What = Finding::What;

const ComPort kFtdi{"COM3", "USB Serial Port (COM3)", "FTDIBUS\\COMPORT&VID_0403&PID_6001",
                    "2.12.36.4"};
const ComPort kFtdiLowerCase{"COM7", "USB Serial Port (COM7)", "ftdibus\\comport&vid_0403&pid_6015",
                             ""};
const ComPort kBuiltIn{"COM1", "Communications Port (COM1)", "ACPI\\PNP0501", "10.0.19041.1"};
const ComPort kOtherChip{"COM4", "USB-SERIAL CH340 (COM4)", "USB\\VID_1A86&PID_7523&REV_0264", ""};

TEST(ComPortFindings, FtdiPortsAreToldFromOthersAndFromD2xx) {
    const struct {
        const char* name;
        std::vector<ComPort> ports;
        bool d2xxSeesDevice;
        What what;
        bool problem;
        std::vector<std::string> args;
    } cases[] = {
        {"no port at all, no D2XX device", {}, false, What::NoFtdiComPort, true, {}},
        {"other chips' ports only", {kBuiltIn, kOtherChip}, false, What::NoFtdiComPort, true, {}},
        {"no FTDI port, but D2XX sees the adapter",
         {kBuiltIn},
         true,
         What::NoFtdiComPort,
         false,
         {}},
        {"a COM port only: no D2XX driver",
         {kBuiltIn, kFtdi},
         false,
         What::ComPortOnly,
         true,
         {"COM3: USB Serial Port (COM3) (2.12.36.4)"}},
        {"both ways there",
         {kFtdi, kOtherChip, kFtdiLowerCase},
         true,
         What::FtdiComPorts,
         false,
         {"COM3: USB Serial Port (COM3) (2.12.36.4)\nCOM7: USB Serial Port (COM7)"}},
        {"a port without its name",
         {{"", "USB Serial Port", "FTDIBUS\\COMPORT&VID_0403&PID_6001", ""}},
         false,
         What::ComPortOnly,
         true,
         {"USB Serial Port"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Finding> findings = ComPortFindings(c.ports, c.d2xxSeesDevice);
        ASSERT_EQ(findings.size(), 1u);
        EXPECT_EQ(findings[0].what, c.what);
        EXPECT_EQ(findings[0].problem, c.problem);
        EXPECT_EQ(findings[0].args, c.args);
        // Only a chip the failure's own details do not name adds to them.
        EXPECT_EQ(AddsToFailureDetails(findings[0]), c.what == What::ComPortOnly);
    }
}

#if defined(_WIN32)
// The system's list, read through SetupAPI: a machine without an FTDI chip
// (Wine has none) is found to have no FTDI COM port.
TEST(ComPortFindings, SystemListIsRead) {
    const std::vector<ComPort> ports = ListComPorts();
    for (const ComPort& port : ports) {
        if (port.hardwareId.find("VID_0403") != std::string::npos)
            GTEST_SKIP() << "an FTDI chip is plugged in";
        EXPECT_FALSE(port.name.empty() && port.friendlyName.empty());
    }
    const std::vector<Finding> findings = ComPortFindings(ports, false);
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].what, What::NoFtdiComPort);
    EXPECT_TRUE(findings[0].problem);
}
#endif

}  // namespace
