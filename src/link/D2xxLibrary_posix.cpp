#include <dlfcn.h>

#include "link/D2xxLibrary.h"

const char* D2xxLibraryFileName() { return "libftd2xx.so"; }

void* D2xxLoadModule() {
    // Bare name: the ordinary search (LD_LIBRARY_PATH, the cache, the system folders).
    return dlopen(D2xxLibraryFileName(), RTLD_NOW | RTLD_LOCAL);
}

void* D2xxResolve(void* module, const char* name) { return dlsym(module, name); }
