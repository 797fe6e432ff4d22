#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/CTX8.h"
#include "link/ComDevice.h"

// A ComDevice that keeps every write and can be told to fail the Nth one.
class RecordingDevice : public ComDevice {
public:
    void Open() override {}
    void Close() override {}
    void Read(unsigned char*, unsigned long) override {}
    void Purge() override {}
    bool IsOpen() const override { return true; }
    void Write(const unsigned char* data, unsigned long count) override {
        if (writes.size() + 1 == failOnWrite) {
            failOnWrite = 0;
            throw CTX8::WriteError();
        }
        writes.emplace_back(data, data + count);
    }

    std::vector<std::vector<std::uint8_t>> writes;
    std::size_t failOnWrite = 0;  // 1-based; 0 never
};
