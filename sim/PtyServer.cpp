// The simulated adapter's line on a pseudo-terminal: the host opens the slave
// as it would open /dev/ttyUSB0, and a thread here carries what it writes onto
// the simulated line and what the line gives back (the echo, the governor's
// answers) to it. The line settings are the slave's own, read from the
// master's side, so the governor understands the traffic only when the host
// has set 100000 baud and 2 stop bits there, as with the adapter. Parity is
// the exception: a Linux pseudo-terminal drops PARENB (and forces CS8) on
// every change, so the line is taken as even parity, 8 bits.
#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "govsim.h"
#include "link/D2xxApi.h"

// The simulator's own entry points, as the host would call them.
#define GOVSIM_DECLARE_ENTRY(name, params) extern "C" FT_STATUS D2XX_API name params;
D2XX_ENTRY_POINTS(GOVSIM_DECLARE_ENTRY)
#undef GOVSIM_DECLARE_ENTRY
std::size_t GovSimArrived();

namespace {

constexpr int kPollMs = 1;
constexpr int kHoldMs = 20;  // how long the start of a frame waits for the rest
constexpr unsigned char kCommandHeader = 0x9F;
constexpr std::size_t kCommandSize = 17;
constexpr unsigned char kSbusStart = 0x0F;
constexpr std::size_t kSbusSize = 25;

// How much of `data` ends in whole frames: a frame the host wrote in one go
// may reach the master in two reads, and the governor takes a frame only whole.
std::size_t WholeFrames(const std::vector<unsigned char>& data) {
    std::size_t pos = 0;
    while (pos < data.size()) {
        const std::size_t left = data.size() - pos;
        if (data[pos] == kCommandHeader) {
            if (left < kCommandSize) break;
            pos += kCommandSize;
        } else if (data[pos] == kSbusStart) {
            if (left < kSbusSize) break;
            pos += kSbusSize;
        } else {
            ++pos;
        }
    }
    return pos;
}
constexpr FT_ULONG kReadTimeoutMs = 5000;  // only bytes that are there are asked for

struct LineSettings {
    FT_ULONG baud = 0;
    FT_UCHAR bits = 0, stop = 0, parity = 0;
    bool operator==(const LineSettings&) const = default;
};

LineSettings SettingsOf(const termios2& t) {
    LineSettings s;
    s.baud = t.c_ospeed;
    s.bits = 8;
    s.stop = (t.c_cflag & CSTOPB) != 0 ? 2 : 0;  // D2XX: 0 one stop bit, 2 two
    s.parity = 2;                                // even
    return s;
}

class PtyServer {
public:
    ~PtyServer() { Close(); }

    int Open(char* path, size_t capacity) {
        std::lock_guard lock(m_mutex);
        CloseLocked();
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0 ||
            ::ptsname_r(m_master, path, capacity) != 0) {
            CloseLocked();
            return -1;
        }
        // Raw from the start, so that nothing is echoed by the terminal itself
        // before the host sets the line up. The slave is not held open after:
        // the host must find it free, as it finds an adapter no program holds.
        const int slave = ::open(path, O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios2 t{};
        if (slave < 0 || ::ioctl(slave, TCGETS2, &t) != 0) {
            if (slave >= 0) ::close(slave);
            CloseLocked();
            return -1;
        }
        t.c_iflag = 0;
        t.c_oflag = 0;
        t.c_lflag = 0;
        static_cast<void>(::ioctl(slave, TCSETS2, &t));
        ::close(slave);
        m_slavePath = path;
        m_stop = false;
        m_pending.clear();
        Adapter();  // held from now on, as a kernel driver holds its device
        {
            std::lock_guard settle(m_settleMutex);
            m_serving = true;
        }
        m_thread = std::thread([this] { Serve(); });
        return UpdateLinkLocked();
    }

    void Close() {
        std::lock_guard lock(m_mutex);
        CloseLocked();
    }

    int SetLink(const char* link) {
        std::lock_guard lock(m_mutex);
        if (!m_link.empty() && m_master >= 0) ::unlink(m_link.c_str());
        m_link = link != nullptr ? link : "";
        return m_master >= 0 ? UpdateLinkLocked() : 0;
    }

    void Unplug() {
        std::lock_guard lock(m_mutex);
        CloseLocked();
        if (!m_link.empty()) ::unlink(m_link.c_str());
    }

    // Waits until the serving thread has found the terminal empty after this
    // call, held no part frame back and given the host all the line had:
    // what the host wrote before has then been on the line and been answered.
    // Returns at once, with -2, once the thread has found after this call
    // that the adapter cannot be opened: nothing would settle then. Open and
    // Close are not held up meanwhile.
    int Settle(int timeoutMs) {
        {
            std::lock_guard lock(m_mutex);
            if (!m_thread.joinable())
                return -1;
        }
        std::unique_lock settle(m_settleMutex);
        if (!m_serving)
            return -1;
        const std::uint64_t asked = ++m_settleAsked;
        const bool ended = m_settledChanged.wait_for(
            settle, std::chrono::milliseconds(timeoutMs),
            [&] { return m_settled >= asked || m_unreachable >= asked || !m_serving; });
        if (!ended || !m_serving)
            return -1;
        return m_settled >= asked ? 0 : -2;
    }

private:
    void CloseLocked() {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
        // The master's close is the hang-up a host holding the slave sees.
        if (m_master >= 0) ::close(m_master);
        m_master = -1;
    }

    // The link made anew beside and renamed over the old one, so that a
    // host never finds it missing or half made while the adapter is there.
    int UpdateLinkLocked() {
        if (m_link.empty()) return 0;
        const std::string temporary = m_link + ".new";
        ::unlink(temporary.c_str());
        if (::symlink(m_slavePath.c_str(), temporary.c_str()) != 0) return -1;
        return ::rename(temporary.c_str(), m_link.c_str()) == 0 ? 0 : -1;
    }

    // The adapter, opened again whenever the simulator was reset under it.
    bool Adapter() {
        if (m_handle != nullptr) return true;
        if (FT_Open(0, &m_handle) != FT_OK) {
            m_handle = nullptr;
            return false;
        }
        FT_SetTimeouts(m_handle, kReadTimeoutMs, kReadTimeoutMs);
        m_settings = LineSettings{};
        return true;
    }

    // The adapter failed under the server: its handle is let go (whatever
    // the failure, so that none is left open), to be opened again once the
    // device is back.
    void Lost() {
        if (m_handle != nullptr) FT_Close(m_handle);
        m_handle = nullptr;
    }

    // The slave's settings onto the simulated line, when they changed.
    void FollowSettings() {
        termios2 t{};
        if (::ioctl(m_master, TCGETS2, &t) != 0) return;
        const LineSettings now = SettingsOf(t);
        if (now == m_settings) return;
        if (FT_SetBaudRate(m_handle, now.baud) != FT_OK ||
            FT_SetDataCharacteristics(m_handle, now.bits, now.stop, now.parity) != FT_OK) {
            Lost();
            return;
        }
        m_settings = now;
    }

    void Serve() {
        std::array<unsigned char, 4096> buffer{};
        while (!m_stop) {
            std::uint64_t asked = 0;
            {
                std::lock_guard settle(m_settleMutex);
                asked = m_settleAsked;
            }
            pollfd p{m_master, POLLIN, 0};
            // With no host holding the slave the master reports a hang-up at
            // once: the wait is kept all the same.
            if (::poll(&p, 1, kPollMs) > 0 && (p.revents & POLLHUP) != 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
            }
            if (!Adapter()) {
                // Said to a Settle asked before this pass, which would wait in vain.
                std::lock_guard settle(m_settleMutex);
                if (m_unreachable < asked) {
                    m_unreachable = asked;
                    m_settledChanged.notify_all();
                }
                continue;
            }
            FollowSettings();
            if (m_handle == nullptr) continue;
            // Host to line, in whole frames; a part held too long goes as it is.
            // A read that finds nothing has waited for what the host wrote before
            // to come through the terminal.
            const ssize_t n = ::read(m_master, buffer.data(), buffer.size());
            if (n > 0) {
                if (m_pending.empty()) m_since = std::chrono::steady_clock::now();
                m_pending.insert(m_pending.end(), buffer.begin(), buffer.begin() + n);
            }
            std::size_t whole = WholeFrames(m_pending);
            if (whole < m_pending.size() && std::chrono::steady_clock::now() - m_since > std::chrono::milliseconds(kHoldMs)) {
                whole = m_pending.size();
            }
            if (whole > 0) {
                FT_DWORD written = 0;
                if (FT_Write(m_handle, m_pending.data(), static_cast<FT_DWORD>(whole), &written) != FT_OK) {
                    Lost();
                }
                m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(whole));
                m_since = std::chrono::steady_clock::now();
            }
            if (m_handle == nullptr) continue;
            // Line to host: what has arrived by now.
            auto queued = static_cast<FT_DWORD>(GovSimArrived());
            while (queued > 0 && !m_stop) {
                FT_DWORD got = 0;
                const FT_DWORD ask = std::min<FT_DWORD>(queued, static_cast<FT_DWORD>(buffer.size()));
                if (const FT_STATUS st = FT_Read(m_handle, buffer.data(), ask, &got); st != FT_OK) {
                    Lost();
                    break;
                }
                Deliver(buffer.data(), got);
                queued -= std::min(queued, got);
                if (got == 0) break;
            }
            if (n <= 0 && m_pending.empty() && m_handle != nullptr && GovSimArrived() == 0) {
                std::lock_guard settle(m_settleMutex);
                if (m_settled < asked) {
                    m_settled = asked;
                    m_settledChanged.notify_all();
                }
            }
        }
        if (m_handle != nullptr) FT_Close(m_handle);
        m_handle = nullptr;
        std::lock_guard settle(m_settleMutex);
        m_serving = false;
        m_settledChanged.notify_all();
    }

    // Writes to the master until all is taken; the host may be slow to read.
    void Deliver(const unsigned char* data, FT_DWORD count) {
        FT_DWORD done = 0;
        while (done < count && !m_stop) {
            const ssize_t n = ::write(m_master, data + done, count - done);
            if (n > 0) {
                done += static_cast<FT_DWORD>(n);
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                return;
            } else {
                pollfd p{m_master, POLLOUT, 0};
                static_cast<void>(::poll(&p, 1, kPollMs));
            }
        }
    }

    std::mutex m_mutex;  // Open and Close
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    int m_master = -1;
    std::string m_slavePath;
    std::string m_link;  // kept pointing at the slave while served
    FT_HANDLE m_handle = nullptr;  // the serving thread's
    LineSettings m_settings;
    std::vector<unsigned char> m_pending;  // from the host, not yet on the line
    std::chrono::steady_clock::time_point m_since;
    std::mutex m_settleMutex;  // the counts and the flag below
    std::condition_variable m_settledChanged;
    std::uint64_t m_settleAsked = 0;
    std::uint64_t m_settled = 0;
    std::uint64_t m_unreachable = 0;  // the last ask after which the adapter would not open
    bool m_serving = false;           // the serving thread runs
};

PtyServer& Server() {
    static PtyServer server;
    return server;
}

}  // namespace

extern "C" GOVSIM_EXPORT int govsim_pty_open(char* path, size_t capacity) {
    if (path == nullptr || capacity == 0) return -1;
    return Server().Open(path, capacity);
}

extern "C" GOVSIM_EXPORT void govsim_pty_close(void) { Server().Close(); }

extern "C" GOVSIM_EXPORT int govsim_pty_set_link(const char* link) { return Server().SetLink(link); }

extern "C" GOVSIM_EXPORT void govsim_pty_unplug(void) { Server().Unplug(); }

extern "C" GOVSIM_EXPORT int govsim_pty_settle(int timeout_ms) {
    return Server().Settle(timeout_ms);
}

extern "C" GOVSIM_EXPORT int govsim_pty_replug(char* path, size_t capacity) { return govsim_pty_open(path, capacity); }
