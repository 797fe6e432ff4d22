/*
 * Keeps the adapter choice in a per-user INI file, opened through a fresh QSettings on each call;
 * a missing key reads as an empty string.
 */
#include "app/UserSettings.h"

QSettings UserSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tavrin"), QStringLiteral("Tavrin"));
}

namespace {
const QString kAdapterKey = QStringLiteral("adapter");
}  // namespace

QString StoredAdapter() { return UserSettings().value(kAdapterKey).toString(); }

void StoreAdapter(const QString& key) {
    QSettings settings = UserSettings();
    settings.setValue(kAdapterKey, key);
    settings.sync();
}
