#pragma once

#include <string>

#include "link/D2xxApi.h"

// The binding of the D2XX driver library: one field per entry point, in the
// interface's order, then the module. All null until Load() resolves them.
struct D2xxLibrary {
#define D2XX_DECLARE_FIELD(name, params) name##_Fn name = nullptr;
    D2XX_ENTRY_POINTS(D2XX_DECLARE_FIELD)
#undef D2XX_DECLARE_FIELD
    void* m_module = nullptr;
    const char* m_missing = nullptr;  // the first entry point Load did not find
    // When no module loaded: whether a file of the library's name was found
    // all the same (a wrong architecture, a damaged file, a dependency
    // missing), and the system loader's own words.
    bool m_found = false;
    char m_loadError[512] = {};  // (an array: the binding is constant-initialised)

    // Loads the library by its bare name through the system's ordinary search
    // and resolves every entry point. False at the first name that is missing;
    // the library is never unloaded.
    bool Load();
};

// The name of a status the interface returns ("FT_DEVICE_NOT_OPENED"), or null.
const char* D2xxStatusName(FT_STATUS status);

// The library's file name as the system looks it up: "Ftd2xx.dll", "libftd2xx.so".
const char* D2xxLibraryFileName();
// Platform half of Load: the module for the bare library name, or null with
// `found` and the loader's `error` telling why.
void* D2xxLoadModule(bool& found, std::string& error);
// Platform half of Load: the address of an exported name, or null.
void* D2xxResolve(void* module, const char* name);

// Takes the working folder out of the system's library search for the rest
// of the process (Windows; nothing elsewhere): run first thing at start, so
// that no library the program or Qt loads later (a plugin, a dependency, the
// D2XX library) is taken from the folder of a double-clicked file.
void RestrictLibrarySearch();
