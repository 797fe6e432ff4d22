/*
 * Fills a D2xxLibrary with the addresses of the driver library's functions and turns status codes
 * into names. Load gets the module from the platform half, then passes each entry point to Bind,
 * which asks the platform half for the address. The fields may be called only after Load has
 * returned true.
 */
#include "link/D2xxLibrary.h"

#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Resolves one entry point into its field. On failure the field is left as it was and `missing`
// keeps the `name` pointer itself, not a copy, so callers pass string literals.
template <typename Fn>
bool Bind(void* module, const char* name, Fn& field, const char*& missing) {
    void* address = D2xxResolve(module, name);
    if (address == nullptr) {
        missing = name;
        return false;
    }
    // Converting an object pointer to a function pointer is conditionally
    // supported; copying the bits is how every loader API is meant to be used.
    static_assert(sizeof(Fn) == sizeof(void*));
    std::memcpy(&field, &address, sizeof field);
    return true;
}

}  // namespace

// The status is the index into the table, so the order of the names must follow the numbering
// without gaps: 3 gives FT_DEVICE_NOT_OPENED, and 20, one past the last entry, gives null.
const char* D2xxStatusName(FT_STATUS status) {
    static const char* const kNames[] = {
        "FT_OK",
        "FT_INVALID_HANDLE",
        "FT_DEVICE_NOT_FOUND",
        "FT_DEVICE_NOT_OPENED",
        "FT_IO_ERROR",
        "FT_INSUFFICIENT_RESOURCES",
        "FT_INVALID_PARAMETER",
        "FT_INVALID_BAUD_RATE",
        "FT_DEVICE_NOT_OPENED_FOR_ERASE",
        "FT_DEVICE_NOT_OPENED_FOR_WRITE",
        "FT_FAILED_TO_WRITE_DEVICE",
        "FT_EEPROM_READ_FAILED",
        "FT_EEPROM_WRITE_FAILED",
        "FT_EEPROM_ERASE_FAILED",
        "FT_EEPROM_NOT_PRESENT",
        "FT_EEPROM_NOT_PROGRAMMED",
        "FT_INVALID_ARGS",
        "FT_NOT_SUPPORTED",
        "FT_OTHER_ERROR",
        "FT_DEVICE_LIST_NOT_READY",
    };
    return status < std::size(kNames) ? kNames[status] : nullptr;
}

// A false result has two forms: m_module null, with m_found and m_loadError telling why, or
// m_module set and m_missing naming the entry point. A non-null module alone therefore does not
// prove the binding complete. The chain stops at the first failure, and the fields after it are
// not touched.
bool D2xxLibrary::Load() {
    // Cleared first, so that a repeated call does not report the outcome of an earlier one.
    m_missing = nullptr;
    m_found = false;
    std::string error;
    m_module = D2xxLoadModule(m_found, error);
    // The text is cut to 511 characters and always terminated. It goes through "%s" because a
    // percent sign in the loader's words would otherwise be read as a format.
    std::snprintf(m_loadError, sizeof m_loadError, "%s", error.c_str());
    if (m_module == nullptr) {
        return false;
    }
    // The six that the link uses most come first; then the rest in field order.
    return Bind(m_module, "FT_Write", FT_Write, m_missing) && Bind(m_module, "FT_Read", FT_Read, m_missing) &&
           Bind(m_module, "FT_Open", FT_Open, m_missing) && Bind(m_module, "FT_OpenEx", FT_OpenEx, m_missing) &&
           Bind(m_module, "FT_ListDevices", FT_ListDevices, m_missing) &&
           Bind(m_module, "FT_Close", FT_Close, m_missing) &&
           Bind(m_module, "FT_ResetDevice", FT_ResetDevice, m_missing) &&
           Bind(m_module, "FT_Purge", FT_Purge, m_missing) &&
           Bind(m_module, "FT_SetTimeouts", FT_SetTimeouts, m_missing) &&
           Bind(m_module, "FT_GetQueueStatus", FT_GetQueueStatus, m_missing) &&
           Bind(m_module, "FT_SetDtr", FT_SetDtr, m_missing) && Bind(m_module, "FT_ClrDtr", FT_ClrDtr, m_missing) &&
           Bind(m_module, "FT_SetRts", FT_SetRts, m_missing) && Bind(m_module, "FT_ClrRts", FT_ClrRts, m_missing) &&
           Bind(m_module, "FT_GetModemStatus", FT_GetModemStatus, m_missing) &&
           Bind(m_module, "FT_SetChars", FT_SetChars, m_missing) &&
           Bind(m_module, "FT_SetLatencyTimer", FT_SetLatencyTimer, m_missing) &&
           Bind(m_module, "FT_GetLatencyTimer", FT_GetLatencyTimer, m_missing) &&
           Bind(m_module, "FT_SetDataCharacteristics", FT_SetDataCharacteristics, m_missing) &&
           Bind(m_module, "FT_SetFlowControl", FT_SetFlowControl, m_missing) &&
           Bind(m_module, "FT_SetBreakOn", FT_SetBreakOn, m_missing) &&
           Bind(m_module, "FT_SetBreakOff", FT_SetBreakOff, m_missing) &&
           Bind(m_module, "FT_ResetPort", FT_ResetPort, m_missing) &&
           Bind(m_module, "FT_GetDeviceInfo", FT_GetDeviceInfo, m_missing) &&
           Bind(m_module, "FT_EE_UASize", FT_EE_UASize, m_missing) &&
           Bind(m_module, "FT_EE_UARead", FT_EE_UARead, m_missing) &&
           Bind(m_module, "FT_EE_UAWrite", FT_EE_UAWrite, m_missing) &&
           Bind(m_module, "FT_SetBitMode", FT_SetBitMode, m_missing) &&
           Bind(m_module, "FT_GetBitMode", FT_GetBitMode, m_missing) &&
           Bind(m_module, "FT_SetEventNotification", FT_SetEventNotification, m_missing) &&
           Bind(m_module, "FT_GetStatus", FT_GetStatus, m_missing) &&
           Bind(m_module, "FT_GetEventStatus", FT_GetEventStatus, m_missing) &&
           Bind(m_module, "FT_SetBaudRate", FT_SetBaudRate, m_missing) &&
           Bind(m_module, "FT_GetDriverVersion", FT_GetDriverVersion, m_missing) &&
           Bind(m_module, "FT_GetLibraryVersion", FT_GetLibraryVersion, m_missing);
}
