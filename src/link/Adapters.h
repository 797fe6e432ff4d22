#pragma once

#include <filesystem>
#include <string>
#include <vector>

// An adapter as found on the system, before anything is opened.
struct AdapterInfo {
    enum class Way { D2xx, SerialPort };
    Way way = Way::D2xx;
    std::string path;          // the serial port's node; empty for D2XX
    std::string description;   // D2XX description, or the USB product string
    std::string serialNumber;  // the USB serial number; may be empty
    std::string busyBy;        // "PROGRAM (pid N)" when another process holds the serial port
    // What a choice is remembered by: the serial number, else the path.
    std::string Key() const { return serialNumber.empty() ? path : serialNumber; }
};

// D2XX devices (when the library binds), then FTDI serial ports (Linux,
// sysfs below `root`), each serial port with its holder when it is busy.
std::vector<AdapterInfo> ListAdapters(const std::filesystem::path& root = "/");

// Cheap enough for a poll every second: any D2XX device (the library's device
// count), or any FTDI serial port in sysfs below `root`.
bool AdapterPresent(const std::filesystem::path& root = "/");

// The D2XX half of ListAdapters, in the library's index order; none when the
// library does not bind.
std::vector<AdapterInfo> ListD2xxAdapters();

// The serial-port half of ListAdapters: FTDI serial ports below `root` in USB
// path order, with the USB device's product and serial strings; none where
// the system offers no serial driver for the adapter.
std::vector<AdapterInfo> ListSerialAdapters(const std::filesystem::path& root = "/");
