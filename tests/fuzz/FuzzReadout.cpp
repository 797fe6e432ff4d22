// The read-out transaction against whatever the line hands back: the answer
// is taken exactly when its marker and word-sum rule hold, and then only
// image bytes 1..83 change; a foreign model code is refused after the store.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "link/CTX8.h"
#include "link/CompatibilityError.h"
#include "protocol/VT355.h"

namespace {

const std::uint8_t* g_data = nullptr;
std::size_t g_size = 0;

FT_STATUS D2XX_API Purge(FT_HANDLE, FT_ULONG) { return FT_OK; }
FT_STATUS D2XX_API Write(FT_HANDLE, void*, FT_DWORD n, FT_DWORD* written) {
    *written = n;
    return FT_OK;
}
// The line's bytes, as many as there are: a short answer is a time-out.
FT_STATUS D2XX_API Read(FT_HANDLE, void* buffer, FT_DWORD n, FT_DWORD* got) {
    const std::size_t count = std::min<std::size_t>(n, g_size);
    std::memcpy(buffer, g_data, count);
    *got = static_cast<FT_DWORD>(count);
    return FT_OK;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    g_data = data;
    g_size = size;
    CTX8 link;
    link.m_driver.FT_Purge = &Purge;
    link.m_driver.FT_Write = &Write;
    link.m_driver.FT_Read = &Read;
    VT355 governor(&link);
    const SettingsImage before = governor.m_deviceImage;

    ReadoutAnswer answer;  // what the read saw: missing bytes are 0
    std::memcpy(answer.bytes.data(), data, std::min(size, answer.bytes.size()));
    const bool acceptable = answer.MarkerOk() && answer.CheckRuleHolds();

    enum { Taken, Refused, Foreign } outcome = Taken;
    try {
        governor.ReadOut(true);
    } catch (const CTX8::ReadError&) {
        outcome = Refused;
    } catch (const CompatibilityError&) {
        outcome = Foreign;
    }
    Check((outcome == Refused) == !acceptable);
    if (outcome == Refused) {
        Check(governor.m_deviceImage == before);
        return 0;
    }
    Check(governor.m_deviceImage[0] == before[0] && governor.m_deviceImage[84] == before[84]);
    for (std::size_t i = 1; i <= 83; ++i) Check(governor.m_deviceImage[i] == answer.bytes[i + 17]);
    Check((outcome == Foreign) == (answer.bytes[ReadoutAnswer::kModelCode] != 0x8D));
    return 0;
}
