#pragma once

#include <filesystem>
#include <string>
#include <vector>

// The connection check: what the system shows about the way to the adapter,
// each finding with what was checked and what was found, for the window to
// put into words with the fix. Everything is read below one root (sysfs,
// /proc, /dev, /etc/group, the sandbox's marks; "/" in the program), and the
// D2XX library's device list; nothing is guessed.
struct Finding {
    enum class What {
        // Linux: the USB devices and their drivers.
        NoFtdiDevice,      // no USB device of vendor 0403
        FtdiDevices,       // args: the devices ("1-2 (ZDA-4, A1B2C3)", one a line)
        DriverNotLoaded,   // an FTDI device, and ftdi_sio not loaded
        DriverBound,       // args: interface
        OtherDriver,       // args: interface, driver
        Unbound,           // args: interface
        BrlttyRunning,     // no FTDI serial port, brltty running; args: pid
        BrlttyInstalled,   // no FTDI serial port, brltty installed; args: its path
        // Linux: each FTDI serial port.
        PortReady,         // args: node
        PortMissingNode,   // args: node (the kernel has the port, /dev not)
        PortHeldByModemManager,  // args: node, holder
        PortHeldByGetty,   // args: node, holder, the port's name (ttyUSB0)
        PortHeld,          // args: node, holder
        PortDenied,        // args: node, group
        // Linux: a sandbox without device access.
        FlatpakSandbox,    // args: application ID
        SnapSandbox,       // args: snap name
        // The D2XX library.
        D2xxMissing,       // args: the library's file name
        D2xxDevices,       // args: count, devices (one a line), library version ("" when unknown)
        D2xxNoDevice,
        D2xxLoneDevice,    // the only device, taken though it does not say ZDA-4; args: its description
        // Windows: the COM ports of FTDI chips (the Ports class).
        NoFtdiComPort,     // a problem when D2XX sees no device either
        FtdiComPorts,      // args: the ports (one a line)
        ComPortOnly,       // FTDI COM ports, and D2XX sees no device; args: the ports (one a line)
    };
    What what;
    bool problem = false;  // something stands in the way, and the fix says what to do
    std::vector<std::string> args;
};

// A COM port as Windows lists it in its Ports device class.
struct ComPort {
    std::string name;           // "COM3"
    std::string friendlyName;   // "USB Serial Port (COM3)"
    std::string hardwareId;     // "FTDIBUS\\COMPORT&VID_0403&PID_6001"
    std::string driverVersion;  // "2.12.36.4"; empty when unknown
};

// Windows' COM ports, present ones only; none elsewhere.
std::vector<ComPort> ListComPorts();

// What the COM ports of FTDI chips (vendor 0403) among `ports` say, given
// whether the D2XX library sees any device.
std::vector<Finding> ComPortFindings(const std::vector<ComPort>& ports, bool d2xxSeesDevice);

// What the system below `root` shows, in the order checked. The D2XX findings
// come from the process's D2XX library (bound when it is not yet).
std::vector<Finding> CheckConnection(const std::filesystem::path& root = "/");

// Whether `finding` is worth adding to the details of a failed connection:
// a problem that the failure's own details do not already name.
bool AddsToFailureDetails(const Finding& finding);
