// The COM ports Windows lists, through SetupAPI: what the connection check
// needs to tell a chip that has only a COM port (no D2XX driver) from none.
#include <windows.h>
// after windows.h, which it needs
#include <setupapi.h>

#include <string>
#include <vector>

#include "link/ConnectionCheck.h"
#include "platform/WideText_win.h"

namespace {

// The "Ports (COM & LPT)" device setup class.
constexpr GUID kPortsClass = {
    0x4d36e978, 0xe325, 0x11ce, {0xbf, 0xc1, 0x08, 0x00, 0x2b, 0xe1, 0x03, 0x18}};

// A text property of the device; a list of texts (the hardware IDs) joined
// by spaces. Empty when there is none.
std::string Property(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD property) {
    wchar_t buffer[1024] = {};
    DWORD type = 0;
    if (!SetupDiGetDeviceRegistryPropertyW(set, &device, property, &type,
                                           reinterpret_cast<BYTE*>(buffer),
                                           sizeof buffer - 2 * sizeof(wchar_t), nullptr) ||
        (type != REG_SZ && type != REG_MULTI_SZ)) {
        return {};
    }
    std::wstring text(buffer, sizeof buffer / sizeof buffer[0]);
    text.resize(text.find(L"\0\0", 0, 2));  // the buffer ends in two zeros either way
    for (wchar_t& c : text) {
        if (c == L'\0')
            c = L' ';
    }
    return platform::Utf8(text.c_str());
}

// A text value of one of the device's registry keys (DIREG_DEV: its own,
// DIREG_DRV: its driver's). Empty when there is none.
std::string KeyValue(HDEVINFO set, SP_DEVINFO_DATA& device, DWORD which, const wchar_t* name) {
    const HKEY key = SetupDiOpenDevRegKey(set, &device, DICS_FLAG_GLOBAL, 0, which, KEY_READ);
    if (key == INVALID_HANDLE_VALUE)
        return {};
    wchar_t buffer[256] = {};
    DWORD type = 0;
    DWORD size = sizeof buffer - sizeof(wchar_t);
    const LONG read =
        RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_SZ ? platform::Utf8(buffer) : std::string();
}

}  // namespace

std::vector<ComPort> ListComPorts() {
    std::vector<ComPort> ports;
    const HDEVINFO set = SetupDiGetClassDevsW(&kPortsClass, nullptr, nullptr, DIGCF_PRESENT);
    if (set == INVALID_HANDLE_VALUE)
        return ports;
    SP_DEVINFO_DATA device{};
    device.cbSize = sizeof device;
    for (DWORD i = 0; SetupDiEnumDeviceInfo(set, i, &device); ++i) {
        ComPort port;
        port.name = KeyValue(set, device, DIREG_DEV, L"PortName");
        port.friendlyName = Property(set, device, SPDRP_FRIENDLYNAME);
        port.hardwareId = Property(set, device, SPDRP_HARDWAREID);
        port.driverVersion = KeyValue(set, device, DIREG_DRV, L"DriverVersion");
        ports.push_back(std::move(port));
    }
    SetupDiDestroyDeviceInfoList(set);
    return ports;
}
