#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "link/CTX8.h"

// The ZDA-4 through the system's own serial driver (on Linux the kernel's
// ftdi_sio: /dev/ttyUSB0 and the like), or any serial port named by the user:
// 100000 baud, 8 data bits, even parity, 2 stop bits, no flow control, raw,
// 5000 ms read and write time-outs, held exclusively while open. A port that
// another program has open is refused, naming it. The line settings found at
// Open (and the driver's latency) are given back at Close, unless the port
// hung up. A hang-up (the
// adapter unplugged) closes the port, and the next Read, Write or Purge opens
// the same path again, which may by then lead to a new device node (a
// /dev/serial/by-id link). Failures are the link exceptions of CTX8, with the
// port and the system's error as cause.
class SerialPort : public ComDevice {
public:
    static constexpr unsigned long kBaudRate = 100000;
    static constexpr int kTimeoutMs = 5000;

    SerialPort() = default;
    ~SerialPort() override;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // The device node the next Open takes.
    void SetPath(const std::string& path) { m_path = path; }
    const std::string& Path() const { return m_path; }
    // Where sysfs is found ("/" but in tests): the FTDI latency timer.
    void SetSysfsRoot(const std::filesystem::path& root) { m_sysfsRoot = root; }

    void Open() override;
    void Close() noexcept override;
    void Read(unsigned char* buffer, unsigned long count) override;
    void Write(const unsigned char* data, unsigned long count) override;
    void Purge() override;
    bool IsOpen() const override { return m_fd >= 0; }

private:
    // Closes at once after a hang-up: the line settings are not given back
    // to a port that is gone.
    void HungUp() noexcept;
    void Reconnect();
    // Low latency asked of the driver at Open, and given back as found at Close.
    void AskForLowLatency();
    void GiveBackLatency() noexcept;

    std::string m_path;
    std::filesystem::path m_sysfsRoot = "/";
    int m_fd = -1;
    bool m_reconnect = false;          // closed by a hang-up, not by Close()
    bool m_exclusive = false;          // the exclusive mode is ours to clear
    std::vector<unsigned char> m_saved;  // the port's line settings as found
    bool m_lowLatencySet = false;        // ASYNC_LOW_LATENCY was ours to set
    std::string m_latencyTimer;          // the FTDI latency timer we set, and
    std::string m_savedLatency;          // its value as found
};

// The serial port of the process when the adapter is reached without D2XX.
extern SerialPort g_serialPort;

// False where the adapter is reached through the D2XX driver only (Windows).
bool SerialPortsSupported();

// The serial ports whose USB device is an FTDI chip (vendor 0403), as device
// nodes below `root` ("/dev/ttyUSB0" for the root "/"), found through
// <root>/sys/class/tty and ordered by their USB path, so that the same
// adapter comes first every time.
std::vector<std::string> FindFtdiSerialPorts(const std::filesystem::path& root = "/");

// How long a search for a port's holder may take at most: it reads every
// process's open files, which grows with the machine.
constexpr std::chrono::milliseconds kHolderScanBound{100};

// Another process that has the device node `path` open, as far as the
// process table below `proc` shows it. Each open file is read as its link's
// text only, compared with the port's paths (and, for a text naming a node
// below /dev, its device number): another process's files are never looked
// at, so a file system that stopped answering stalls nothing. Processes of
// other users are seen only by root.
struct HolderScan {
    std::string holder;     // "PROGRAM (pid N)", the first found; empty when none
    bool cutShort = false;  // the deadline came before every process was read
};
HolderScan ScanPortHolders(const std::string& path, const std::filesystem::path& proc,
                           std::chrono::steady_clock::time_point deadline);
// The holder of `path`, or empty, looked for within kHolderScanBound.
std::string PortHolder(const std::string& path);
