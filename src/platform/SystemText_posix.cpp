#include <string.h>

#include "platform/TextLocale_posix.h"

namespace platform {

locale_t TextLocale(TextLanguage language) {
    // Plain "C": gettext ignores LANGUAGE there only, so English stays English.
    static const locale_t english = newlocale(LC_ALL_MASK, "C", nullptr);
    static const locale_t japanese = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", nullptr);
    return language == TextLanguage::Japanese && japanese != nullptr ? japanese : english;
}

std::string SystemErrorText(long error, TextLanguage language) {
    const locale_t locale = TextLocale(language);
    if (locale == nullptr) return std::string();
    return strerror_l(static_cast<int>(error), locale);
}

}  // namespace platform
