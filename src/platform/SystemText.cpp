/*
 * Keeps the chosen text language in one process-wide atomic, so setting it on one thread and
 * reading it on another needs no lock. The one-argument SystemErrorText reads it at each call, so
 * a change affects only texts fetched afterwards.
 */
#include "platform/SystemText.h"

#include <atomic>

namespace platform {

namespace {
std::atomic<TextLanguage> g_language{TextLanguage::English};
}  // namespace

void SetTextLanguage(TextLanguage language) { g_language.store(language); }

TextLanguage CurrentTextLanguage() { return g_language.load(); }

}  // namespace platform
