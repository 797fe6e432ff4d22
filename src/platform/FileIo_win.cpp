#include <windows.h>

#include <atomic>
#include <string>

#include "platform/FileIo.h"

namespace platform {
namespace {

bool IsNoSpace(DWORD error) { return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL; }

FileResult FromError(DWORD error) { return IsNoSpace(error) ? FileResult::DiskFull : FileResult::FileError; }

class Handle {
public:
    explicit Handle(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }
    bool valid() const { return h_ != INVALID_HANDLE_VALUE; }
    void Reset(HANDLE h) {
        Close();
        h_ = h;
    }
    bool Close() {
        if (!valid()) return true;
        const BOOL ok = CloseHandle(h_);
        h_ = INVALID_HANDLE_VALUE;
        return ok != FALSE;
    }

private:
    HANDLE h_;
};

// Keeps only a file on a disk: a device, pipe or console name is refused, so
// that nothing waits on something that is not a file.
HANDLE OpenRegular(const std::filesystem::path& path, DWORD access) {
    HANDLE h = CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

// Writes all of `data` from the current position; ERROR_SUCCESS or the failure.
DWORD WriteAll(HANDLE h, std::span<const std::uint8_t> data) {
    DWORD written = 0;
    if (!WriteFile(h, data.data(), static_cast<DWORD>(data.size()), &written, nullptr)) return GetLastError();
    return written == data.size() ? ERROR_SUCCESS : ERROR_DISK_FULL;
}

// Rewrites the open file itself: the new bytes over the old from the start,
// then the length; nothing is truncated first.
FileResult WriteInPlace(HANDLE h, std::span<const std::uint8_t> data) {
    if (SetFilePointer(h, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return FromError(GetLastError());
    if (const DWORD error = WriteAll(h, data); error != ERROR_SUCCESS) return FromError(error);
    if (!SetEndOfFile(h) || !FlushFileBuffers(h)) return FromError(GetLastError());
    return FileResult::Ok;
}

// Writes the new copy, flushes it to the disk and closes it: ERROR_SUCCESS,
// or the error of the step that failed.
DWORD FillAndClose(Handle& file, std::span<const std::uint8_t> data) {
    if (const DWORD error = WriteAll(file.get(), data); error != ERROR_SUCCESS) return error;
    if (!FlushFileBuffers(file.get()) || !file.Close()) return GetLastError();
    return ERROR_SUCCESS;
}

// A new file with a short name in `folder`: a long target name must not make
// the temporary one too long. Hidden while it exists, as Explorer shows the folder.
HANDLE CreateTemporary(const std::filesystem::path& folder, std::filesystem::path& temporary) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder / (L".tavrin-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(counter++) + L".tmp");
        HANDLE h = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return h;
    }
    return INVALID_HANDLE_VALUE;
}

// Only the temporary copy was hidden; every other attribute, the archive
// one among them (a backup program's cue), stays.
void Unhide(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return;
    const DWORD visible = attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW(path.c_str(), visible == 0 ? FILE_ATTRIBUTE_NORMAL : visible);
}

// The attributes the saved file had, and the archive one: it has changed.
DWORD AsSaved(DWORD attributes) { return (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_NORMAL)) | FILE_ATTRIBUTE_ARCHIVE; }

// The file a link names in the end, symbolic links and junctions followed;
// empty when it cannot be told.
std::filesystem::path FinalPath(const std::filesystem::path& path) {
    const Handle h(CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.valid()) return {};
    std::wstring final(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    if (n >= final.size()) {
        final.resize(n + 1);
        n = GetFinalPathNameByHandleW(h.get(), final.data(), static_cast<DWORD>(final.size()), FILE_NAME_NORMALIZED);
    }
    if (n == 0 || n >= final.size()) return {};
    final.resize(n);
    return final;
}

}  // namespace

bool PathExists(const std::filesystem::path& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool CanOpenForReading(const std::filesystem::path& path) {
    const Handle h(OpenRegular(path, GENERIC_READ));
    return h.valid();
}

FileResult ReadPrefix(const std::filesystem::path& path, std::span<std::uint8_t> buffer) {
    const Handle h(OpenRegular(path, GENERIC_READ));
    if (!h.valid()) return FileResult::CannotOpen;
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

FileResult ReplaceContents(const std::filesystem::path& requested, std::span<const std::uint8_t> data,
                           std::filesystem::path* leftAt) {
    // Through a link, the file it names is written, not the link.
    const DWORD requestedAttributes = GetFileAttributesW(requested.c_str());
    const bool link = requestedAttributes != INVALID_FILE_ATTRIBUTES && (requestedAttributes & FILE_ATTRIBUTE_REPARSE_POINT);
    const std::filesystem::path path = link ? FinalPath(requested) : requested;
    if (path.empty()) {
        // A link whose end cannot be told is written through, in place.
        const Handle through(OpenRegular(requested, GENERIC_WRITE));
        return through.valid() ? WriteInPlace(through.get(), data) : FileResult::CannotOpen;
    }
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : L".";

    // An existing target must be a file the user may write: a read-only one is
    // refused here rather than trusting the rename to refuse it.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    Handle target;
    if (exists) {
        if (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) return FileResult::CannotOpen;
        target.Reset(OpenRegular(path, GENERIC_WRITE));
        if (!target.valid()) return FileResult::CannotOpen;
        BY_HANDLE_FILE_INFORMATION info{};
        // Hard links keep sharing one file only if it is rewritten where it is.
        if (GetFileInformationByHandle(target.get(), &info) && info.nNumberOfLinks > 1) {
            return WriteInPlace(target.get(), data);
        }
    }

    std::filesystem::path temporary;
    Handle file(CreateTemporary(folder, temporary));
    if (!file.valid()) return exists ? WriteInPlace(target.get(), data) : FileResult::CannotOpen;
    const auto discard = [&] {
        file.Close();
        DeleteFileW(temporary.c_str());
    };
    DWORD error = FillAndClose(file, data);
    if (error != ERROR_SUCCESS) {
        discard();
        if (IsNoSpace(error) && exists) return WriteInPlace(target.get(), data);
        return FromError(error);
    }

    if (!exists) {
        if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
            error = GetLastError();
            discard();
            return FromError(error);
        }
        Unhide(path);
        return FileResult::Ok;
    }
    // The copy takes the old file's identity: its security (owner, ACL), its
    // streams and its creation time; its attributes are set back as they were.
    // It cannot replace a file that is open, ours included, nor one another
    // program holds without letting it go: that one is written in place.
    target.Close();
    if (const Handle probe(CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
        !probe.valid()) {
        discard();
        target.Reset(OpenRegular(path, GENERIC_WRITE));
        if (!target.valid()) return FileResult::CannotOpen;
        return WriteInPlace(target.get(), data);
    }
    if (!ReplaceFileW(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
        error = GetLastError();
        if (!PathExists(path)) {
            // The old file went but the copy did not take its name
            // (ERROR_UNABLE_TO_MOVE_REPLACEMENT, _2): the copy, which holds
            // the only data, takes it now, or stays where it is, visible and
            // named to the user.
            if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
                Unhide(temporary);
                if (leftAt != nullptr) *leftAt = temporary;
                return FileResult::LeftAside;
            }
            SetFileAttributesW(path.c_str(), AsSaved(attributes));
            return FileResult::Ok;
        }
        discard();
        // Held open by another program that lets others write, or no way to
        // take its place: written in place where the file may be written.
        if (error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_UNABLE_TO_REMOVE_REPLACED) {
            target.Reset(OpenRegular(path, GENERIC_WRITE));
            if (!target.valid()) return FileResult::CannotOpen;
            return WriteInPlace(target.get(), data);
        }
        return FromError(error);
    }
    SetFileAttributesW(path.c_str(), AsSaved(attributes));
    return FileResult::Ok;
}

FileResult CreateNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : L".";
    std::filesystem::path temporary;
    Handle file(CreateTemporary(folder, temporary));
    if (!file.valid()) return FileResult::CannotOpen;
    DWORD error = FillAndClose(file, data);
    // Without MOVEFILE_REPLACE_EXISTING the move takes the name only where there is none.
    if (error == ERROR_SUCCESS && !MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error != ERROR_SUCCESS) {
        file.Close();
        DeleteFileW(temporary.c_str());
    }
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return FileResult::Exists;
    if (error != ERROR_SUCCESS) return FromError(error);
    Unhide(path);
    return FileResult::Ok;
}

}  // namespace platform
