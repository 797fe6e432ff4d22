#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "link/CTX8.h"

// A real CTX8 whose entry points are test functions: writes are recorded, a
// read hands out the scripted answer, the purge returns a scripted status.
// The entry points are plain function pointers, so the script is static.
class ScriptedAdapter : public CTX8 {
public:
    struct Script {
        std::vector<std::vector<std::uint8_t>> writes;
        std::vector<std::uint8_t> answer;  // handed out by the next read, then cleared
        FT_STATUS purgeStatus = FT_OK;
        FT_STATUS writeStatus = FT_OK;
        int purges = 0;
    };

    ScriptedAdapter() {
        script() = Script{};
        m_driver.FT_Write = &WriteFn;
        m_driver.FT_Read = &ReadFn;
        m_driver.FT_Purge = &PurgeFn;
        m_handle = this;
    }

    static Script& script() {
        static Script s;
        return s;
    }

private:
    static FT_STATUS D2XX_API WriteFn(FT_HANDLE, void* buffer, FT_DWORD count, FT_DWORD* written) {
        if (script().writeStatus != FT_OK) return script().writeStatus;
        const auto* bytes = static_cast<const std::uint8_t*>(buffer);
        script().writes.emplace_back(bytes, bytes + count);
        *written = count;
        return FT_OK;
    }
    static FT_STATUS D2XX_API ReadFn(FT_HANDLE, void* buffer, FT_DWORD count, FT_DWORD* got) {
        auto& answer = script().answer;
        const FT_DWORD n = answer.size() < count ? static_cast<FT_DWORD>(answer.size()) : count;
        if (n > 0) std::memcpy(buffer, answer.data(), n);
        answer.clear();
        *got = n;
        return FT_OK;
    }
    static FT_STATUS D2XX_API PurgeFn(FT_HANDLE, FT_ULONG) {
        ++script().purges;
        return script().purgeStatus;
    }
};
