#include <windows.h>

#include "link/D2xxLibrary.h"

const char* D2xxLibraryFileName() { return "Ftd2xx.dll"; }

void* D2xxLoadModule() { return static_cast<void*>(LoadLibraryW(L"Ftd2xx.dll")); }

void* D2xxResolve(void* module, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}
