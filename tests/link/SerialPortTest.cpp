// The serial link against the simulated governor on a pseudo-terminal, the
// line as it is set, the ports' failures, and finding FTDI ports in sysfs.
#include <gtest/gtest.h>

#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <thread>

#include "govsim.h"
#include "link/Adapters.h"
#include "link/Link.h"
#include "link/LinkChoice.h"
#include "link/SerialLine.h"
#include "link/SerialPort.h"
#include "protocol/VT355.h"
#include "support/FakeSysfs.h"
#include "support/SimLine.h"

namespace {

namespace fs = std::filesystem;
using Kind = LinkCause::Kind;

// A fresh simulated governor served on a pseudo-terminal.
class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        govsim_reset();
        char path[128] = {};
        ASSERT_EQ(govsim_pty_open(path, sizeof path), 0);
        path_ = path;
        port_.SetPath(path_);
    }
    void TearDown() override {
        port_.Close();
        govsim_pty_close();
    }

    // The cause of a failed open of `path`.
    static LinkCause OpenCause(const std::string& path) {
        SerialPort port;
        port.SetPath(path);
        try {
            port.Open();
        } catch (const CTX8::OpenError& e) {
            return e.cause();
        }
        ADD_FAILURE() << path << " opened";
        return {};
    }

    // A read-out over the port under test.
    void governor_reads() {
        VT355 governor(&port_);
        governor.ReadOut(true);
    }

    std::string path_;
    SerialPort port_;
    RecordedSleeps sleeps_;
};

// A child process that holds `path` open until killed; -1 when it could not.
pid_t HoldInChild(const std::string& path) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t child = ::fork();
    if (child == 0) {
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
        const char byte = fd >= 0 ? 'y' : 'n';
        static_cast<void>(::write(ready[1], &byte, 1));
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool held = ::read(ready[0], &byte, 1) == 1 && byte == 'y';
    ::close(ready[0]);
    if (!held) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return -1;
    }
    return child;
}

// The line as asked of the driver, from any settings a port may have had.
TEST(SerialLine, Is100000Baud8E2RawWithoutFlowControl) {
    for (const tcflag_t before : {tcflag_t{0}, ~tcflag_t{0}}) {
        SCOPED_TRACE(before);
        termios2 t{};
        t.c_iflag = t.c_oflag = t.c_lflag = t.c_cflag = before;
        t.c_ispeed = t.c_ospeed = 9600;
        MakeSerialLine(t);
        EXPECT_EQ(t.c_ospeed, 100000u);
        EXPECT_EQ(t.c_ispeed, 100000u);
        EXPECT_EQ(t.c_cflag & CBAUD, static_cast<tcflag_t>(BOTHER));
        EXPECT_EQ(t.c_cflag & CIBAUD, 0u) << "the input speed follows the output's";
        EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
        EXPECT_NE(t.c_cflag & PARENB, 0u);
        EXPECT_EQ(t.c_cflag & PARODD, 0u);
        EXPECT_NE(t.c_cflag & CSTOPB, 0u);
        EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
        EXPECT_NE(t.c_cflag & CLOCAL, 0u);
        EXPECT_NE(t.c_cflag & CREAD, 0u);
        EXPECT_EQ(t.c_lflag & (ICANON | ECHO | ISIG | IEXTEN), 0u);
        EXPECT_EQ(t.c_oflag & OPOST, 0u);
        EXPECT_EQ(t.c_iflag & (ICRNL | IXON | IXOFF | ISTRIP | INLCR | IGNCR | PARMRK), 0u);
        EXPECT_EQ(t.c_cc[VMIN], 0);
        EXPECT_EQ(t.c_cc[VTIME], 0);
        EXPECT_EQ(t.c_cflag & CMSPAR, 0u) << "no mark/space parity left from before";
#ifdef ADDRB
        EXPECT_EQ(t.c_cflag & ADDRB, 0u);
#endif
    }
}

// What a terminal keeps of it, read back from another open of the port. A
// pseudo-terminal drops parity (it has no wire), so PARENB is not looked for.
TEST_F(SerialPortTest, PortKeepsTheLineItWasSetTo) {
    ASSERT_NO_THROW(port_.Open());
    const int other = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    termios2 t{};
    ASSERT_EQ(::ioctl(other, TCGETS2, &t), 0);
    ::close(other);
    EXPECT_EQ(t.c_ospeed, 100000u);
    EXPECT_EQ(t.c_ispeed, 100000u);
    EXPECT_EQ(t.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
    EXPECT_NE(t.c_cflag & CSTOPB, 0u);
    EXPECT_EQ(t.c_cflag & CRTSCTS, 0u);
    EXPECT_EQ(t.c_lflag & (ICANON | ECHO), 0u);
    EXPECT_EQ(t.c_oflag & OPOST, 0u);
    EXPECT_EQ(t.c_iflag & (ICRNL | IXON), 0u);
}

TEST_F(SerialPortTest, GovernorTransactionsRunOverIt) {
    ASSERT_NO_THROW(port_.Open());
    VT355 governor(&port_);
    // Bytes that came before the read-out's frame are purged first.
    const std::vector<unsigned char> stray(25, 0x0F);
    port_.Write(stray.data(), stray.size());
    SettleTerminal();  // their echo arrives

    ASSERT_NO_THROW(governor.ReadOut(true));
    EXPECT_EQ(governor.m_deviceImage.deviceId(), 0x1234);
    governor.m_workImage = governor.m_deviceImage;
    governor.m_workImage.SetRpm1(3000);
    ASSERT_NO_THROW(governor.WriteIn(false));
    SettleTerminal();  // the closing frame reaches the governor
    ASSERT_NO_THROW(governor.ReadOut(true));
    EXPECT_EQ(governor.m_deviceImage.rpm1(), 3000);
    port_.Close();
    // Closed, the port is free for the next.
    SerialPort again;
    again.SetPath(path_);
    EXPECT_NO_THROW(again.Open());
}

// With nobody answering, a read ends at its time-out with what came (the
// echo), as the D2XX link's does; nothing hangs.
TEST_F(SerialPortTest, ReadWithoutAnAnswerEndsAtTheTimeOut) {
    govsim_set_fault(GOVSIM_FAULT_GOVERNOR_ABSENT, 1);
    ASSERT_NO_THROW(port_.Open());
    VT355 governor(&port_);
    EXPECT_THROW(governor.ReadOut(true), CTX8::ReadError);  // 17 bytes of echo, no answer
}

TEST_F(SerialPortTest, OtherEndVanishingMidReadIsAReadError) {
    govsim_set_fault(GOVSIM_FAULT_GOVERNOR_ABSENT, 1);
    ASSERT_NO_THROW(port_.Open());
    std::thread unplug([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        govsim_pty_close();
    });
    std::vector<unsigned char> buffer(101);
    try {
        port_.Read(buffer.data(), buffer.size());
        ADD_FAILURE() << "a hang-up read as a time-out";
    } catch (const CTX8::ReadError& e) {
        EXPECT_EQ(e.cause().kind, Kind::Unplugged);
        EXPECT_EQ(e.cause().port, path_);
    }
    unplug.join();
    EXPECT_FALSE(port_.IsOpen()) << "a port that hung up is closed";
}

// The adapter unplugged and plugged in again behind a stable link (as udev's
// /dev/serial/by-id): the call in progress fails as Unplugged, and the next
// one opens the same link again, which now leads to a new node.
TEST_F(SerialPortTest, UnplugDuringReadOrWriteReconnectsThroughTheSameLink) {
    const std::string link = fs::temp_directory_path() / ("tavrin-by-id-" + std::to_string(::getpid()));
    for (const bool reading : {true, false}) {
        SCOPED_TRACE(reading ? "read" : "write");
        char path[128] = {};
        ASSERT_EQ(govsim_pty_replug(path, sizeof path), 0);
        ASSERT_EQ(govsim_pty_set_link(link.c_str()), 0);
        port_.SetPath(link);
        ASSERT_NO_THROW(port_.Open());
        const std::string before = fs::read_symlink(link);
        govsim_pty_unplug();
        EXPECT_FALSE(fs::exists(fs::symlink_status(link))) << "the link goes with the adapter";
        std::vector<unsigned char> buffer(17, 0x55);
        try {
            if (reading) port_.Read(buffer.data(), buffer.size());
            else port_.Write(buffer.data(), buffer.size());
            ADD_FAILURE() << "a hang-up went unnoticed";
        } catch (const CTX8::ConnectionError& e) {
            EXPECT_EQ(e.cause().kind, Kind::Unplugged);
            EXPECT_EQ(e.cause().port, link);
        }
        EXPECT_FALSE(port_.IsOpen());
        EXPECT_THROW(governor_reads(), CTX8::OpenError) << "still unplugged";

        // The old node's number taken meanwhile, as another device may take ttyUSB0.
        const int squatter = ::posix_openpt(O_RDWR | O_NOCTTY);
        ASSERT_EQ(govsim_pty_replug(path, sizeof path), 0);
        EXPECT_EQ(fs::read_symlink(link).string(), std::string(path))
            << "the link follows the new node";
        // (Another program on the machine may have taken the old number first.)
        char held[128] = {};
        if (::ptsname_r(squatter, held, sizeof held) == 0 && before == held) {
            EXPECT_NE(std::string(path), before);
        }
        VT355 governor(&port_);
        ASSERT_NO_THROW(governor.ReadOut(true));
        EXPECT_EQ(governor.m_deviceImage.deviceId(), 0x1234);
        port_.Close();
        ::close(squatter);
    }
    govsim_pty_set_link(nullptr);
}

TEST_F(SerialPortTest, PortHeldByAnotherIsInUse) {
    ASSERT_NO_THROW(port_.Open());
    const LinkCause cause = OpenCause(path_);
    EXPECT_EQ(cause.kind, Kind::PortBusy);
    EXPECT_EQ(cause.port, path_);
    port_.Close();
    EXPECT_NO_THROW(port_.Open()) << "the lock goes with the close";
}

// Another process holding the port open (as a printer's host software or a
// terminal program would): refused before it is even opened, naming it.
TEST_F(SerialPortTest, PortAnotherProcessHoldsIsRefusedNamingIt) {
    const pid_t child = HoldInChild(path_);
    ASSERT_GT(child, 0);
    const LinkCause cause = OpenCause(path_);
    EXPECT_EQ(cause.kind, Kind::PortBusy);
    EXPECT_EQ(cause.holder, "sim_tests (pid " + std::to_string(child) + ")");
    EXPECT_EQ(PortHolder(path_), cause.holder);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(PortHolder(path_), "");
    EXPECT_NO_THROW(port_.Open()) << "free again";
}

// The holders are found by the text of each process's open-file links alone:
// a link naming the port (by its node or the path given) is a holder; one
// naming a file elsewhere is never followed, even where that file leads to
// the port, so that another process's stalled file system stalls nothing.
// The search ends at its deadline, saying so.
TEST_F(SerialPortTest, HoldersAreFoundByTheirLinksTextAlone) {
    const fs::path proc = fs::temp_directory_path() / ("tavrin-proc-" + std::to_string(::getpid()));
    fs::remove_all(proc);
    const fs::path alias = proc / "alias";  // a file outside /dev that leads to the port
    fs::create_directories(proc);
    fs::create_symlink(path_, alias);
    const std::string byId = (proc / "usb-ZDA-4-if00-port0").string();
    fs::create_symlink(path_, byId);
    const auto process = [&](const std::string& pid, const std::string& comm, const std::vector<std::string>& links) {
        fs::create_directories(proc / pid / "fd");
        std::ofstream(proc / pid / "comm") << comm << "\n";
        int n = 0;
        for (const std::string& link : links) fs::create_symlink(link, proc / pid / "fd" / std::to_string(n++));
    };
    process("17", "quiet", {"/dev/null", alias.string(), "/net/stalled/share/file"});
    const struct {
        std::string target;  // the link of the holder's file
        std::string port;    // the port as asked for
        bool held;
    } cases[] = {
        {path_, path_, true},
        {path_, byId, true},  // a by-id path leads to the node its holder opened
        {byId, byId, true},
        {alias.string(), path_, false},
        {"socket:[12345]", path_, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target + " for " + c.port);
        fs::remove_all(proc / "4242");
        process("4242", "printer-host", {"/dev/null", c.target});
        const HolderScan scan = ScanPortHolders(c.port, proc, std::chrono::steady_clock::now() + std::chrono::seconds(30));
        EXPECT_FALSE(scan.cutShort);
        EXPECT_EQ(scan.holder, c.held ? "printer-host (pid 4242)" : "");
    }
    const HolderScan late = ScanPortHolders(path_, proc, std::chrono::steady_clock::now());
    EXPECT_TRUE(late.cutShort);
    EXPECT_EQ(late.holder, "");
    fs::remove_all(proc);
}

// Root passes through another's exclusive mode: Tavrin asks first, keeps
// out, and leaves the mode as it was. (The holder here is this process, which
// the search for holders passes over, so only the exclusive mode tells.)
TEST_F(SerialPortTest, ExclusivePortIsBusyEvenForRootAndStaysExclusive) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root opens an exclusive port";
    const int other = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::ioctl(other, TIOCEXCL), 0);
    const LinkCause cause = OpenCause(path_);
    EXPECT_EQ(cause.kind, Kind::PortBusy);
    int exclusive = 0;
    ASSERT_EQ(::ioctl(other, TIOCGEXCL, &exclusive), 0);
    EXPECT_NE(exclusive, 0) << "another's exclusive mode was cleared";
    ::close(other);
}

// The port is left as it was found: what another user set (here a terminal's
// cooked mode with mark/space parity) comes back at Close, and while open the
// line is exactly 8E2, without CMSPAR.
TEST_F(SerialPortTest, LineSettingsAreGivenBackAtClose) {
    const int other = ::open(path_.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(other, 0);
    termios2 before{};
    ASSERT_EQ(::ioctl(other, TCGETS2, &before), 0);
    before.c_lflag |= ICANON | ECHO;
    before.c_iflag |= ICRNL;
    before.c_oflag |= OPOST;
    before.c_cflag |= CMSPAR;
    before.c_cflag = (before.c_cflag & ~CBAUD) | BOTHER;
    before.c_ispeed = before.c_ospeed = 9600;
    ASSERT_EQ(::ioctl(other, TCSETS2, &before), 0);
    ASSERT_EQ(::ioctl(other, TCGETS2, &before), 0);
    ASSERT_NE(before.c_cflag & CMSPAR, 0u) << "the terminal kept mark/space parity";

    ASSERT_NO_THROW(port_.Open());
    termios2 open{};
    ASSERT_EQ(::ioctl(other, TCGETS2, &open), 0);
    EXPECT_EQ(open.c_cflag & CMSPAR, 0u);
    EXPECT_EQ(open.c_lflag & ICANON, 0u);
    EXPECT_EQ(open.c_ospeed, 100000u);

    port_.Close();
    termios2 after{};
    ASSERT_EQ(::ioctl(other, TCGETS2, &after), 0);
    ::close(other);
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_EQ(after.c_cflag, before.c_cflag);
    EXPECT_EQ(after.c_ospeed, 9600u);
}

// The FTDI latency timer is set to 1 ms while open and given back as found
// at Close; one already at 1 ms is left alone. (A pseudo-terminal has no
// serial driver flags: ASYNC_LOW_LATENCY is not seen here.)
TEST_F(SerialPortTest, LatencyTimerIsGivenBackAtClose) {
    std::error_code ec;
    const std::string name = fs::canonical(path_, ec).filename().string();
    ASSERT_FALSE(ec);
    for (const std::string found : {"16", "1", "255"}) {
        SCOPED_TRACE(found);
        FakeSysfs sysfs;
        const fs::path timer = sysfs.root() / "sys/class/tty" / name / "device/latency_timer";
        fs::create_directories(timer.parent_path());
        std::ofstream(timer) << found << "\n";
        const auto read = [&timer] {
            std::ifstream in(timer);
            std::string value;
            std::getline(in, value);
            return value;
        };
        port_.SetSysfsRoot(sysfs.root());
        ASSERT_NO_THROW(port_.Open());
        EXPECT_EQ(read(), "1");
        port_.Close();
        EXPECT_EQ(read(), found);
    }
}

// The read-back: each setting a driver may drop without complaint is named.
TEST(SerialLine, ReadBackNamesTheFirstSettingThePortDidNotKeep) {
    termios2 good{};
    MakeSerialLine(good);
    EXPECT_EQ(MissingLineSetting(good, true), nullptr);
    struct Case {
        const char* expected;
        std::function<void(termios2&)> spoil;
        bool wire = true;
    };
    const Case cases[] = {
        {"ospeed 100000", [](termios2& t) { t.c_ospeed = 115200; }},
        {"ispeed 100000", [](termios2& t) { t.c_ispeed = 9600; }},
        {"CS8", [](termios2& t) { t.c_cflag = (t.c_cflag & ~CSIZE) | CS7; }},
        {"PARENB", [](termios2& t) { t.c_cflag &= ~PARENB; }},
        {nullptr, [](termios2& t) { t.c_cflag &= ~PARENB; }, false},  // a pseudo-terminal has no parity
        {"PARODD", [](termios2& t) { t.c_cflag |= PARODD; }},
        {"CMSPAR", [](termios2& t) { t.c_cflag |= CMSPAR; }},
        {"CSTOPB", [](termios2& t) { t.c_cflag &= ~CSTOPB; }},
        {"CRTSCTS", [](termios2& t) { t.c_cflag |= CRTSCTS; }},
        {"IXON", [](termios2& t) { t.c_iflag |= IXON; }},
        {"ICANON", [](termios2& t) { t.c_lflag |= ICANON; }},
        {"OPOST", [](termios2& t) { t.c_oflag |= OPOST; }},
    };
    for (const Case& c : cases) {
        termios2 t = good;
        c.spoil(t);
        const char* missing = MissingLineSetting(t, c.wire);
        EXPECT_STREQ(missing, c.expected) << (c.expected != nullptr ? c.expected : "no wire");
    }
}

TEST_F(SerialPortTest, WhatIsNoSerialPortIsRefusedWithItsCause) {
    const fs::path folder = fs::temp_directory_path() / ("tavrin-serial-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    std::ofstream(folder / "file") << "x";
    struct Case {
        std::string path;
        Kind kind;
    };
    const Case cases[] = {
        {(folder / "file").string(), Kind::NotSerialPort},
        {folder.string(), Kind::NotSerialPort},
        {"/dev/null", Kind::NotSerialPort},  // a device, but no terminal
        {(folder / "ttyUSB9").string(), Kind::PortMissing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const LinkCause cause = OpenCause(c.path);
        EXPECT_EQ(cause.kind, c.kind);
        EXPECT_EQ(cause.port, c.path);
    }
    fs::remove_all(folder);
}

// A port the user may not open names the group that may (here the terminal's
// own group); the test gives up root in a child to be such a user.
// A terminal of the test's own, with no thread serving it: the child after
// fork() then meets no lock held by a thread that is not there.
TEST(SerialPortDenied, PortTheUserMayNotOpenNamesItsGroup) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root, to become a user without access";
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string path = ::ptsname(master);
    struct stat node {};
    ASSERT_EQ(::stat(path.c_str(), &node), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(100);
        SerialPort port;
        port.SetPath(path);
        std::string report = "opened";
        try {
            port.Open();
        } catch (const CTX8::OpenError& e) {
            report = std::to_string(static_cast<int>(e.cause().kind)) + " " + e.cause().group;
        }
        static_cast<void>(::write(pipeFds[1], report.data(), report.size()));
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    char buffer[128] = {};
    const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer - 1);
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(master);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child could not become a user";
    const group* g = ::getgrgid(node.st_gid);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0),
              std::to_string(static_cast<int>(Kind::PortDenied)) + " " + g->gr_name);
}

TEST(FtdiSerialPorts, AreFoundBySysfsAndOrderedByUsbPath) {
    struct Case {
        const char* name;
        std::function<void(FakeSysfs&)> build;
        std::vector<std::string> expected;  // tty names
    };
    const Case cases[] = {
        {"none at all", [](FakeSysfs&) {}, {}},
        {"only other ports",
         [](FakeSysfs& f) {
             f.UsbPort("ttyUSB0", "usb1/1-1", "067b");  // another maker's chip
             f.PlatformPort("ttyS0");
             f.VirtualTty("tty1");
         },
         {}},
        {"an FTDI adapter among others",
         [](FakeSysfs& f) {
             f.UsbPort("ttyUSB0", "usb1/1-1", "067b");
             f.UsbPort("ttyUSB1", "usb1/1-3", "0403");
             f.UsbPort("ttyACM0", "usb1/1-4", "2341");
             f.PlatformPort("ttyS0");
             f.VirtualTty("tty1");
         },
         {"ttyUSB1"}},
        {"two FTDI adapters: the USB path decides, not the name",
         [](FakeSysfs& f) {
             f.UsbPort("ttyUSB0", "usb2/2-1", "0403");
             f.UsbPort("ttyUSB1", "usb1/1-2", "0403");
         },
         {"ttyUSB1", "ttyUSB0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSysfs sysfs;
        c.build(sysfs);
        std::vector<std::string> expected;
        for (const auto& tty : c.expected) expected.push_back(sysfs.Node(tty));
        EXPECT_EQ(FindFtdiSerialPorts(sysfs.root()), expected);
    }
}

// FTDI serial ports are listed by path with the USB device's product and
// serial strings, and one another process holds says by whom.
TEST_F(SerialPortTest, SerialAdaptersAreListedWithTheirUsbStringsAndHolder) {
    FakeSysfs sysfs;
    sysfs.UsbPort("ttyUSB0", "usb1/1-1", "0403", "ZDA-4", "A10KXYZ9");
    sysfs.UsbPort("ttyUSB1", "usb1/1-2", "0403");
    fs::create_symlink(path_, sysfs.Node("ttyUSB1"));
    ASSERT_NO_THROW(port_.Open());  // our own hold is not another's
    std::vector<AdapterInfo> adapters = ListSerialAdapters(sysfs.root());
    ASSERT_EQ(adapters.size(), 2u);
    EXPECT_EQ(adapters[0].way, AdapterInfo::Way::SerialPort);
    EXPECT_EQ(adapters[0].path, sysfs.Node("ttyUSB0"));
    EXPECT_EQ(adapters[0].description, "ZDA-4");
    EXPECT_EQ(adapters[0].serialNumber, "A10KXYZ9");
    EXPECT_EQ(adapters[0].Key(), "A10KXYZ9");
    EXPECT_EQ(adapters[1].Key(), sysfs.Node("ttyUSB1")) << "no serial number: the path";
    EXPECT_EQ(adapters[1].busyBy, "");
    govsim_set_present(0);  // no D2XX device: the ports alone tell
    EXPECT_TRUE(AdapterPresent(sysfs.root()));
    EXPECT_FALSE(AdapterPresent("/nonexistent-tavrin-root"));
}

TEST(FtdiSerialPorts, NoneWithoutASysfs) {
    EXPECT_TRUE(FindFtdiSerialPorts("/nonexistent-tavrin-root").empty());
}

// The link of the process at start-up, in order: --port; the D2XX device; an
// FTDI serial port; else nothing, with what was tried.
class LinkChoiceTest : public SerialPortTest {
protected:
    void TearDown() override {
        g_serialPort.Close();
        g_adapter.Close();
        UseLink(g_adapter);
        SerialPortTest::TearDown();
    }
    // The fake sysfs with one FTDI adapter whose node is the pseudo-terminal.
    void FtdiAdapterOnThePty(const std::string& tty = "ttyUSB1") {
        sysfs_.UsbPort(tty, "usb1/1-2", "0403");
        fs::create_symlink(path_, sysfs_.Node(tty));
    }
    FakeSysfs sysfs_;
};

TEST_F(LinkChoiceTest, NamedPortWinsOverTheD2xxDevice) {
    const LinkChoice choice = OpenLink(path_, sysfs_.root());
    EXPECT_EQ(choice.link, &g_serialPort);
    EXPECT_EQ(&TheLink(), &g_serialPort);
    EXPECT_FALSE(choice.d2xxTried);
    EXPECT_FALSE(choice.portsSearched);
}

TEST_F(LinkChoiceTest, D2xxDeviceComesBeforeAnFtdiSerialPort) {
    govsim_pty_close();  // the simulated adapter is free for the library
    govsim_reset();
    FtdiAdapterOnThePty();
    const LinkChoice choice = OpenLink(std::string(), sysfs_.root());
    EXPECT_EQ(choice.link, &g_adapter);
    EXPECT_EQ(&TheLink(), &g_adapter);
    EXPECT_FALSE(choice.portsSearched);
}

TEST_F(LinkChoiceTest, FtdiSerialPortServesWhenTheD2xxDeviceDoesNotOpen) {
    // The pseudo-terminal's server holds the simulated device, as the kernel's
    // serial driver holds the adapter: D2XX lists it but cannot open it.
    FtdiAdapterOnThePty();
    const LinkChoice choice = OpenLink(std::string(), sysfs_.root());
    EXPECT_EQ(choice.link, &g_serialPort);
    EXPECT_EQ(&TheLink(), &g_serialPort);
    EXPECT_EQ(g_serialPort.Path(), sysfs_.Node("ttyUSB1"));
    EXPECT_EQ(choice.d2xx.kind, Kind::OpenRefused);
    VT355 governor(&TheLink());
    ASSERT_NO_THROW(governor.ReadOut(true));
    EXPECT_EQ(governor.m_deviceImage.deviceId(), 0x1234);
}

// An adapter chosen by its serial number that the D2XX library lists but
// cannot open (the kernel's serial driver has it) is reached through its
// serial port: the same chip, not another.
TEST_F(LinkChoiceTest, ChosenAdapterServesThroughItsSerialPortWhenD2xxCannotOpenIt) {
    sysfs_.UsbPort("ttyUSB1", "usb1/1-2", "0403", "ZDA-4", "GS000001");
    fs::create_symlink(path_, sysfs_.Node("ttyUSB1"));
    const LinkChoice choice = OpenLink(LinkRequest{std::string(), "GS000001", sysfs_.root()});
    EXPECT_EQ(choice.d2xx.kind, Kind::OpenRefused);
    ASSERT_EQ(choice.link, &g_serialPort);
    EXPECT_EQ(g_serialPort.Path(), sysfs_.Node("ttyUSB1"));
}

// The search passes over a port another program holds (here a terminal that
// a child process has open) and takes the next, noting whose the first was.
TEST_F(LinkChoiceTest, SearchSkipsAPortAnotherProgramHolds) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string other = ::ptsname(master);
    const pid_t child = HoldInChild(other);
    ASSERT_GT(child, 0);
    sysfs_.UsbPort("ttyUSB0", "usb1/1-1", "0403");
    fs::create_symlink(other, sysfs_.Node("ttyUSB0"));
    FtdiAdapterOnThePty();  // ttyUSB1 at usb1/1-2

    const LinkChoice choice = OpenLink(std::string(), sysfs_.root());
    EXPECT_EQ(choice.link, &g_serialPort);
    EXPECT_EQ(g_serialPort.Path(), sysfs_.Node("ttyUSB1"));
    EXPECT_EQ(choice.connected.path, sysfs_.Node("ttyUSB1"));
    ASSERT_EQ(choice.ports.size(), 1u);
    EXPECT_EQ(choice.ports[0].kind, Kind::PortBusy);
    EXPECT_EQ(choice.ports[0].holder, "sim_tests (pid " + std::to_string(child) + ")");
    // Named with --port, the same port is refused for the same cause.
    g_serialPort.Close();
    const LinkChoice named = OpenLink(sysfs_.Node("ttyUSB0"), sysfs_.root());
    EXPECT_EQ(named.link, nullptr);
    ASSERT_EQ(named.ports.size(), 1u);
    EXPECT_EQ(named.ports[0].holder, choice.ports[0].holder);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(master);
}

TEST_F(LinkChoiceTest, NothingReachableNamesTheD2xxFailureAndThePortsTried) {
    govsim_set_fault(GOVSIM_FAULT_NO_DEVICE, 1);
    LinkChoice choice = OpenLink(std::string(), sysfs_.root());
    EXPECT_EQ(choice.link, nullptr);
    EXPECT_EQ(choice.d2xx.kind, Kind::NoDevice);
    EXPECT_TRUE(choice.portsSearched);
    EXPECT_TRUE(choice.ports.empty()) << "no FTDI serial port";

    sysfs_.UsbPort("ttyUSB0", "usb1/1-2", "0403");  // listed, but its node is missing
    choice = OpenLink(std::string(), sysfs_.root());
    EXPECT_EQ(choice.link, nullptr);
    ASSERT_EQ(choice.ports.size(), 1u);
    EXPECT_EQ(choice.ports[0].kind, Kind::PortMissing);
    EXPECT_EQ(choice.ports[0].port, sysfs_.Node("ttyUSB0"));
}

}  // namespace
