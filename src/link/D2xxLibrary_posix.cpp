#include <dlfcn.h>

#include "link/D2xxLibrary.h"

const char* D2xxLibraryFileName() { return "libftd2xx.so"; }

void* D2xxLoadModule(bool& found, std::string& error) {
    // Bare name: the ordinary search (LD_LIBRARY_PATH, the cache, the system folders).
    void* module = dlopen(D2xxLibraryFileName(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : "";
        // Only this says the library itself is nowhere; anything else names
        // the file that was found ("/usr/lib/libftd2xx.so: wrong ELF class")
        // or a dependency of it that is missing.
        found = error.rfind(std::string(D2xxLibraryFileName()) + ": cannot open shared object file", 0) != 0;
    }
    return module;
}

void* D2xxResolve(void* module, const char* name) { return dlsym(module, name); }
