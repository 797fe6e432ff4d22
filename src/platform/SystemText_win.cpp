#include <windows.h>

#include "platform/SystemText.h"
#include "platform/WideText_win.h"

namespace platform {

namespace {

// The message table's text in one language only: no fallback to the
// thread's or the user's language, which is what must not show.
std::string MessageIn(DWORD error, WORD language) {
    wchar_t* text = nullptr;
    const DWORD n =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, language, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out = n != 0 && text != nullptr ? Utf8(text) : std::string();
    LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ')) out.pop_back();
    return out;
}

}  // namespace

std::string SystemErrorText(long error, TextLanguage language) {
    const WORD english = MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US);
    const WORD japanese = MAKELANGID(LANG_JAPANESE, SUBLANG_JAPANESE_JAPAN);
    const DWORD code = static_cast<DWORD>(error);
    if (language == TextLanguage::Japanese) {
        if (std::string text = MessageIn(code, japanese); !text.empty()) return text;
    }
    return MessageIn(code, english);
}

}  // namespace platform
