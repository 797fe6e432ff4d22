#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "link/CTX8.h"

// The ZDA-4 through the system's own serial driver (on Linux the kernel's
// ftdi_sio: /dev/ttyUSB0 and the like), or any serial port named by the user:
// 100000 baud, 8 data bits, even parity, 2 stop bits, no flow control, raw,
// 5000 ms read and write time-outs, held exclusively while open. Failures are
// the link exceptions of CTX8, with the port and the system's error as cause.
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

    void Open() override;
    void Close() noexcept override;
    void Read(unsigned char* buffer, unsigned long count) override;
    void Write(const unsigned char* data, unsigned long count) override;
    void Purge() override;

private:
    std::string m_path;
    int m_fd = -1;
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
