#pragma once

// The serial device through which the governor is reached. Every failure is
// reported by throwing one of the link exceptions (see CTX8.h).
class ComDevice {
public:
    constexpr ComDevice() = default;
    virtual ~ComDevice() = default;

    virtual void Open() = 0;
    virtual void Close() = 0;
    // Waits until `count` bytes arrived or the line's read time-out passed;
    // bytes that did not arrive leave the rest of `buffer` as it was.
    virtual void Read(unsigned char* buffer, unsigned long count) = 0;
    virtual void Write(const unsigned char* data, unsigned long count) = 0;
    // Empties the receive queue: what arrived and was not read is dropped.
    virtual void Purge() = 0;
    // Whether the device is open now: false before Open, after Close, and
    // after the adapter went away under the link.
    virtual bool IsOpen() const = 0;

protected:
    ComDevice(const ComDevice&) = default;
    ComDevice& operator=(const ComDevice&) = default;
};
