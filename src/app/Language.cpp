#include "app/Language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QTranslator>

#include "app/UserSettings.h"
#include "platform/SystemText.h"

namespace {

const QString kLanguageKey = QStringLiteral("language");

QString Code(Language language) { return language == Language::Japanese ? QStringLiteral("ja") : QStringLiteral("en"); }

std::optional<Language> FromCode(const QString& code) {
    // "ja", "ja-JP", "ja_JP.UTF-8": only the language part counts.
    const QString part = code.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('_'), 0, 0).toLower();
    if (part == QLatin1String("ja")) return Language::Japanese;
    if (part == QLatin1String("en")) return Language::English;
    return std::nullopt;
}

// Installed while their language is shown: ours for English, Qt's own
// widgets' for Japanese (the source texts need no translation).
QTranslator& EnglishTranslator() {
    static QTranslator translator;
    return translator;
}

QTranslator& QtJapaneseTranslator() {
    static QTranslator translator;
    return translator;
}

Language g_current = Language::Japanese;

}  // namespace

Language ChooseLanguage(const QStringList& uiLanguages, std::optional<Language> stored) {
    if (stored) return *stored;
    for (const QString& code : uiLanguages) {
        if (const auto language = FromCode(code)) return *language;
    }
    return Language::English;
}

std::optional<Language> StoredLanguage() { return FromCode(UserSettings().value(kLanguageKey).toString()); }

void StoreLanguage(std::optional<Language> choice) {
    QSettings settings = UserSettings();
    if (choice) {
        settings.setValue(kLanguageKey, Code(*choice));
    } else {
        settings.remove(kLanguageKey);
    }
    settings.sync();
}

Language StartLanguage() { return ChooseLanguage(QLocale::system().uiLanguages(), StoredLanguage()); }

void ApplyLanguage(Language language) {
    QTranslator& english = EnglishTranslator();
    QTranslator& qtJapanese = QtJapaneseTranslator();
    QCoreApplication::removeTranslator(&english);
    QCoreApplication::removeTranslator(&qtJapanese);
    if (language == Language::English) {
        if (english.isEmpty()) (void)english.load(QStringLiteral(":/i18n/tavrin_en.qm"));
        QCoreApplication::installTranslator(&english);
    } else {
        // Without Qt's catalogue its widgets stay English; the window is still Japanese.
        if (qtJapanese.isEmpty()) (void)qtJapanese.load(QStringLiteral(":/i18n/qtbase_ja.qm"));
        QCoreApplication::installTranslator(&qtJapanese);
    }
    g_current = language;
    // The system's own texts (error texts, the loader's words) follow the window.
    platform::SetTextLanguage(language == Language::English ? platform::TextLanguage::English
                                                            : platform::TextLanguage::Japanese);
}

Language CurrentLanguage() { return g_current; }
