/*
 * Looks for the reasons why an adapter cannot be reached and returns them as findings, each with a
 * problem flag and the texts to show. CheckConnection runs the parts in order: with serial ports,
 * CheckLinux reads sysfs, /proc and /dev below `root`; then CheckD2xx binds the library of the
 * shared g_adapter if need be and lists its devices; without serial ports, the COM ports are
 * weighed against what D2XX saw. The findings keep the order of these checks, and
 * AddsToFailureDetails picks those worth adding to a failure's details.
 */
#include "link/ConnectionCheck.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "link/Adapters.h"
#include "link/CTX8.h"
#include "link/D2xxLibrary.h"
#include "link/SerialPort.h"

namespace {

namespace fs = std::filesystem;
using What = Finding::What;

// "1.2.3" of a D2XX library version 0x00MMmmbb (each byte a BCD number).
std::string LibraryVersion(FT_DWORD version) {
    // For 0x00030115 the shifts 16, 8 and 0 give the bytes 03, 01 and 15, so the text is "3.1.15":
    // leading zeros are dropped.
    const auto part = [version](int shift) {
        const unsigned byte = (version >> shift) & 0xFF;
        std::ostringstream text;
        text << std::hex << byte;  // BCD reads as its hex digits
        return text.str();
    };
    return part(16) + "." + part(8) + "." + part(0);
}

#if !defined(_WIN32)

// An absent or unreadable file gives an empty string, so callers need no check of their own before
// comparing.
std::string FirstLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return line;
}

// Looks at the link itself, so a symbolic link whose target is gone still counts as there.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// The last part of a sysfs link's target: the driver's name.
std::string LinkName(const fs::path& link) {
    // A target ending in "drivers/ftdi_sio" gives "ftdi_sio". No link gives an empty name, which
    // CheckLinux takes as an interface without a driver.
    std::error_code ec;
    const fs::path target = fs::read_symlink(link, ec);
    return ec ? std::string() : target.filename().string();
}

// `known` stays false when no Uid line could be read; CheckPort then does not judge permissions at
// all.
struct Identity {
    unsigned uid = 0;
    std::vector<unsigned> groups;  // the effective group first
    bool known = false;
};

// The process's user and groups as /proc tells them.
Identity Self(const fs::path& root) {
    Identity self;
    std::ifstream status(root / "proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // A line without a colon is taken whole, since npos + 1 wraps to 0. In "Uid: 1000 0 ..."
        // the second number, 0, is the effective user, the one kept.
        std::istringstream fields(line.substr(line.find(':') + 1));
        unsigned real = 0;
        unsigned effective = 0;
        if (line.rfind("Uid:", 0) == 0 && fields >> real >> effective) {
            self.uid = effective;
            self.known = true;
        } else if (line.rfind("Gid:", 0) == 0 && fields >> real >> effective) {
            // Put in front, so the effective group comes first whichever line is read first.
            self.groups.insert(self.groups.begin(), effective);
        } else if (line.rfind("Groups:", 0) == 0) {
            for (unsigned group = 0; fields >> group;) self.groups.push_back(group);
        }
    }
    return self;
}

// Turns a group number into its name: the line "dialout:x:20:" gives "dialout" for 20. A number
// that is not listed is returned as digits, so the message still names something.
std::string GroupName(const fs::path& root, unsigned gid) {
    std::ifstream groups(root / "etc/group");
    std::string line;
    while (std::getline(groups, line)) {
        // name:password:gid:members
        const auto first = line.find(':');
        const auto second = line.find(':', first + 1);
        const auto third = line.find(':', second + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        // Without a third colon the length becomes huge, and substr stops at the end of the line.
        if (line.substr(second + 1, third - second - 1) == std::to_string(gid)) return line.substr(0, first);
    }
    return std::to_string(gid);
}

// The mode bits, then an access control list (a udev "uaccess" tag gives the
// user at the seat an entry of their own).
bool MayOpen(const fs::path& node, const Identity& self, bool& byAcl) {
    // `byAcl` is written only when the mode bits did not already decide, so the caller must
    // initialise it. A node that cannot be examined counts as not openable.
    struct stat info {};
    if (::stat(node.c_str(), &info) != 0) return false;
    if (self.uid == 0) return true;
    // Read is 4 and write is 2, and the port needs both. Mode 0660 gives 6 to the owner and the
    // group but 0 to others.
    constexpr unsigned kReadWrite = 6;
    const auto grants = [](unsigned bits) { return (bits & kReadWrite) == kReadWrite; };
    if (info.st_uid == self.uid && grants((info.st_mode >> 6) & 7)) return true;
    if (std::find(self.groups.begin(), self.groups.end(), info.st_gid) != self.groups.end() &&
        grants((info.st_mode >> 3) & 7)) {
        return true;
    }
    if (grants(info.st_mode & 7)) return true;
    // The list's form: a 4-byte version, then 8-byte entries of tag, permissions and ID.
    unsigned char acl[1024];
    // Returns -1 when there is no list or it does not fit the buffer; the loop is then skipped and
    // the answer is no.
    const ssize_t size = ::getxattr(node.c_str(), "system.posix_acl_access", acl, sizeof acl);
    constexpr unsigned kUser = 0x02;
    constexpr unsigned kMask = 0x10;
    unsigned mask = 7;
    bool user = false;
    // A list of 44 bytes holds five entries, at 4, 12, 20, 28 and 36; a cut-off last entry is not
    // read.
    for (ssize_t at = 4; size > 4 && at + 8 <= size; at += 8) {
        // Put together byte by byte because the list is little-endian on any machine.
        const unsigned tag = acl[at] | (acl[at + 1] << 8);
        const unsigned permissions = acl[at + 2] | (acl[at + 3] << 8);
        const std::uint32_t id = acl[at + 4] | (acl[at + 5] << 8) | (acl[at + 6] << 16) | (std::uint32_t{acl[at + 7]} << 24);
        if (tag == kMask) mask = permissions;
        if (tag == kUser && id == self.uid && grants(permissions)) user = true;
    }
    // The mask caps what a user's entry grants: an entry of 6 under a mask of 4 leaves no write
    // access. It is applied after the loop because the mask may follow the entry.
    byAcl = user && grants(mask);
    return byAcl;
}

// The process running a program of this name, as "PID"; empty when none.
std::string RunningPid(const fs::path& root, const std::string& program) {
    // A process that ends during the walk leaves an empty name, which matches nothing. An error in
    // the walk itself ends it as if none were running.
    std::error_code ec;
    for (fs::directory_iterator it(root / "proc", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string pid = it->path().filename().string();
        // Process folders are all digits; others in /proc, such as "self", are skipped.
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        // The kernel cuts "comm" to 15 characters, so a longer program name would never match
        // here.
        if (FirstLine(it->path() / "comm") == program) return pid;
    }
    return {};
}

// The path returned leaves out `root`, so it reads as the user knows it; the first folder that has
// the program wins.
std::string Installed(const fs::path& root, const std::string& program) {
    for (const char* folder : {"usr/bin", "usr/sbin", "bin", "sbin"}) {
        if (Exists(root / folder / program)) return "/" + std::string(folder) + "/" + program;
    }
    return {};
}

// One interface of a USB device. Drivers bind to interfaces, not to the whole device, so the
// driver and its ports are kept here.
struct UsbInterface {
    std::string name;    // "1-2:1.0"
    std::string driver;  // empty: none
    std::vector<std::string> ttys;
};

// An FTDI device with its interfaces, both named as in sysfs.
struct UsbDevice {
    std::string name;  // "1-2"
    std::string product;
    std::string serial;
    std::vector<UsbInterface> interfaces;
};

// Sysfs lists devices and interfaces side by side in one folder, "1-2" next to "1-2:1.0". The
// outer walk takes the names without a colon and the inner one finds the interfaces belonging to
// each.
std::vector<UsbDevice> FtdiUsbDevices(const fs::path& root) {
    const fs::path devices = root / "sys/bus/usb/devices";
    std::vector<UsbDevice> found;
    std::error_code ec;
    for (fs::directory_iterator it(devices, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.find(':') != std::string::npos || FirstLine(it->path() / "idVendor") != "0403") continue;
        UsbDevice device{name, FirstLine(it->path() / "product"), FirstLine(it->path() / "serial"), {}};
        std::error_code inner;
        for (fs::directory_iterator i(devices, inner); !inner && i != end; i.increment(inner)) {
            const std::string iface = i->path().filename().string();
            // The colon belongs to the prefix: without it, device "1-2" would also take "1-21:1.0"
            // and "1-2.1:1.0".
            if (iface.rfind(name + ":", 0) != 0) continue;
            UsbInterface entry{iface, LinkName(i->path() / "driver"), {}};
            std::error_code children;
            for (fs::directory_iterator c(i->path(), children); !children && c != end; c.increment(children)) {
                const std::string child = c->path().filename().string();
                if (child.rfind("ttyUSB", 0) == 0) entry.ttys.push_back(child);
            }
            std::sort(entry.ttys.begin(), entry.ttys.end());
            device.interfaces.push_back(std::move(entry));
        }
        // Directory order is not defined, so sorting keeps the findings in the same order from run
        // to run. Names compare as text: "1-10" comes before "1-2".
        std::sort(device.interfaces.begin(), device.interfaces.end(),
                  [](const UsbInterface& a, const UsbInterface& b) { return a.name < b.name; });
        found.push_back(std::move(device));
    }
    std::sort(found.begin(), found.end(), [](const UsbDevice& a, const UsbDevice& b) { return a.name < b.name; });
    return found;
}

// Adds exactly one finding for the port, the first that applies: no node, held by a program, not
// permitted, or ready.
void CheckPort(const fs::path& root, const std::string& tty, const Identity& self, std::vector<Finding>& findings) {
    const fs::path node = root / "dev" / tty;
    const std::string shown = "/dev/" + tty;
    struct stat info {};
    if (::stat(node.c_str(), &info) != 0) {
        findings.push_back({What::PortMissingNode, true, {shown}});
        return;
    }
    // The scan is given a deadline, as going through the processes can take long.
    const HolderScan scan =
        ScanPortHolders(node.string(), root / "proc", std::chrono::steady_clock::now() + kHolderScanBound);
    if (!scan.holder.empty()) {
        // "ModemManager (pid 812)" becomes "ModemManager"; a holder without a pid part is kept
        // whole.
        const std::string program = scan.holder.substr(0, scan.holder.find(" (pid "));
        if (program == "ModemManager") {
            findings.push_back({What::PortHeldByModemManager, true, {shown, scan.holder}});
        } else if (program == "agetty" || program == "getty" || program == "mgetty") {
            // The bare name, such as "ttyUSB0", goes along as a third text beside the path.
            findings.push_back({What::PortHeldByGetty, true, {shown, scan.holder, tty}});
        } else {
            findings.push_back({What::PortHeld, true, {shown, scan.holder}});
        }
        return;
    }
    bool byAcl = false;
    // When the user is not known, nothing is claimed about permission and the port is reported as
    // ready.
    if (self.known && !MayOpen(node, self, byAcl)) {
        findings.push_back({What::PortDenied, true, {shown, GroupName(root, info.st_gid)}});
        return;
    }
    findings.push_back({What::PortReady, false, {shown}});
}

// Works from the outside in: sandbox, USB device, driver, then port. It returns early where the
// later steps would have nothing to add.
void CheckLinux(const fs::path& root, std::vector<Finding>& findings) {
    const std::vector<UsbDevice> devices = FtdiUsbDevices(root);
    bool anyTty = false;
    // Counted over all devices, because one visible port is enough to clear the sandbox and brltty
    // of blame below.
    for (const UsbDevice& device : devices) {
        for (const UsbInterface& iface : device.interfaces) anyTty = anyTty || !iface.ttys.empty();
    }
    // A sandbox first: inside one, what follows may be only what it lets through.
    const bool noPort = !anyTty;
    if (Exists(root / ".flatpak-info")) {
        std::ifstream info(root / ".flatpak-info");
        std::string line;
        std::string id;
        while (std::getline(info, line)) {
            if (line.rfind("name=", 0) == 0 && id.empty()) id = line.substr(5);
        }
        findings.push_back({What::FlatpakSandbox, noPort, {id}});
    } else {
        // Entries are separated by zero bytes, not line ends. "SNAP_NAME=" is 10 characters long,
        // so substr(10) leaves the value.
        std::ifstream environ(root / "proc/self/environ", std::ios::binary);
        std::string entry;
        while (std::getline(environ, entry, '\0')) {
            if (entry.rfind("SNAP_NAME=", 0) == 0) findings.push_back({What::SnapSandbox, noPort, {entry.substr(10)}});
        }
    }
    if (devices.empty()) {
        findings.push_back({What::NoFtdiDevice, true, {}});
        return;
    }
    std::string list;
    for (const UsbDevice& device : devices) {
        if (!list.empty()) list += "\n";
        // With product "ZDA-4" and serial "A1" the entry reads "1-2 (ZDA-4, A1)"; with just one of
        // them the comma goes, with neither the brackets too.
        list += device.name;
        if (!device.product.empty() || !device.serial.empty()) {
            list += " (" + device.product + (device.product.empty() || device.serial.empty() ? "" : ", ") +
                    device.serial + ")";
        }
    }
    findings.push_back({What::FtdiDevices, false, {list}});

    // Either sign will do: the driver registered with the USB bus, or its module present.
    const bool loaded = Exists(root / "sys/bus/usb/drivers/ftdi_sio") || Exists(root / "sys/module/ftdi_sio");
    const std::string brlttyPid = RunningPid(root, "brltty");
    const std::string brlttyPath = Installed(root, "brltty");
    bool brlttyTold = false;
    const Identity self = Self(root);
    for (const UsbDevice& device : devices) {
        for (const UsbInterface& iface : device.interfaces) {
            if (iface.driver == "ftdi_sio") {
                findings.push_back({What::DriverBound, false, {iface.name}});
                // A bound interface without a port adds nothing beyond DriverBound.
                for (const std::string& tty : iface.ttys) CheckPort(root, tty, self, findings);
                continue;
            }
            // No serial port for this interface: brltty takes FTDI chips on
            // some systems (through usbfs, or before ftdi_sio binds).
            if (!anyTty && !brlttyTold && (!brlttyPid.empty() || !brlttyPath.empty())) {
                // A running brltty is named before one merely installed, and told once however
                // many interfaces lack a port.
                findings.push_back(!brlttyPid.empty() ? Finding{What::BrlttyRunning, true, {brlttyPid}}
                                                      : Finding{What::BrlttyInstalled, true, {brlttyPath}});
                brlttyTold = true;
            }
            // This concerns the whole system rather than one interface, so it is told once and
            // ends the check.
            if (!loaded) {
                findings.push_back({What::DriverNotLoaded, true, {}});
                return;
            }
            if (iface.driver.empty()) {
                findings.push_back({What::Unbound, true, {iface.name}});
            } else {
                findings.push_back({What::OtherDriver, true, {iface.name, iface.driver}});
            }
        }
    }
}

#else
// Lets CheckConnection compile unchanged on Windows.
void CheckLinux(const fs::path&, std::vector<Finding>&) {}  // no serial ports here
#endif

}  // namespace

#if !defined(_WIN32)
// CheckConnection refers to this function on every system, so it must exist outside Windows too.
std::vector<ComPort> ListComPorts() {
    return {};
}
#endif

namespace {

// The D2XX library's view; true when it sees a device.
bool CheckD2xx(std::vector<Finding>& findings) {
    const bool bound = g_adapter.m_driver.FT_ListDevices != nullptr;
    if (!bound) {
        try {
            g_adapter.Bind();
        } catch (const CTX8::InitializeError&) {
        }
    }
    // The entry point decides, not whether Bind threw, because the listing below depends on it.
    if (g_adapter.m_driver.FT_ListDevices == nullptr) {
        // Where the kernel's driver serves, the library is a choice, not a need.
        findings.push_back({What::D2xxMissing, !SerialPortsSupported(), {D2xxLibraryFileName()}});
        return false;
    }
    const std::vector<AdapterInfo> devices = ListD2xxAdapters();
    std::string version;
    // When the version cannot be read it stays empty, and the findings carry the empty text in its
    // place.
    if (FT_DWORD number = 0; g_adapter.m_driver.FT_GetLibraryVersion != nullptr &&
                             g_adapter.m_driver.FT_GetLibraryVersion(&number) == FT_OK) {
        version = LibraryVersion(number);
    }
    if (devices.empty()) {
        findings.push_back({What::D2xxNoDevice, !SerialPortsSupported(), {version}});
        return false;
    }
    std::string list;
    for (const AdapterInfo& device : devices) {
        if (!list.empty()) list += "\n";
        list += device.description + (device.serialNumber.empty() ? "" : " (" + device.serialNumber + ")");
    }
    findings.push_back({What::D2xxDevices, false, {std::to_string(devices.size()), list, version}});
    // A lone device is opened whatever it says (a re-flashed adapter may
    // carry another name): said, in case it is some other FTDI chip.
    if (devices.size() == 1 && !CTX8::IsAdapterDescription(devices.front().description)) {
        findings.push_back({What::D2xxLoneDevice, false, {devices.front().description}});
    }
    return true;
}

}  // namespace

// Returns exactly one finding, and works only from its arguments, so it can be run on a made-up
// port list.
std::vector<Finding> ComPortFindings(const std::vector<ComPort>& ports, bool d2xxSeesDevice) {
    std::string list;
    for (const ComPort& port : ports) {
        std::string id = port.hardwareId;
        // Upper-cased so that "vid_0403" matches as well. The unsigned char parameter matters:
        // toupper is undefined for negative values.
        std::transform(id.begin(), id.end(), id.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (id.find("VID_0403") == std::string::npos)
            continue;
        if (!list.empty())
            list += "\n";
        // A port may read "COM5: USB Serial Port (COM5) (2.1)": name, friendly name, driver
        // version. Without a name, the friendly name takes its place and is not repeated.
        list += port.name.empty() ? port.friendlyName : port.name;
        if (!port.name.empty() && !port.friendlyName.empty())
            list += ": " + port.friendlyName;
        if (!port.driverVersion.empty())
            list += " (" + port.driverVersion + ")";
    }
    // No FTDI port is a problem only when D2XX sees no device either.
    if (list.empty())
        return {{What::NoFtdiComPort, !d2xxSeesDevice, {}}};
    if (!d2xxSeesDevice)
        return {{What::ComPortOnly, true, {list}}};
    return {{What::FtdiComPorts, false, {list}}};
}

std::vector<Finding> CheckConnection(const fs::path& root) {
    std::vector<Finding> findings;
    if (SerialPortsSupported())
        CheckLinux(root, findings);
    // Runs on both kinds of system, and its result decides below whether a COM port counts as a
    // problem.
    const bool d2xxSeesDevice = CheckD2xx(findings);
    // Without serial ports of its own (Windows), a chip that the system shows
    // only as a COM port names the missing driver.
    if (!SerialPortsSupported()) {
        for (Finding& finding : ComPortFindings(ListComPorts(), d2xxSeesDevice))
            findings.push_back(std::move(finding));
    }
    return findings;
}

// Keeps a failure's details from saying the same thing twice; findings that are not problems are
// left out first.
bool AddsToFailureDetails(const Finding& finding) {
    if (!finding.problem) return false;
    switch (finding.what) {
        // Said by the failure's details already: no device, the library, a
        // port held by a program or refused by its group.
        case What::NoFtdiDevice:
        case What::D2xxMissing:
        case What::D2xxNoDevice:
        case What::NoFtdiComPort:
        // Only the plain holder is left out: PortHeldByModemManager and PortHeldByGetty still
        // pass.
        case What::PortHeld:
        case What::PortDenied:
            return false;
        // A new kind of finding is shown unless it is added to the cases above.
        default:
            return true;
    }
}
