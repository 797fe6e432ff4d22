#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The window's language. Japanese is the language of the source texts;
// English comes from the compiled translation.
enum class Language { Japanese, English };

// The language to show: the user's stored choice, else whichever of Japanese
// and English comes first among the system's UI languages ("ja-JP", "en_US",
// ...), else English.
Language ChooseLanguage(const QStringList& uiLanguages, std::optional<Language> stored);

// The choice kept for the next start; none means "follow the system". It is
// the only value the program keeps.
std::optional<Language> StoredLanguage();
void StoreLanguage(std::optional<Language> choice);

// The language the program starts in: the stored choice or the system's.
Language StartLanguage();

// Installs the translations of `language`, the program's own and Qt's, in
// place of the previous ones; every window then gets a LanguageChange event.
void ApplyLanguage(Language language);
Language CurrentLanguage();
