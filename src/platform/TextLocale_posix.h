#pragma once

#include <locale.h>

#include "platform/SystemText.h"

namespace platform {

// A locale whose messages are in `language` (for strerror_l, or for uselocale
// around a call that translates its words when asked, as dlerror does):
// "C" for English, "ja_JP.UTF-8" for Japanese where the system has it, else
// "C". Never freed.
locale_t TextLocale(TextLanguage language);

}  // namespace platform
