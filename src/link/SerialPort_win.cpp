// On Windows the adapter is reached through the D2XX driver only: its driver
// package installs the library, and a serial port is not offered.
#include "link/Adapters.h"
#include "link/SerialPort.h"

SerialPort g_serialPort;

SerialPort::~SerialPort() = default;

void SerialPort::Open() {
    throw CTX8::OpenError({LinkCause::Kind::PortUnsupported, nullptr, FT_OK, 0, m_path});
}

void SerialPort::Close() noexcept {}

void SerialPort::Read(unsigned char*, unsigned long) {
    throw CTX8::ReadError({LinkCause::Kind::PortUnsupported, nullptr, FT_OK, 0, m_path});
}

void SerialPort::Write(const unsigned char*, unsigned long) {
    throw CTX8::WriteError({LinkCause::Kind::PortUnsupported, nullptr, FT_OK, 0, m_path});
}

void SerialPort::Purge() {
    throw CTX8::ConnectionError(std::string(), {LinkCause::Kind::PortUnsupported, nullptr, FT_OK, 0, m_path});
}

bool SerialPortsSupported() { return false; }

std::vector<std::string> FindFtdiSerialPorts(const std::filesystem::path&) { return {}; }

HolderScan ScanPortHolders(const std::string&, const std::filesystem::path&, std::chrono::steady_clock::time_point) {
    return {};
}
std::string PortHolder(const std::string&) { return {}; }

std::vector<AdapterInfo> ListSerialAdapters(const std::filesystem::path&) { return {}; }
