#include "link/CTX8.h"

#include "link/Link.h"

#include <cstdint>
#include <cstdio>
#include <vector>

constinit CTX8 g_adapter;

CTX8::~CTX8() { Close(); }

void CTX8::Bind() {
    if (m_driver.Load()) return;
    using Kind = LinkCause::Kind;
    if (m_driver.m_module != nullptr) throw InitializeError({Kind::EntryPointMissing, m_driver.m_missing, FT_OK});
    LinkCause cause{m_driver.m_found ? Kind::LibraryUnloadable : Kind::LibraryMissing, nullptr, FT_OK};
    cause.detail = m_driver.m_loadError;
    throw InitializeError(cause);
}

void CTX8::SetSerialNumber(const std::string& serialNumber) {
    std::snprintf(m_serialNumber, sizeof m_serialNumber, "%s", serialNumber.c_str());
}

namespace {

// Device `index` of the driver's list: what it describes itself as and its
// serial number; false when the driver does not list it (gone since counted).
bool Listed(D2xxLibrary& driver, FT_DWORD index, std::string& description, std::string& serial, FT_STATUS& status) {
    const auto arg = reinterpret_cast<void*>(static_cast<std::uintptr_t>(index));
    char text[65] = {};  // the interface writes at most 64 bytes
    status = driver.FT_ListDevices(arg, text, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION);
    if (status != FT_OK) return false;
    description = text;
    char number[65] = {};
    static_cast<void>(driver.FT_ListDevices(arg, number, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER));
    serial = number;
    return true;
}

}  // namespace

bool CTX8::IsAdapterDescription(const std::string& description) {
    return description.find(kAdapterDescription) != std::string::npos;
}

void CTX8::Open() {
    using Kind = LinkCause::Kind;
    m_reconnect = false;
    const auto status = [](const char* call, FT_STATUS st) -> LinkCause {
        // Refused means the device is there but held or not accessible;
        // one that is not found after all is said to be so.
        const Kind kind = st == FT_DEVICE_NOT_OPENED ? Kind::OpenRefused
                          : st == FT_DEVICE_NOT_FOUND ? Kind::NoDevice
                                                      : Kind::CallFailed;
        return {kind, call, st};
    };
    if (m_serialNumber[0] != '\0') {
        // A device chosen by its serial number (or the one opened before an
        // unplug): that one only, never another in its place.
        if (m_driver.FT_OpenEx == nullptr) throw OpenError({Kind::EntryPointMissing, "FT_OpenEx"});
        if (const FT_STATUS st = m_driver.FT_OpenEx(m_serialNumber, FT_OPEN_BY_SERIAL_NUMBER, &m_handle); st != FT_OK) {
            throw OpenError(status("FT_OpenEx", st));
        }
    } else {
        OpenFirstAdapter();
    }
    // A failure from here on leaves the device open: the destructor closes it.
    const auto step = [](const char* name, auto* function, auto&&... arguments) {
        if (function == nullptr) throw OpenError({Kind::EntryPointMissing, name});
        if (const FT_STATUS st = function(arguments...); st != FT_OK) throw OpenError({Kind::StepRefused, name, st});
    };
    step("FT_SetBaudRate", m_driver.FT_SetBaudRate, m_handle, kBaudRate);
    step("FT_SetTimeouts", m_driver.FT_SetTimeouts, m_handle, kTimeoutMs, kTimeoutMs);
    step("FT_SetDataCharacteristics", m_driver.FT_SetDataCharacteristics, m_handle, FT_BITS_8, FT_STOP_BITS_2,
         FT_PARITY_EVEN);
}

void CTX8::OpenFirstAdapter() {
    using Kind = LinkCause::Kind;
    if (m_driver.FT_ListDevices == nullptr) throw OpenError({Kind::EntryPointMissing, "FT_ListDevices"});
    if (m_driver.FT_Open == nullptr) throw OpenError({Kind::EntryPointMissing, "FT_Open"});
    FT_DWORD count = 0;
    if (const FT_STATUS st = m_driver.FT_ListDevices(&count, nullptr, FT_LIST_NUMBER_ONLY); st != FT_OK || count == 0) {
        throw OpenError({Kind::NoDevice, "FT_ListDevices", st == FT_OK ? FT_DEVICE_NOT_FOUND : st});
    }
    // Only a device that says it is the adapter is opened: another program's
    // FTDI chip (a printer's, another tool's) is never opened, let alone set
    // to this line. A lone device is taken whatever it says, as one whose
    // description was never programmed.
    std::vector<FT_DWORD> listed;
    std::vector<FT_DWORD> candidates;
    std::string description;
    std::string serial;
    FT_STATUS listing = FT_OK;
    for (FT_DWORD i = 0; i < count; ++i) {
        if (!Listed(m_driver, i, description, serial, listing)) continue;  // gone since counted
        listed.push_back(i);
        if (IsAdapterDescription(description)) candidates.push_back(i);
    }
    if (listed.empty()) throw OpenError({Kind::NoDevice, "FT_ListDevices", listing});
    if (candidates.empty() && listed.size() == 1) candidates = listed;
    if (candidates.empty()) throw OpenError({Kind::NotTheAdapter, "FT_ListDevices", FT_OK});
    LinkCause refused{Kind::NoDevice, "FT_ListDevices", FT_DEVICE_NOT_FOUND};
    for (const FT_DWORD i : candidates) {
        // Held by another program, or gone since listed: the next one.
        const FT_STATUS st = m_driver.FT_Open(static_cast<int>(i), &m_handle);
        if (st == FT_OK) return;
        m_handle = nullptr;
        refused = {st == FT_DEVICE_NOT_OPENED ? Kind::OpenRefused
                   : st == FT_DEVICE_NOT_FOUND ? Kind::NoDevice
                                               : Kind::CallFailed,
                   "FT_Open", st};
    }
    throw OpenError(refused);
}

void CTX8::PinSerialNumber() {
    if (m_serialNumber[0] != '\0' || m_handle == nullptr || m_driver.FT_GetDeviceInfo == nullptr) return;
    // The device opened, whichever place it has in the list.
    FT_DEVICE type = 0;
    FT_DWORD id = 0;
    char serial[65] = {};  // the interface writes at most 16 bytes here
    char description[65] = {};
    if (m_driver.FT_GetDeviceInfo(m_handle, &type, &id, serial, description, nullptr) == FT_OK) SetSerialNumber(serial);
}

void CTX8::Close() noexcept {
    m_reconnect = false;
    if (m_driver.FT_Close != nullptr) {
        // Also with no device open: the driver's complaint about handle 0 is ignored.
        static_cast<void>(m_driver.FT_Close(m_handle));
        m_handle = nullptr;
    }
}

LinkCause CTX8::Failure(const char* call, FT_STATUS status) {
    using Kind = LinkCause::Kind;
    // These, on a handle that was open, mean the device is no longer there:
    // the driver keeps failing that handle until it is closed.
    const bool gone = status == FT_IO_ERROR || status == FT_DEVICE_NOT_FOUND || status == FT_INVALID_HANDLE;
    if (!gone || m_handle == nullptr) return {Kind::CallFailed, call, status};
    Close();
    m_reconnect = true;
    NoteLinkChange();
    return {Kind::Unplugged, call, status};
}

void CTX8::Reconnect() {
    if (m_handle != nullptr || !m_reconnect) return;
    try {
        Open();
    } catch (const OpenError&) {
        Close();      // a device half set up is not kept
        m_reconnect = true;  // tried again at the next call
        throw;
    }
    NoteLinkChange();
}

void CTX8::Read(unsigned char* buffer, unsigned long count) {
    Reconnect();
    FT_DWORD received = 0;
    if (m_driver.FT_Read == nullptr) throw ReadError({LinkCause::Kind::EntryPointMissing, "FT_Read"});
    if (const FT_STATUS st = m_driver.FT_Read(m_handle, buffer, static_cast<FT_DWORD>(count), &received);
        st != FT_OK) {
        throw ReadError(Failure("FT_Read", st));
    }
    // A short count is a time-out, not an error; the caller judges the content.
}

void CTX8::Write(const unsigned char* data, unsigned long count) {
    Reconnect();
    FT_DWORD written = 0;
    // The interface takes a non-const buffer but only reads it.
    if (m_driver.FT_Write == nullptr) throw WriteError({LinkCause::Kind::EntryPointMissing, "FT_Write"});
    if (const FT_STATUS st = m_driver.FT_Write(m_handle, const_cast<unsigned char*>(data),
                                               static_cast<FT_DWORD>(count), &written);
        st != FT_OK) {
        throw WriteError(Failure("FT_Write", st));
    }
    // Fewer bytes taken within the write time-out: the frame did not go out whole.
    if (written < count) {
        LinkCause cause{LinkCause::Kind::WriteTimedOut, "FT_Write", FT_OK};
        cause.written = written;
        cause.requested = count;
        throw WriteError(cause);
    }
}

void CTX8::Purge() {
    Reconnect();
    if (m_driver.FT_Purge == nullptr) throw ConnectionError(std::string(), {LinkCause::Kind::EntryPointMissing, "FT_Purge"});
    if (const FT_STATUS st = m_driver.FT_Purge(m_handle, FT_PURGE_RX); st != FT_OK) {
        throw ConnectionError(std::string(), Failure("FT_Purge", st));
    }
}
