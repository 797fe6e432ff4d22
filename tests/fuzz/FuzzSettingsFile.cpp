// Loading a settings file of any content and size: bytes 4..83 of the working
// image come from the file (0 where it is short), the rest stays.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/FileIo.h"
#include "settings/SettingsImage.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("tavrin-fuzz-" + std::to_string(::getpid()) + ".edt");
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    SettingsImage image;
    for (std::size_t i = 0; i < SettingsImage::kSize; ++i) image[i] = static_cast<std::uint8_t>(0xC0 ^ i);
    const SettingsImage before = image;

    std::array<std::uint8_t, SettingsImage::kSize> buffer{};  // a short file reads as zeros
    Check(platform::ReadPrefix(path, buffer) == platform::FileResult::Ok);
    image.ReplaceBlockFrom(buffer);

    for (std::size_t i = 0; i < SettingsImage::kSize; ++i) {
        const std::uint8_t expected = i < 4 || i > 83 ? before[i] : i < size ? data[i] : 0;
        Check(image[i] == expected);
    }
    return 0;
}
