#include "link/D2xxLibrary.h"

#include <cstring>

namespace {

template <typename Fn>
bool Bind(void* module, const char* name, Fn& field) {
    void* address = D2xxResolve(module, name);
    if (address == nullptr) {
        return false;
    }
    // Converting an object pointer to a function pointer is conditionally
    // supported; copying the bits is how every loader API is meant to be used.
    static_assert(sizeof(Fn) == sizeof(void*));
    std::memcpy(&field, &address, sizeof field);
    return true;
}

}  // namespace

bool D2xxLibrary::Load() {
    m_module = D2xxLoadModule();
    if (m_module == nullptr) {
        return false;
    }
    // The six that the link uses most come first; then the rest in field order.
    return Bind(m_module, "FT_Write", FT_Write) && Bind(m_module, "FT_Read", FT_Read) &&
           Bind(m_module, "FT_Open", FT_Open) && Bind(m_module, "FT_OpenEx", FT_OpenEx) &&
           Bind(m_module, "FT_ListDevices", FT_ListDevices) &&
           Bind(m_module, "FT_Close", FT_Close) &&
           Bind(m_module, "FT_ResetDevice", FT_ResetDevice) &&
           Bind(m_module, "FT_Purge", FT_Purge) &&
           Bind(m_module, "FT_SetTimeouts", FT_SetTimeouts) &&
           Bind(m_module, "FT_GetQueueStatus", FT_GetQueueStatus) &&
           Bind(m_module, "FT_SetDtr", FT_SetDtr) && Bind(m_module, "FT_ClrDtr", FT_ClrDtr) &&
           Bind(m_module, "FT_SetRts", FT_SetRts) && Bind(m_module, "FT_ClrRts", FT_ClrRts) &&
           Bind(m_module, "FT_GetModemStatus", FT_GetModemStatus) &&
           Bind(m_module, "FT_SetChars", FT_SetChars) &&
           Bind(m_module, "FT_SetLatencyTimer", FT_SetLatencyTimer) &&
           Bind(m_module, "FT_GetLatencyTimer", FT_GetLatencyTimer) &&
           Bind(m_module, "FT_SetDataCharacteristics", FT_SetDataCharacteristics) &&
           Bind(m_module, "FT_SetFlowControl", FT_SetFlowControl) &&
           Bind(m_module, "FT_SetBreakOn", FT_SetBreakOn) &&
           Bind(m_module, "FT_SetBreakOff", FT_SetBreakOff) &&
           Bind(m_module, "FT_ResetPort", FT_ResetPort) &&
           Bind(m_module, "FT_GetDeviceInfo", FT_GetDeviceInfo) &&
           Bind(m_module, "FT_EE_UASize", FT_EE_UASize) &&
           Bind(m_module, "FT_EE_UARead", FT_EE_UARead) &&
           Bind(m_module, "FT_EE_UAWrite", FT_EE_UAWrite) &&
           Bind(m_module, "FT_SetBitMode", FT_SetBitMode) &&
           Bind(m_module, "FT_GetBitMode", FT_GetBitMode) &&
           Bind(m_module, "FT_SetEventNotification", FT_SetEventNotification) &&
           Bind(m_module, "FT_GetStatus", FT_GetStatus) &&
           Bind(m_module, "FT_GetEventStatus", FT_GetEventStatus) &&
           Bind(m_module, "FT_SetBaudRate", FT_SetBaudRate) &&
           Bind(m_module, "FT_GetDriverVersion", FT_GetDriverVersion) &&
           Bind(m_module, "FT_GetLibraryVersion", FT_GetLibraryVersion);
}
