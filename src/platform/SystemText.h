#pragma once

#include <string>

namespace platform {

// The language of the system's own texts that the program shows (error
// texts, the library loader's words): the window's, whatever the system's.
enum class TextLanguage { English, Japanese };

// Set by the window whenever its language changes; English until then.
void SetTextLanguage(TextLanguage language);
TextLanguage CurrentTextLanguage();

// The system's text for an error number (errno on Linux, a system error code
// on Windows) in `language`, else in English; empty when the system has
// neither. UTF-8. On Linux the C library still lets a LANGUAGE variable
// that lists another language first choose the Japanese texts' language.
std::string SystemErrorText(long error, TextLanguage language);
inline std::string SystemErrorText(long error) { return SystemErrorText(error, CurrentTextLanguage()); }

}  // namespace platform
