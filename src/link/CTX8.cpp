#include "link/CTX8.h"

#include <cstdint>
#include <cstdio>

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

void CTX8::Open() {
    using Kind = LinkCause::Kind;
    m_reconnect = false;
    const auto opened = [](const char* call, FT_STATUS st) {
        if (st == FT_OK) return;
        // Refused means the device is there but held or not accessible;
        // one that is not found after all is said to be so.
        const Kind kind = st == FT_DEVICE_NOT_OPENED ? Kind::OpenRefused
                          : st == FT_DEVICE_NOT_FOUND ? Kind::NoDevice
                                                      : Kind::CallFailed;
        throw OpenError({kind, call, st});
    };
    if (m_serialNumber[0] != '\0') {
        // A device chosen by its serial number: no listing, the open finds it or not.
        if (m_driver.FT_OpenEx == nullptr) throw OpenError({Kind::EntryPointMissing, "FT_OpenEx"});
        opened("FT_OpenEx", m_driver.FT_OpenEx(m_serialNumber, FT_OPEN_BY_SERIAL_NUMBER, &m_handle));
    } else {
        char description[64] = {};
        const auto index = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0));
        if (m_driver.FT_ListDevices == nullptr) throw OpenError({Kind::EntryPointMissing, "FT_ListDevices"});
        if (const FT_STATUS st =
                m_driver.FT_ListDevices(index, description, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION);
            st != FT_OK) {
            throw OpenError({Kind::NoDevice, "FT_ListDevices", st});
        }
        if (m_driver.FT_Open == nullptr) throw OpenError({Kind::EntryPointMissing, "FT_Open"});
        opened("FT_Open", m_driver.FT_Open(0, &m_handle));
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

void CTX8::PinSerialNumber() {
    if (m_serialNumber[0] != '\0' || m_handle == nullptr || m_driver.FT_ListDevices == nullptr) return;
    char serial[65] = {};  // the interface writes at most 64 bytes
    const auto index = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0));
    if (m_driver.FT_ListDevices(index, serial, FT_LIST_BY_INDEX | FT_OPEN_BY_SERIAL_NUMBER) == FT_OK) {
        SetSerialNumber(serial);
    }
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
}

void CTX8::Purge() {
    Reconnect();
    if (m_driver.FT_Purge == nullptr) throw ConnectionError(std::string(), {LinkCause::Kind::EntryPointMissing, "FT_Purge"});
    if (const FT_STATUS st = m_driver.FT_Purge(m_handle, FT_PURGE_RX); st != FT_OK) {
        throw ConnectionError(std::string(), Failure("FT_Purge", st));
    }
}
