/*
 * Supplies the types, constants and function-pointer types through which the program calls the
 * D2XX library. The entry-point list is expanded here into one alias per function and again in
 * D2xxLibrary into one field of that alias, which Load fills with an address. Load names every
 * entry point itself, so a new entry in the list also needs its own Bind there, or its field stays
 * null. The address is copied in untyped, so neither compiler nor loader notices a parameter list
 * that differs from the library's.
 */
#pragma once

// Our own declarations of the few parts of the FTDI D2XX interface that the
// program binds, written from the public API description. The library is never
// linked: D2xxLibrary loads it at run time and resolves these entry points.
//
// DWORD and ULONG of the interface are 32 bits wide on every platform the
// driver ships for, so fixed-width types keep one binary working with the
// vendor's Linux library as with its Windows DLL.

#include <cstdint>

#if defined(_WIN32)
// Part of every pointer type below. In a 32-bit Windows process the called function removes its
// own arguments from the stack, so a pointer type without this would leave the stack unbalanced
// after a call.
#define D2XX_API __stdcall
#else
#define D2XX_API
#endif

using FT_HANDLE = void*;
using FT_STATUS = std::uint32_t;
using FT_DWORD = std::uint32_t;
using FT_ULONG = std::uint32_t;
using FT_UCHAR = unsigned char;
using FT_USHORT = std::uint16_t;
using FT_DEVICE = FT_ULONG;

// The values are the library's own and must not be renumbered. Each is also the position of its
// name in D2xxStatusName, which covers further codes such as 5 that have no constant here.
inline constexpr FT_STATUS FT_OK = 0;
inline constexpr FT_STATUS FT_INVALID_HANDLE = 1;
inline constexpr FT_STATUS FT_DEVICE_NOT_FOUND = 2;
inline constexpr FT_STATUS FT_DEVICE_NOT_OPENED = 3;
inline constexpr FT_STATUS FT_IO_ERROR = 4;
inline constexpr FT_STATUS FT_INVALID_PARAMETER = 6;

// Flags for FT_ListDevices that settle what its untyped arguments mean: by index, arg1 carries the
// device's index; number only, arg1 points to the count to be filled in.
inline constexpr FT_DWORD FT_LIST_BY_INDEX = 0x40000000;
inline constexpr FT_DWORD FT_LIST_NUMBER_ONLY = 0x80000000;
// For FT_OpenEx these say whether arg1 is a serial number or a description. Combined with
// FT_LIST_BY_INDEX they choose the text that is listed: 0x40000000 | 0x00000001 = 0x40000001 asks
// for the serial number of one device.
inline constexpr FT_DWORD FT_OPEN_BY_SERIAL_NUMBER = 0x00000001;
inline constexpr FT_DWORD FT_OPEN_BY_DESCRIPTION = 0x00000002;
// Bits of the FT_Purge mask, so both buffers are emptied by 1 | 2 = 3.
inline constexpr FT_ULONG FT_PURGE_RX = 1;
inline constexpr FT_ULONG FT_PURGE_TX = 2;
inline constexpr FT_UCHAR FT_BITS_8 = 8;
// The code for two stop bits and the code for even parity are both 2 and of one type, so the
// compiler cannot tell them apart when they change places in a call to FT_SetDataCharacteristics.
inline constexpr FT_UCHAR FT_STOP_BITS_2 = 2;
inline constexpr FT_UCHAR FT_PARITY_EVEN = 2;

// X-macro of the 35 entry points in the field order of D2xxLibrary:
// D2XX_ENTRY(name, parameter list). One list feeds the function-pointer types,
// the fields, the resolution and the simulated governor's exports.
#define D2XX_ENTRY_POINTS(D2XX_ENTRY)                                                          \
    D2XX_ENTRY(FT_Open, (int deviceNumber, FT_HANDLE* handle))                                 \
    D2XX_ENTRY(FT_OpenEx, (void* arg1, FT_DWORD flags, FT_HANDLE* handle))                     \
    D2XX_ENTRY(FT_ListDevices, (void* arg1, void* arg2, FT_DWORD flags))                       \
    D2XX_ENTRY(FT_Close, (FT_HANDLE handle))                                                   \
    D2XX_ENTRY(FT_Read, (FT_HANDLE handle, void* buffer, FT_DWORD toRead, FT_DWORD* returned)) \
    D2XX_ENTRY(FT_Write,                                                                       \
               (FT_HANDLE handle, void* buffer, FT_DWORD toWrite, FT_DWORD* written))          \
    D2XX_ENTRY(FT_ResetDevice, (FT_HANDLE handle))                                             \
    D2XX_ENTRY(FT_Purge, (FT_HANDLE handle, FT_ULONG mask))                                    \
    D2XX_ENTRY(FT_SetTimeouts, (FT_HANDLE handle, FT_ULONG readTimeout, FT_ULONG writeTimeout)) \
    D2XX_ENTRY(FT_GetQueueStatus, (FT_HANDLE handle, FT_DWORD* rxBytes))                       \
    D2XX_ENTRY(FT_SetDtr, (FT_HANDLE handle))                                                  \
    D2XX_ENTRY(FT_ClrDtr, (FT_HANDLE handle))                                                  \
    D2XX_ENTRY(FT_SetRts, (FT_HANDLE handle))                                                  \
    D2XX_ENTRY(FT_ClrRts, (FT_HANDLE handle))                                                  \
    D2XX_ENTRY(FT_GetModemStatus, (FT_HANDLE handle, FT_ULONG* modemStatus))                   \
    D2XX_ENTRY(FT_SetChars, (FT_HANDLE handle, FT_UCHAR eventChar, FT_UCHAR eventCharEnabled,  \
                             FT_UCHAR errorChar, FT_UCHAR errorCharEnabled))                   \
    D2XX_ENTRY(FT_SetLatencyTimer, (FT_HANDLE handle, FT_UCHAR timer))                         \
    D2XX_ENTRY(FT_GetLatencyTimer, (FT_HANDLE handle, FT_UCHAR* timer))                        \
    D2XX_ENTRY(FT_SetDataCharacteristics,                                                      \
               (FT_HANDLE handle, FT_UCHAR wordLength, FT_UCHAR stopBits, FT_UCHAR parity))    \
    D2XX_ENTRY(FT_SetFlowControl,                                                              \
               (FT_HANDLE handle, FT_USHORT flowControl, FT_UCHAR xon, FT_UCHAR xoff))         \
    D2XX_ENTRY(FT_SetBreakOn, (FT_HANDLE handle))                                              \
    D2XX_ENTRY(FT_SetBreakOff, (FT_HANDLE handle))                                             \
    D2XX_ENTRY(FT_ResetPort, (FT_HANDLE handle))                                               \
    D2XX_ENTRY(FT_GetDeviceInfo, (FT_HANDLE handle, FT_DEVICE* device, FT_DWORD* id,           \
                                  char* serialNumber, char* description, void* dummy))         \
    D2XX_ENTRY(FT_EE_UASize, (FT_HANDLE handle, FT_DWORD* size))                               \
    D2XX_ENTRY(FT_EE_UARead,                                                                   \
               (FT_HANDLE handle, FT_UCHAR* data, FT_DWORD length, FT_DWORD* bytesRead))       \
    D2XX_ENTRY(FT_EE_UAWrite, (FT_HANDLE handle, FT_UCHAR* data, FT_DWORD length))             \
    D2XX_ENTRY(FT_SetBitMode, (FT_HANDLE handle, FT_UCHAR mask, FT_UCHAR enable))              \
    D2XX_ENTRY(FT_GetBitMode, (FT_HANDLE handle, FT_UCHAR* mode))                              \
    D2XX_ENTRY(FT_SetEventNotification, (FT_HANDLE handle, FT_DWORD mask, void* param))        \
    D2XX_ENTRY(FT_GetStatus,                                                                   \
               (FT_HANDLE handle, FT_DWORD* rxBytes, FT_DWORD* txBytes, FT_DWORD* eventWord))  \
    D2XX_ENTRY(FT_GetEventStatus, (FT_HANDLE handle, FT_DWORD* eventWord))                     \
    D2XX_ENTRY(FT_SetBaudRate, (FT_HANDLE handle, FT_ULONG baudRate))                          \
    D2XX_ENTRY(FT_GetDriverVersion, (FT_HANDLE handle, FT_DWORD* version))                     \
    D2XX_ENTRY(FT_GetLibraryVersion, (FT_DWORD * version))

// Function-pointer types: FT_Open_Fn, FT_Read_Fn, ...
#define D2XX_DECLARE_FN_TYPE(name, params) using name##_Fn = FT_STATUS(D2XX_API*) params;
// The FT_Close entry, for example, becomes: using FT_Close_Fn = FT_STATUS(D2XX_API*)(FT_HANDLE
// handle).
D2XX_ENTRY_POINTS(D2XX_DECLARE_FN_TYPE)
#undef D2XX_DECLARE_FN_TYPE
