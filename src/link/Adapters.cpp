/*
 * Lists the adapters found on the system, D2XX devices before serial ports, and answers the
 * cheaper question whether there is one at all. Both go through Library(), which binds the driver
 * held in the shared g_adapter, so a listing here also leaves the library bound for the link.
 */
#include "link/Adapters.h"

#include <cstdint>

#include "link/CTX8.h"
#include "link/SerialPort.h"

namespace {

// The library of the process's adapter, bound on first use; false when it
// does not bind (then only serial ports are looked for).
D2xxLibrary* Library() {
    // The entry point serves as the bound flag: while it is null, the next call tries to bind
    // again.
    if (g_adapter.m_driver.FT_ListDevices == nullptr) {
        try {
            g_adapter.Bind();
        } catch (const CTX8::InitializeError&) {
            return nullptr;
        }
    }
    return &g_adapter.m_driver;
}

FT_DWORD DeviceCount(D2xxLibrary& driver) {
    FT_DWORD count = 0;
    // A failed count reads as zero devices, so the callers' loops simply do not run.
    if (driver.FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY) != FT_OK) return 0;
    return count;
}

}  // namespace

std::vector<AdapterInfo> ListD2xxAdapters() {
    std::vector<AdapterInfo> adapters;
    if (D2xxLibrary* driver = Library(); driver != nullptr) {
        const FT_DWORD count = DeviceCount(*driver);
        for (FT_DWORD i = 0; i < count; ++i) {
            // FT_LIST_BY_INDEX takes the index itself in the pointer argument, not an address.
            const auto index = reinterpret_cast<void*>(static_cast<std::uintptr_t>(i));
            // The interface writes at most 64 bytes for either.
            char description[65] = {};
            char serial[65] = {};
            if (driver->FT_ListDevices(index, description, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION) != FT_OK) {
                continue;  // gone since it was counted
            }
            // A device whose serial number cannot be read stays listed, with an empty one.
            static_cast<void>(driver->FT_ListDevices(index, serial, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER));
            AdapterInfo info;
            info.way = AdapterInfo::Way::D2xx;
            info.description = description;
            info.serialNumber = serial;
            adapters.push_back(std::move(info));
        }
    }
    return adapters;
}

std::vector<AdapterInfo> ListAdapters(const std::filesystem::path& root) {
    std::vector<AdapterInfo> adapters = ListD2xxAdapters();
    for (AdapterInfo& port : ListSerialAdapters(root)) adapters.push_back(std::move(port));
    return adapters;
}

bool AdapterPresent(const std::filesystem::path& root) {
    // Serial ports are searched only when D2XX counts no device.
    if (D2xxLibrary* driver = Library(); driver != nullptr && DeviceCount(*driver) > 0) return true;
    return SerialPortsSupported() && !FindFtdiSerialPorts(root).empty();
}
