#include <windows.h>

#include <atomic>
#include <string>

#include "platform/FileIo.h"

namespace platform {
namespace {

FileResult FromError(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ? FileResult::DiskFull
                                                                       : FileResult::FileError;
}

class Handle {
public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        if (h_ != INVALID_HANDLE_VALUE) CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool Close() {
        const BOOL ok = CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok != FALSE;
    }

private:
    HANDLE h_;
};

HANDLE OpenForReading(const std::filesystem::path& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

bool PathExists(const std::filesystem::path& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CanOpenForReading(const std::filesystem::path& path) {
    const Handle h(OpenForReading(path));
    return h.get() != INVALID_HANDLE_VALUE;
}

FileResult ReadPrefix(const std::filesystem::path& path, std::span<std::uint8_t> buffer) {
    const Handle h(OpenForReading(path));
    if (h.get() == INVALID_HANDLE_VALUE) return FileResult::CannotOpen;
    std::size_t done = 0;
    while (done < buffer.size()) {
        DWORD n = 0;
        if (!ReadFile(h.get(), buffer.data() + done, static_cast<DWORD>(buffer.size() - done), &n, nullptr)) {
            return FromError(GetLastError());
        }
        if (n == 0) break;
        done += n;
    }
    return FileResult::Ok;
}

FileResult ReplaceContents(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
    static std::atomic<unsigned> counter{0};
    std::filesystem::path temporary;
    HANDLE raw = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && raw == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = path;
        temporary += L".~" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(counter++);
        raw = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (raw == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS) break;
    }
    if (raw == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_DISK_FULL ? FileResult::DiskFull : FileResult::CannotOpen;
    }
    Handle file(raw);
    const auto fail = [&](DWORD error) {
        file.Close();
        DeleteFileW(temporary.c_str());
        return FromError(error);
    };
    DWORD written = 0;
    if (!WriteFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &written, nullptr)) {
        return fail(GetLastError());
    }
    if (written != data.size()) return fail(ERROR_DISK_FULL);
    if (!FlushFileBuffers(file.get())) return fail(GetLastError());
    if (!file.Close()) return fail(GetLastError());
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return FromError(error);
    }
    return FileResult::Ok;
}

}  // namespace platform
