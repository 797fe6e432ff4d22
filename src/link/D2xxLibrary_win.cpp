#include <windows.h>

#include "link/D2xxLibrary.h"

const char* D2xxLibraryFileName() { return "Ftd2xx.dll"; }

namespace {

std::string Utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(n > 0 ? static_cast<std::size_t>(n - 1) : 0, '\0');
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

}  // namespace

void* D2xxLoadModule(bool& found, std::string& error) {
    HMODULE module = LoadLibraryW(L"Ftd2xx.dll");
    if (module == nullptr) {
        const DWORD code = GetLastError();
        wchar_t* text = nullptr;
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
        error = (text != nullptr ? Utf8(text) : std::string()) + " (" + std::to_string(code) + ")";
        while (!error.empty() && (error.back() == '\n' || error.back() == '\r')) error.pop_back();
        LocalFree(text);
        // A file of that name where the loader looks, that it could not take
        // (another architecture, damaged, a dependency missing): named.
        wchar_t path[MAX_PATH] = {};
        found = SearchPathW(nullptr, L"Ftd2xx.dll", nullptr, MAX_PATH, path, nullptr) != 0;
        if (found) error = Utf8(path) + ": " + error;
    }
    return static_cast<void*>(module);
}

void* D2xxResolve(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
