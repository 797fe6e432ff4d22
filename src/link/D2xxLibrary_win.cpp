#include <windows.h>

#include <algorithm>
#include <vector>

#include "link/D2xxLibrary.h"
#include "platform/SystemText.h"
#include "platform/WideText_win.h"

const char* D2xxLibraryFileName() { return "Ftd2xx.dll"; }

namespace {

// "C:\Windows" and the like: empty when the call fails.
template <typename Call>
std::wstring Folder(const Call& call) {
    wchar_t buffer[MAX_PATH] = {};
    const UINT n = call(buffer, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

// Only a full path ("C:\...", "\\server\..."): a relative one, "." among
// them, would be the working folder again.
bool IsFullPath(const std::wstring& folder) {
    return (folder.size() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/')) ||
           folder.rfind(L"\\\\", 0) == 0;
}

// The system loader's order without the working folder: the program's
// folder, the system folder, the 16-bit system folder, the Windows folder,
// then PATH.
std::wstring SearchPathList() {
    std::vector<std::wstring> folders;
    wchar_t program[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, program, MAX_PATH);
    if (n > 0 && n < MAX_PATH) {
        std::wstring path(program, n);
        folders.push_back(path.substr(0, path.find_last_of(L"\\/")));
    }
    folders.push_back(Folder([](wchar_t* b, UINT size) { return GetSystemDirectoryW(b, size); }));
    const std::wstring windows = Folder([](wchar_t* b, UINT size) { return GetWindowsDirectoryW(b, size); });
    if (!windows.empty()) folders.push_back(windows + L"\\System");
    folders.push_back(windows);
    if (const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0); size > 0) {
        std::wstring path(size, L'\0');
        path.resize(GetEnvironmentVariableW(L"PATH", path.data(), size));
        for (std::size_t start = 0; start <= path.size();) {
            const std::size_t end = (std::min)(path.find(L';', start), path.size());
            folders.push_back(path.substr(start, end - start));
            start = end + 1;
        }
    }
    std::wstring list;
    for (const std::wstring& folder : folders) {
        if (!IsFullPath(folder)) continue;
        if (!list.empty()) list += L';';
        list += folder;
    }
    return list;
}

std::string ErrorText(DWORD code) {
    // In the window's language, whatever the system's.
    const std::string text = platform::SystemErrorText(static_cast<long>(code));
    return (text.empty() ? std::string() : text + " ") + "(" + std::to_string(code) + ")";
}

}  // namespace

void RestrictLibrarySearch() {
    // Never from the working folder (Documents from the Start menu, the folder
    // of a double-clicked .edt): a library planted there is not taken, nor
    // anything a library itself loads.
    SetDllDirectoryW(L"");
}

void* D2xxLoadModule(bool& found, std::string& error) {
    // Never from the working folder: done at start already, and again here
    // for a program that did not (the tests).
    RestrictLibrarySearch();
    const std::wstring folders = SearchPathList();
    wchar_t path[MAX_PATH] = {};
    const DWORD n = SearchPathW(folders.c_str(), L"Ftd2xx.dll", nullptr, MAX_PATH, path, nullptr);
    found = n > 0 && n < MAX_PATH;
    if (!found) {
        error = ErrorText(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // By its full path; what it needs is looked for beside it first.
    HMODULE module = LoadLibraryExW(path, nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) {
        // A file of that name that the loader could not take (another
        // architecture, damaged, a dependency missing): named.
        error = platform::Utf8(path) + ": " + ErrorText(GetLastError());
    }
    return static_cast<void*>(module);
}

void* D2xxResolve(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
