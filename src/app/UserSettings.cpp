#include "app/UserSettings.h"

QSettings UserSettings() {
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tavrin"), QStringLiteral("Tavrin"));
}
