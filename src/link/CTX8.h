#pragma once

#include <stdexcept>
#include <string>

#include "link/ComDevice.h"
#include "link/D2xxLibrary.h"

// Why the link failed, as far as the driver's calls told: carried by the
// link's exceptions beside their (empty) message, for a diagnosis to show.
struct LinkCause {
    enum class Kind {
        Unknown,
        LibraryMissing,     // the library file was not found
        LibraryUnloadable,  // a file of its name was found but not loaded (`detail`)
        EntryPointMissing,  // the library lacks `call`
        NoDevice,           // FT_ListDevices listed no device 0
        OpenRefused,        // the device is listed but FT_Open refused it
        StepRefused,        // a configuration step (`call`) refused
        CallFailed,         // a read, write or purge (`call`) failed
        // A serial port (`port`); `error` is the system's error number.
        PortMissing,        // no such device node
        PortDenied,         // the user may not open it; `group` owns the node
        PortBusy,           // another program holds it
        NotSerialPort,      // a file, a folder or a device that is no tty
        PortStepRefused,    // the line could not be set up (`call`)
        PortCallFailed,     // open, read, write or flush (`call`) failed
        PortUnsupported,    // this system reaches the adapter through D2XX only
        LineRefused,        // the port did not keep a line flag (`call` names it)
        // After a successful open: the adapter went away or stopped answering
        // (D2XX: `call` and `status`; a serial port: `port`, and `error`, 0
        // for a hang-up that came without one). The link closed itself.
        Unplugged,
        // The governor's answer to a read-out did not come as it must (`seen`).
        NoAnswer,
        // A write whose bytes were not all taken within the line's write
        // time-out (`written` of `requested`).
        WriteTimedOut,
        // Several D2XX devices are listed and none says it is the adapter.
        NotTheAdapter,
        // The adapter chosen (`port`: its serial number or path) is not there.
        ChosenAbsent,
    };
    // What came back from the line instead of an answer.
    enum class Seen {
        Nothing,   // not a byte
        EchoOnly,  // the frame sent, and nothing after it
        BadFrame,  // bytes that failed the answer's checks
    };
    Kind kind = Kind::Unknown;
    const char* call = nullptr;  // the D2XX entry point or system call concerned
    FT_STATUS status = FT_OK;    // what the D2XX call returned
    int error = 0;
    std::string port{};
    std::string group{};
    std::string detail{};  // the system loader's own words
    Seen seen = Seen::Nothing;
    std::string holder{};  // PortBusy: "PROGRAM (pid N)" when known
    unsigned long written = 0;  // WriteTimedOut
    unsigned long requested = 0;
};

// The ZDA-4 adapter, driven through the D2XX library: the device of a chosen
// serial number, else the first that says it is the adapter, at 100000 baud,
// 8 data bits, 2 stop bits, even parity, 5000 ms read and write time-outs. When the adapter goes away under
// an open handle, the failing call closes it, and the next Read, Write or
// Purge opens the device anew.
class CTX8 : public ComDevice {
public:
    // Failures of the link. They carry no text: callers choose the message by
    // type; the cause is there for the details.
    class ConnectionError : public std::runtime_error {
    public:
        explicit ConnectionError(const std::string& message, LinkCause cause = {})
            : std::runtime_error(message), m_cause(cause) {}
        const LinkCause& cause() const { return m_cause; }

    private:
        LinkCause m_cause;
    };
    class InitializeError : public ConnectionError {
    public:
        explicit InitializeError(LinkCause cause = {}) : ConnectionError(std::string(), cause) {}
    };
    class OpenError : public ConnectionError {
    public:
        explicit OpenError(LinkCause cause = {}) : ConnectionError(std::string(), cause) {}
    };
    class ReadError : public ConnectionError {
    public:
        explicit ReadError(LinkCause cause = {}) : ConnectionError(std::string(), cause) {}
    };
    class WriteError : public ConnectionError {
    public:
        explicit WriteError(LinkCause cause = {}) : ConnectionError(std::string(), cause) {}
    };

    static constexpr FT_ULONG kBaudRate = 100000;
    static constexpr FT_ULONG kTimeoutMs = 5000;
    // What the adapter's chip describes itself as.
    static constexpr const char* kAdapterDescription = "ZDA-4";
    static bool IsAdapterDescription(const std::string& description);

    constexpr CTX8() = default;
    ~CTX8() override;

    // Binds the driver library; InitializeError with the cause when it cannot.
    void Bind();
    void Open() override;
    void Close() noexcept override;
    void Read(unsigned char* buffer, unsigned long count) override;
    void Write(const unsigned char* data, unsigned long count) override;
    void Purge() override;
    bool IsOpen() const override { return m_handle != nullptr; }

    // The device the next Open takes, by its USB serial number; empty: the
    // first listed device that says it is the adapter (a lone device whatever
    // it says), skipping those another program holds.
    void SetSerialNumber(const std::string& serialNumber);
    const char* SerialNumber() const { return m_serialNumber; }
    // The device opened: its serial number from now on, so that a reconnect
    // after an unplug finds this adapter again and not another. Nothing when
    // the driver does not tell it.
    void PinSerialNumber();

    D2xxLibrary m_driver;
    FT_HANDLE m_handle = nullptr;

private:
    // The cause of a failed call on the open handle; a sign that the device
    // went away closes the handle, for the next call to open it again.
    LinkCause Failure(const char* call, FT_STATUS status);
    // Opens the device again after it went away under the handle.
    void Reconnect();
    // Opens the first device of the list that says it is the adapter.
    void OpenFirstAdapter();

    bool m_reconnect = false;     // closed by a hang-up, not by Close()
    char m_serialNumber[64] = {};  // (an array: the link is constant-initialised)
};

// The one adapter link of the process. Constant-initialised, so it is in its
// unbound state before any code runs and may be used from static destructors.
extern constinit CTX8 g_adapter;
