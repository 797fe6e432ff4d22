#include <dlfcn.h>

#include "link/D2xxLibrary.h"
#include "platform/TextLocale_posix.h"

const char* D2xxLibraryFileName() { return "libftd2xx.so"; }

namespace {

// dlerror() translates its words when it is asked, in the thread's locale.
std::string LoaderError(platform::TextLanguage language) {
    const locale_t previous = uselocale(platform::TextLocale(language));
    const char* why = dlerror();
    std::string text = why != nullptr ? why : "";
    uselocale(previous);
    return text;
}

void* Open() { return dlopen(D2xxLibraryFileName(), RTLD_NOW | RTLD_LOCAL); }

}  // namespace

void* D2xxLoadModule(bool& found, std::string& error) {
    // Bare name: the ordinary search (LD_LIBRARY_PATH, the cache, the system folders).
    void* module = Open();
    if (module != nullptr) return module;
    // Classified from the words in "C", the same on every system. Only this
    // says the library itself is nowhere; anything else names the file that
    // was found ("/usr/lib/libftd2xx.so: wrong ELF class"), a dependency of
    // it that is missing, or a file that may not be read.
    const std::string plain = LoaderError(platform::TextLanguage::English);
    found = plain.rfind(std::string(D2xxLibraryFileName()) +
                            ": cannot open shared object file: No such file or directory",
                        0) != 0;
    error = plain;
    if (const platform::TextLanguage language = platform::CurrentTextLanguage();
        language != platform::TextLanguage::English) {
        // The same failure once more, for the words in the window's language.
        module = Open();
        if (module == nullptr) error = LoaderError(language);
    }
    return module;
}

void* D2xxResolve(void* module, const char* name) { return dlsym(module, name); }

void RestrictLibrarySearch() {}  // the working folder is never searched here
