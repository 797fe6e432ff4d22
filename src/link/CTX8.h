#pragma once

#include <stdexcept>
#include <string>

#include "link/ComDevice.h"
#include "link/D2xxLibrary.h"

// The ZDA-4 adapter, driven through the D2XX library: device 0 at 100000 baud,
// 8 data bits, 2 stop bits, even parity, 5000 ms read and write time-outs.
class CTX8 : public ComDevice {
public:
    // Failures of the link. They carry no text: callers choose the message by type.
    class ConnectionError : public std::runtime_error {
    public:
        explicit ConnectionError(const std::string& message) : std::runtime_error(message) {}
    };
    class InitializeError : public ConnectionError {
    public:
        InitializeError() : ConnectionError(std::string()) {}
    };
    class OpenError : public ConnectionError {
    public:
        OpenError() : ConnectionError(std::string()) {}
    };
    class ReadError : public ConnectionError {
    public:
        ReadError() : ConnectionError(std::string()) {}
    };
    class WriteError : public ConnectionError {
    public:
        WriteError() : ConnectionError(std::string()) {}
    };

    static constexpr FT_ULONG kBaudRate = 100000;
    static constexpr FT_ULONG kTimeoutMs = 5000;

    constexpr CTX8() = default;
    ~CTX8() override;

    void Open() override;
    void Close() noexcept override;
    void Read(unsigned char* buffer, unsigned long count) override;
    void Write(const unsigned char* data, unsigned long count) override;

    D2xxLibrary m_driver;
    FT_HANDLE m_handle = nullptr;
};

// The one adapter link of the process. Constant-initialised, so it is in its
// unbound state before any code runs and may be used from static destructors.
extern constinit CTX8 g_adapter;
