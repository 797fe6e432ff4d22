#include "link/CTX8.h"

#include <cstdint>

constinit CTX8 g_adapter;

CTX8::~CTX8() { Close(); }

void CTX8::Open() {
    char description[64] = {};
    const auto index = reinterpret_cast<void*>(static_cast<std::uintptr_t>(0));
    if (m_driver.FT_ListDevices == nullptr ||
        m_driver.FT_ListDevices(index, description, FT_LIST_BY_INDEX | FT_OPEN_BY_DESCRIPTION) !=
            FT_OK) {
        throw OpenError();
    }
    if (m_driver.FT_Open == nullptr || m_driver.FT_Open(0, &m_handle) != FT_OK) {
        throw OpenError();
    }
    // A failure from here on leaves the device open: the destructor closes it.
    if (m_driver.FT_SetBaudRate == nullptr || m_driver.FT_SetBaudRate(m_handle, kBaudRate) != FT_OK) {
        throw OpenError();
    }
    if (m_driver.FT_SetTimeouts == nullptr ||
        m_driver.FT_SetTimeouts(m_handle, kTimeoutMs, kTimeoutMs) != FT_OK) {
        throw OpenError();
    }
    if (m_driver.FT_SetDataCharacteristics == nullptr ||
        m_driver.FT_SetDataCharacteristics(m_handle, FT_BITS_8, FT_STOP_BITS_2, FT_PARITY_EVEN) !=
            FT_OK) {
        throw OpenError();
    }
}

void CTX8::Close() noexcept {
    if (m_driver.FT_Close != nullptr) {
        // Also with no device open: the driver's complaint about handle 0 is ignored.
        static_cast<void>(m_driver.FT_Close(m_handle));
        m_handle = nullptr;
    }
}

void CTX8::Read(unsigned char* buffer, unsigned long count) {
    FT_DWORD received = 0;
    if (m_driver.FT_Read == nullptr ||
        m_driver.FT_Read(m_handle, buffer, static_cast<FT_DWORD>(count), &received) != FT_OK) {
        throw ReadError();
    }
    // A short count is a time-out, not an error; the caller judges the content.
}

void CTX8::Write(const unsigned char* data, unsigned long count) {
    FT_DWORD written = 0;
    // The interface takes a non-const buffer but only reads it.
    if (m_driver.FT_Write == nullptr ||
        m_driver.FT_Write(m_handle, const_cast<unsigned char*>(data), static_cast<FT_DWORD>(count),
                          &written) != FT_OK) {
        throw WriteError();
    }
}
