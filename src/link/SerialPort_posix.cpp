// The serial port on Linux: termios2 for the exact 100000 baud, poll for the
// time-outs.
#include <fcntl.h>
#include <grp.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <utility>

#include "link/SerialLine.h"
#include "link/SerialPort.h"

SerialPort g_serialPort;

namespace {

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

// Asks the driver to hand over received bytes at once; a driver that cannot
// is left as it is.
void AskForLowLatency(int fd, const std::string& path) {
    serial_struct serial{};
    if (::ioctl(fd, TIOCGSERIAL, &serial) == 0) {
        serial.flags |= ASYNC_LOW_LATENCY;
        static_cast<void>(::ioctl(fd, TIOCSSERIAL, &serial));
    }
    // FTDI chips keep bytes up to their latency timer (16 ms by default).
    std::error_code ec;
    const std::filesystem::path node = std::filesystem::canonical(path, ec);
    if (ec) return;
    std::ofstream timer("/sys/class/tty/" + node.filename().string() + "/device/latency_timer");
    if (timer) timer << "1";
}

}  // namespace

void MakeSerialLine(termios2& line) {
    line.c_iflag = 0;  // no CR/NL mapping, no XON/XOFF, no stripping
    line.c_oflag = 0;
    line.c_lflag = 0;  // no canonical mode, echo or signals
    line.c_cflag &= ~static_cast<tcflag_t>(CBAUD | CIBAUD | CSIZE | PARODD | CRTSCTS);
    line.c_cflag |= BOTHER | CS8 | PARENB | CSTOPB | CLOCAL | CREAD;
    line.c_ispeed = SerialPort::kBaudRate;
    line.c_ospeed = SerialPort::kBaudRate;
    line.c_cc[VMIN] = 0;
    line.c_cc[VTIME] = 0;
}

SerialPort::~SerialPort() { Close(); }

void SerialPort::Open() {
    Close();
    const auto fail = [this](Kind kind, const char* call, int error, std::string group = std::string()) {
        if (m_fd >= 0) Close();
        throw CTX8::OpenError({kind, call, FT_OK, error, m_path, std::move(group)});
    };

    struct stat node {};
    if (::stat(m_path.c_str(), &node) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) fail(Kind::PortMissing, "stat", error);
        if (error == EACCES) fail(Kind::PortDenied, "stat", error);
        fail(Kind::PortCallFailed, "stat", error);
    }
    if (!S_ISCHR(node.st_mode)) fail(Kind::NotSerialPort, "stat", ENOTTY);

    // Never the controlling terminal, and no wait for a modem's carrier.
    m_fd = ::open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM) fail(Kind::PortDenied, "open", error, GroupName(node.st_gid));
        if (error == EBUSY) fail(Kind::PortBusy, "open", error);
        if (error == ENOENT || error == ENXIO || error == ENODEV) fail(Kind::PortMissing, "open", error);
        fail(Kind::PortCallFailed, "open", error);
    }
    if (::isatty(m_fd) == 0) fail(Kind::NotSerialPort, "isatty", ENOTTY);
    // One program at a time: another Tavrin meets the lock, any other
    // program (not root) the exclusive mode.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        fail(error == EWOULDBLOCK ? Kind::PortBusy : Kind::PortCallFailed, "flock", error);
    }
    if (::ioctl(m_fd, TIOCEXCL) != 0) fail(Kind::PortStepRefused, "TIOCEXCL", errno);

    termios2 line{};
    if (::ioctl(m_fd, TCGETS2, &line) != 0) fail(Kind::PortStepRefused, "TCGETS2", errno);
    MakeSerialLine(line);
    if (::ioctl(m_fd, TCSETS2, &line) != 0) fail(Kind::PortStepRefused, "TCSETS2", errno);
    // A driver that cannot divide its clock to 100000 baud takes another
    // speed without complaint: the read-back tells.
    termios2 set{};
    if (::ioctl(m_fd, TCGETS2, &set) != 0) fail(Kind::PortStepRefused, "TCGETS2", errno);
    if (set.c_ospeed != kBaudRate || set.c_ispeed != kBaudRate) fail(Kind::PortStepRefused, "TCSETS2", EINVAL);
    AskForLowLatency(m_fd, m_path);
    if (::ioctl(m_fd, TCFLSH, TCIOFLUSH) != 0) fail(Kind::PortStepRefused, "TCFLSH", errno);
}

void SerialPort::Close() noexcept {
    if (m_fd < 0) return;
    // The line settings stay; the lock and the exclusive mode go.
    static_cast<void>(::ioctl(m_fd, TIOCNXCL));
    static_cast<void>(::flock(m_fd, LOCK_UN));
    static_cast<void>(::close(m_fd));
    m_fd = -1;
}

namespace {

// Moves `count` bytes with `transfer` (read or write), waiting for `events`
// until `deadline`: the bytes moved, fewer at the time-out. 0 from the
// transfer means nothing there now (a raw read with VMIN and VTIME 0 gives 0,
// not EAGAIN). A failure or a hang-up throws what `failed` makes of its error.
template <typename Transfer, typename Failed>
unsigned long Move(int fd, short events, unsigned long count, const Transfer& transfer, const Failed& failed) {
    if (fd < 0) throw failed(EBADF);
    const auto deadline = Clock::now() + std::chrono::milliseconds(SerialPort::kTimeoutMs);
    unsigned long done = 0;
    while (done < count) {
        const ssize_t n = transfer(done);
        if (n > 0) {
            done += static_cast<unsigned long>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) throw failed(errno);  // EIO: the other end is gone
        pollfd p{fd, events, 0};
        const int ready = ::poll(&p, 1, Remaining(deadline));
        if (ready == 0) break;
        if (ready < 0 && errno != EINTR) throw failed(errno);
        if (ready > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
            throw failed((p.revents & POLLNVAL) != 0 ? EBADF : EIO);  // hung up: unplugged
        }
    }
    return done;
}

}  // namespace

void SerialPort::Read(unsigned char* buffer, unsigned long count) {
    const auto failed = [this](int error) {
        return CTX8::ReadError({Kind::PortCallFailed, "read", FT_OK, error, m_path});
    };
    // A short count is the time-out, as D2XX gives it; the caller judges the content.
    Move(m_fd, POLLIN, count, [&](unsigned long done) { return ::read(m_fd, buffer + done, count - done); }, failed);
}

void SerialPort::Write(const unsigned char* data, unsigned long count) {
    const auto failed = [this](int error) {
        return CTX8::WriteError({Kind::PortCallFailed, "write", FT_OK, error, m_path});
    };
    const auto sent =
        Move(m_fd, POLLOUT, count, [&](unsigned long done) { return ::write(m_fd, data + done, count - done); }, failed);
    if (sent < count) throw failed(ETIMEDOUT);
}

void SerialPort::Purge() {
    if (m_fd < 0 || ::ioctl(m_fd, TCFLSH, TCIFLUSH) != 0) {
        throw CTX8::ConnectionError(std::string(), {Kind::PortCallFailed, "TCFLSH", FT_OK, m_fd < 0 ? EBADF : errno, m_path});
    }
}

bool SerialPortsSupported() { return true; }

std::vector<std::string> FindFtdiSerialPorts(const std::filesystem::path& root) {
    namespace fs = std::filesystem;
    constexpr int kMaxLevels = 6;  // from a tty's device up to its USB device
    std::vector<std::pair<std::string, std::string>> found;  // (device path, node)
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
            if (id == "0403") found.emplace_back(device.string(), (root / "dev" / it->path().filename()).string());
            break;  // the first USB device up the chain is the one
        }
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> nodes;
    for (auto& f : found) nodes.push_back(std::move(f.second));
    return nodes;
}
