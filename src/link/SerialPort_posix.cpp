// The serial port on Linux: termios2 for the exact 100000 baud, poll for the
// time-outs.
#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <tuple>
#include <utility>

#include "link/Adapters.h"
#include "link/Link.h"
#include "link/SerialLine.h"
#include "link/SerialPort.h"

SerialPort g_serialPort;

namespace {

namespace fs = std::filesystem;
using Kind = LinkCause::Kind;
using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline`, never negative.
int Remaining(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return static_cast<int>(std::max<long long>(left, 0));
}

std::string GroupName(gid_t gid) {
    const group* g = ::getgrgid(gid);
    return g != nullptr ? std::string(g->gr_name) : std::to_string(gid);
}

// Errors that say the device is gone (unplugged, or its driver let go of it).
bool Gone(int error) { return error == EIO || error == ENODEV || error == ENXIO; }

// Unix98 pseudo-terminal slaves: no wire, so no parity to keep.
bool PseudoTerminal(dev_t device) { return ::major(device) >= 136 && ::major(device) <= 143; }

// Whether a character device is a terminal, told without opening it: by its
// sysfs class. Unknown ones count as terminals.
bool TerminalDevice(dev_t device) {
    if (PseudoTerminal(device)) return true;
    std::error_code ec;
    const fs::path entry = fs::canonical(
        "/sys/dev/char/" + std::to_string(::major(device)) + ":" + std::to_string(::minor(device)), ec);
    if (ec) return true;
    return entry.parent_path().filename() == "tty";
}

std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

struct FtdiPort {
    std::string usbDevice;  // the USB device's sysfs folder, for the order and its strings
    std::string node;
};

// The FTDI serial ports below `root`, in USB path order.
std::vector<FtdiPort> FtdiPorts(const fs::path& root) {
    constexpr int kMaxLevels = 6;  // from a tty's device up to its USB device
    std::vector<FtdiPort> found;
    std::error_code ec;
    for (fs::directory_iterator it(root / "sys/class/tty", ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code linkError;
        const fs::path device = fs::canonical(it->path() / "device", linkError);
        if (linkError) continue;  // a virtual terminal, a pseudo-terminal
        fs::path dir = device;
        for (int level = 0; level < kMaxLevels && dir.has_relative_path(); ++level, dir = dir.parent_path()) {
            std::ifstream vendor(dir / "idVendor");
            std::string id;
            if (!(vendor >> id)) continue;
            if (id == "0403") found.push_back({dir.string(), (root / "dev" / it->path().filename()).string()});
            break;  // the first USB device up the chain is the one
        }
    }
    // The USB path, then the node: two ports of one chip keep their order.
    std::sort(found.begin(), found.end(),
              [](const FtdiPort& a, const FtdiPort& b) { return std::tie(a.usbDevice, a.node) < std::tie(b.usbDevice, b.node); });
    return found;
}

}  // namespace

void MakeSerialLine(termios2& line) {
    line.c_iflag = 0;  // no CR/NL mapping, no XON/XOFF, no stripping
    line.c_oflag = 0;
    line.c_lflag = 0;  // no canonical mode, echo or signals
    // Only what a line is built of is kept from before (the modem-control
    // HUPCL); mark/space parity, address bits and the like are not.
    line.c_cflag &= HUPCL;
    line.c_cflag |= BOTHER | CS8 | PARENB | CSTOPB | CLOCAL | CREAD;
    line.c_ispeed = SerialPort::kBaudRate;
    line.c_ospeed = SerialPort::kBaudRate;
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
}

const char* MissingLineSetting(const termios2& line, bool wire) {
    struct Check {
        const char* name;
        bool holds;
    };
    const tcflag_t c = line.c_cflag;
    const Check checks[] = {
        {"ospeed 100000", line.c_ospeed == SerialPort::kBaudRate},
        {"ispeed 100000", line.c_ispeed == SerialPort::kBaudRate},
        {"CS8", (c & CSIZE) == CS8},
        {"PARENB", !wire || (c & PARENB) != 0},
        {"PARODD", (c & PARODD) == 0},
        {"CMSPAR", (c & CMSPAR) == 0},
        {"CSTOPB", (c & CSTOPB) != 0},
        {"CRTSCTS", (c & CRTSCTS) == 0},
        {"CREAD", (c & CREAD) != 0},
        {"CLOCAL", (c & CLOCAL) != 0},
        {"IXON", (line.c_iflag & IXON) == 0},
        {"IXOFF", (line.c_iflag & IXOFF) == 0},
        {"ISTRIP", (line.c_iflag & ISTRIP) == 0},
        {"ICRNL", (line.c_iflag & (ICRNL | INLCR | IGNCR)) == 0},
        {"OPOST", (line.c_oflag & OPOST) == 0},
        {"ICANON", (line.c_lflag & ICANON) == 0},
        {"ECHO", (line.c_lflag & ECHO) == 0},
        {"ISIG", (line.c_lflag & ISIG) == 0},
    };
    for (const Check& check : checks) {
        if (!check.holds) return check.name;
    }
    return nullptr;
}

HolderScan ScanPortHolders(const std::string& path, const fs::path& proc, Clock::time_point deadline) {
    HolderScan scan;
    // The port's own names: as given, and the node it leads to. Only /dev
    // is looked at for them.
    struct stat node {};
    if (::stat(path.c_str(), &node) != 0 || !S_ISCHR(node.st_mode)) return scan;
    std::error_code ec;
    const std::string canonical = fs::canonical(path, ec).string();
    const auto isPort = [&](const std::string& target) {
        if (target == path || target == canonical) return true;
        // Another name of the same device (/dev/char/188:0): its number, read
        // from /dev alone.
        if (target.rfind("/dev/", 0) != 0) return false;
        struct stat other {};
        return ::stat(target.c_str(), &other) == 0 && S_ISCHR(other.st_mode) && other.st_rdev == node.st_rdev;
    };
    const std::string self = std::to_string(::getpid());
    for (fs::directory_iterator process(proc, ec), end; !ec && process != end; process.increment(ec)) {
        if (Clock::now() >= deadline) {
            scan.cutShort = true;
            return scan;
        }
        const std::string pid = process->path().filename().string();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
        std::error_code fdError;
        for (fs::directory_iterator fd(process->path() / "fd", fdError); !fdError && fd != end; fd.increment(fdError)) {
            char target[PATH_MAX];
            const ssize_t length = ::readlink(fd->path().c_str(), target, sizeof target - 1);
            if (length <= 0 || !isPort(std::string(target, static_cast<std::size_t>(length)))) continue;
            const std::string program = FirstLine(process->path() / "comm");
            scan.holder = (program.empty() ? std::string("?") : program) + " (pid " + pid + ")";
            return scan;
        }
    }
    return scan;
}

std::string PortHolder(const std::string& path) {
    return ScanPortHolders(path, "/proc", Clock::now() + kHolderScanBound).holder;
}

SerialPort::~SerialPort() { Close(); }

void SerialPort::AskForLowLatency() {
    // The driver hands over received bytes at once; one that cannot is left
    // as it is. Only a flag we set is cleared at Close.
    serial_struct serial{};
    if (::ioctl(m_fd, TIOCGSERIAL, &serial) == 0 && (serial.flags & ASYNC_LOW_LATENCY) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        m_lowLatencySet = ::ioctl(m_fd, TIOCSSERIAL, &serial) == 0;
    }
    // FTDI chips keep bytes up to their latency timer (16 ms by default).
    std::error_code ec;
    const fs::path node = fs::canonical(m_path, ec);
    if (ec) return;
    const std::string timer =
        (m_sysfsRoot / "sys/class/tty" / node.filename() / "device/latency_timer").string();
    const std::string found = FirstLine(timer);
    if (found.empty() || found == "1") return;
    std::ofstream out(timer);
    if (out << "1" << std::flush) {
        m_latencyTimer = timer;
        m_savedLatency = found;
    }
}

void SerialPort::GiveBackLatency() noexcept {
    if (m_lowLatencySet) {
        serial_struct serial{};
        if (::ioctl(m_fd, TIOCGSERIAL, &serial) == 0) {
            serial.flags &= ~ASYNC_LOW_LATENCY;
            static_cast<void>(::ioctl(m_fd, TIOCSSERIAL, &serial));
        }
    }
    m_lowLatencySet = false;
    if (!m_latencyTimer.empty()) {
        std::ofstream out(m_latencyTimer);
        out << m_savedLatency;
    }
    m_latencyTimer.clear();
    m_savedLatency.clear();
}

void SerialPort::Open() {
    Close();
    const auto fail = [this](Kind kind, const char* call, int error, std::string group = std::string(),
                             std::string holder = std::string()) {
        if (m_fd >= 0) Close();
        LinkCause cause{kind, call, FT_OK, error, m_path, std::move(group)};
        cause.holder = std::move(holder);
        throw CTX8::OpenError(cause);
    };

    struct stat node {};
    if (::stat(m_path.c_str(), &node) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) fail(Kind::PortMissing, "stat", error);
        if (error == EACCES) fail(Kind::PortDenied, "stat", error);
        fail(Kind::PortCallFailed, "stat", error);
    }
    // A device of another kind is not opened at all: opening alone has
    // effects on some (a watchdog arms).
    if (!S_ISCHR(node.st_mode) || !TerminalDevice(node.st_rdev)) fail(Kind::NotSerialPort, "stat", ENOTTY);
    // Another program's port is not touched, not even opened: opening alone
    // may reset the device on the other end (a 3D printer's controller).
    if (std::string holder = PortHolder(m_path); !holder.empty()) {
        fail(Kind::PortBusy, "open", EBUSY, std::string(), std::move(holder));
    }

    // Never the controlling terminal, and no wait for a modem's carrier.
    m_fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM) fail(Kind::PortDenied, "open", error, GroupName(node.st_gid));
        if (error == EBUSY) fail(Kind::PortBusy, "open", error);
        if (error == ENOENT || error == ENXIO || error == ENODEV) fail(Kind::PortMissing, "open", error);
        fail(Kind::PortCallFailed, "open", error);
    }
    // The node looked at is the node opened: a by-id link made anew by a
    // replug in between is taken at the next try.
    if (struct stat opened {}; ::fstat(m_fd, &opened) != 0 || opened.st_rdev != node.st_rdev) {
        fail(Kind::PortMissing, "open", ENODEV);
    }
    if (::isatty(m_fd) == 0) fail(Kind::NotSerialPort, "isatty", ENOTTY);
    // One program at a time: another Tavrin meets the lock, any other
    // program the exclusive mode. Root passes through another's exclusive
    // mode, so it asks first and keeps out.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        fail(error == EWOULDBLOCK ? Kind::PortBusy : Kind::PortCallFailed, "flock", error);
    }
#ifdef TIOCGEXCL
    if (int exclusive = 0; ::ioctl(m_fd, TIOCGEXCL, &exclusive) == 0 && exclusive != 0) {
        fail(Kind::PortBusy, "TIOCGEXCL", EBUSY);
    }
#endif

    termios2 line{};
    if (::ioctl(m_fd, TCGETS2, &line) != 0) fail(Kind::PortStepRefused, "TCGETS2", errno);
    m_saved.assign(reinterpret_cast<const unsigned char*>(&line), reinterpret_cast<const unsigned char*>(&line + 1));
    if (::ioctl(m_fd, TIOCEXCL) != 0) fail(Kind::PortStepRefused, "TIOCEXCL", errno);
    m_exclusive = true;
    // A program that opened the port between the look and our open: the
    // exclusive mode keeps out those that come later, this look the rest.
    if (std::string holder = PortHolder(m_path); !holder.empty()) {
        fail(Kind::PortBusy, "open", EBUSY, std::string(), std::move(holder));
    }
    MakeSerialLine(line);
    if (::ioctl(m_fd, TCSETS2, &line) != 0) fail(Kind::PortStepRefused, "TCSETS2", errno);
    // A driver takes what it cannot do (a speed its clock cannot divide to,
    // a parity it lacks) without complaint: the read-back tells.
    termios2 set{};
    if (::ioctl(m_fd, TCGETS2, &set) != 0) fail(Kind::PortStepRefused, "TCGETS2", errno);
    if (const char* missing = MissingLineSetting(set, !PseudoTerminal(node.st_rdev)); missing != nullptr) {
        fail(Kind::LineRefused, missing, EINVAL);
    }
    AskForLowLatency();
    if (::ioctl(m_fd, TCFLSH, TCIOFLUSH) != 0) fail(Kind::PortStepRefused, "TCFLSH", errno);
}

void SerialPort::Close() noexcept {
    m_reconnect = false;
    if (m_fd < 0) return;
    // The port as found: its line settings and latency back, the lock and
    // our own exclusive mode gone.
    GiveBackLatency();
    if (m_saved.size() == sizeof(termios2)) {
        termios2 line{};
        std::memcpy(&line, m_saved.data(), sizeof line);
        static_cast<void>(::ioctl(m_fd, TCSETS2, &line));
    }
    m_saved.clear();
    // Only an exclusive mode of our own making: another's stays as it is.
    if (m_exclusive) static_cast<void>(::ioctl(m_fd, TIOCNXCL));
    m_exclusive = false;
    static_cast<void>(::flock(m_fd, LOCK_UN));
    static_cast<void>(::close(m_fd));
    m_fd = -1;
}

void SerialPort::HungUp() noexcept {
    if (m_fd >= 0) static_cast<void>(::close(m_fd));
    m_fd = -1;
    m_saved.clear();
    m_exclusive = false;
    m_lowLatencySet = false;
    m_latencyTimer.clear();
    m_savedLatency.clear();
    m_reconnect = true;
    NoteLinkChange();
}

void SerialPort::Reconnect() {
    if (m_fd >= 0 || !m_reconnect) return;
    try {
        Open();
    } catch (const CTX8::OpenError&) {
        m_reconnect = true;  // tried again at the next call
        throw;
    }
    NoteLinkChange();
}

namespace {

// Moves `count` bytes with `transfer` (read or write), waiting for `events`
// until `deadline`: the bytes moved, fewer at the time-out. 0 from the
// transfer means nothing there now (a raw read with VMIN and VTIME 0 gives 0,
// not EAGAIN). A failure throws what `failed` makes of its error and whether
// the port hung up.
template <typename Transfer, typename Failed>
unsigned long Move(int fd, short events, unsigned long count, const Transfer& transfer, const Failed& failed) {
    if (fd < 0) throw failed(EBADF, false);
    const auto deadline = Clock::now() + std::chrono::milliseconds(SerialPort::kTimeoutMs);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = transfer(done);
        if (n > 0) {
            done += static_cast<unsigned long>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) {
            const int error = errno;
            throw failed(error, Gone(error));
        }
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, Remaining(deadline));
        if (ready == 0) break;
        if (ready < 0 && errno != EINTR) {
            const int error = errno;
            throw failed(error, false);
        }
        if (ready > 0 && (p.revents & POLLNVAL) != 0) throw failed(EBADF, false);
        // A hang-up comes without an error number of its own.
        if (ready > 0 && (p.revents & (POLLHUP | POLLERR)) != 0) throw failed(0, true);
    }
    return done;
}

}  // namespace

void SerialPort::Read(unsigned char* buffer, unsigned long count) {
    Reconnect();
    const auto failed = [this](int error, bool hungUp) {
        if (hungUp) HungUp();
        return CTX8::ReadError({hungUp ? Kind::Unplugged : Kind::PortCallFailed, "read", FT_OK, error, m_path});
    };
    // A short count is the time-out, as D2XX gives it; the caller judges the content.
    Move(m_fd, POLLIN, count, [&](unsigned long done) { return ::read(m_fd, buffer + done, count - done); }, failed);
}

void SerialPort::Write(const unsigned char* data, unsigned long count) {
    Reconnect();
    const auto failed = [this](int error, bool hungUp) {
        if (hungUp) HungUp();
        return CTX8::WriteError({hungUp ? Kind::Unplugged : Kind::PortCallFailed, "write", FT_OK, error, m_path});
    };
    const auto sent =
        Move(m_fd, POLLOUT, count, [&](unsigned long done) { return ::write(m_fd, data + done, count - done); }, failed);
    if (sent < count) {
        LinkCause cause{Kind::WriteTimedOut, "write", FT_OK, ETIMEDOUT, m_path};
        cause.written = sent;
        cause.requested = count;
        throw CTX8::WriteError(cause);
    }
}

void SerialPort::Purge() {
    Reconnect();
    if (m_fd < 0) {
        throw CTX8::ConnectionError(std::string(), {Kind::PortCallFailed, "TCFLSH", FT_OK, EBADF, m_path});
    }
    if (::ioctl(m_fd, TCFLSH, TCIFLUSH) != 0) {
        const int error = errno;
        const bool gone = Gone(error);
        if (gone) HungUp();
        throw CTX8::ConnectionError(std::string(),
                                    {gone ? Kind::Unplugged : Kind::PortCallFailed, "TCFLSH", FT_OK, error, m_path});
    }
}

bool SerialPortsSupported() { return true; }

std::vector<std::string> FindFtdiSerialPorts(const std::filesystem::path& root) {
    std::vector<std::string> nodes;
    for (FtdiPort& port : FtdiPorts(root)) nodes.push_back(std::move(port.node));
    return nodes;
}

std::vector<AdapterInfo> ListSerialAdapters(const std::filesystem::path& root) {
    std::vector<AdapterInfo> adapters;
    for (const FtdiPort& port : FtdiPorts(root)) {
        AdapterInfo info;
        info.way = AdapterInfo::Way::SerialPort;
        info.path = port.node;
        info.description = FirstLine(fs::path(port.usbDevice) / "product");
        info.serialNumber = FirstLine(fs::path(port.usbDevice) / "serial");
        info.busyBy = PortHolder(port.node);
        adapters.push_back(std::move(info));
    }
    return adapters;
}
