// The simulated adapter's line handling, on any bytes the host writes: it
// never crashes, and every byte written comes back in order in the receive
// queue (the echo), with the governor's answers only in between.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "govsim.h"
#include "link/D2xxApi.h"

extern "C" {
FT_STATUS D2XX_API FT_Open(int, FT_HANDLE*);
FT_STATUS D2XX_API FT_Close(FT_HANDLE);
FT_STATUS D2XX_API FT_Write(FT_HANDLE, void*, FT_DWORD, FT_DWORD*);
FT_STATUS D2XX_API FT_Read(FT_HANDLE, void*, FT_DWORD, FT_DWORD*);
FT_STATUS D2XX_API FT_SetBaudRate(FT_HANDLE, FT_ULONG);
FT_STATUS D2XX_API FT_SetDataCharacteristics(FT_HANDLE, FT_UCHAR, FT_UCHAR, FT_UCHAR);
FT_STATUS D2XX_API FT_SetTimeouts(FT_HANDLE, FT_ULONG, FT_ULONG);
}

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 8192) return -1;  // within the adapter's receive buffer with all answers
    govsim_reset();
    FT_HANDLE h = nullptr;
    Check(FT_Open(0, &h) == FT_OK);
    FT_SetBaudRate(h, 100000);
    FT_SetDataCharacteristics(h, FT_BITS_8, FT_STOP_BITS_2, FT_PARITY_EVEN);
    FT_SetTimeouts(h, 5000, 5000);

    // The first byte splits the input into two writes, as the host may write.
    const std::size_t split = size == 0 ? 0 : data[0] % size;
    std::vector<std::uint8_t> in(data, data + size);
    FT_DWORD written = 0;
    Check(FT_Write(h, in.data(), static_cast<FT_DWORD>(split), &written) == FT_OK && written == split);
    Check(FT_Write(h, in.data() + split, static_cast<FT_DWORD>(size - split), &written) == FT_OK &&
          written == size - split);

    std::vector<std::uint8_t> rx(size + 64 * 1024);
    FT_DWORD got = 0;
    Check(FT_Read(h, rx.data(), static_cast<FT_DWORD>(rx.size()), &got) == FT_OK);
    Check(got >= size);
    std::size_t matched = 0;  // the written bytes, a subsequence of what came back
    for (FT_DWORD i = 0; i < got && matched < size; ++i) {
        if (rx[i] == data[matched]) ++matched;
    }
    Check(matched == size);
    Check(govsim_limit_mode() == 0 || govsim_limit_mode() == 1);
    FT_Close(h);
    return 0;
}
