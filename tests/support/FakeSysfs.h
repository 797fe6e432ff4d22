#pragma once

// A sysfs tree of the test's own, for finding FTDI serial ports.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

// A sysfs tree of the test's own: <root>/sys/class/tty/<name>/device leads
// to the port's device, whose USB device up the chain carries idVendor.
class FakeSysfs {
public:
    FakeSysfs() : root_(std::filesystem::temp_directory_path() / ("tavrin-sysfs-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "sys/class/tty");
        std::filesystem::create_directories(root_ / "dev");
    }
    ~FakeSysfs() { std::filesystem::remove_all(root_); }

    // A USB serial port `tty` of the device at `usbPath` ("usb1/1-2") with
    // `vendor`, and its product and serial strings when given.
    void UsbPort(const std::string& tty, const std::string& usbPath, const std::string& vendor,
                 const std::string& product = std::string(), const std::string& serial = std::string()) {
        const std::filesystem::path usb = root_ / "sys/devices/pci0000:00" / usbPath;
        const std::filesystem::path port = usb / (usb.filename().string() + ":1.0") / tty;
        std::filesystem::create_directories(port);
        std::ofstream(usb / "idVendor") << vendor << "\n";
        if (!product.empty()) std::ofstream(usb / "product") << product << "\n";
        if (!serial.empty()) std::ofstream(usb / "serial") << serial << "\n";
        Tty(tty, port);
    }
    // A port with no USB device behind it, as a board's own UART.
    void PlatformPort(const std::string& tty) {
        const std::filesystem::path port = root_ / "sys/devices/platform/serial8250" / tty;
        std::filesystem::create_directories(port);
        Tty(tty, port);
    }
    // A terminal with no device at all, as a virtual console.
    void VirtualTty(const std::string& tty) { std::filesystem::create_directories(root_ / "sys/class/tty" / tty); }

    const std::filesystem::path& root() const { return root_; }
    std::string Node(const std::string& tty) const { return (root_ / "dev" / tty).string(); }

private:
    void Tty(const std::string& tty, const std::filesystem::path& device) {
        const std::filesystem::path entry = root_ / "sys/class/tty" / tty;
        std::filesystem::create_directories(entry);
        std::filesystem::create_symlink(std::filesystem::relative(device, entry), entry / "device");
    }
    std::filesystem::path root_;
};

