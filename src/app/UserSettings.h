#pragma once

#include <QSettings>
#include <QString>

// What Tavrin keeps for the next start (the language chosen, the folder of
// the last settings file, the adapter chosen), in its own file:
// ~/.config/Tavrin/Tavrin.ini, %APPDATA%\Tavrin\Tavrin.ini. The framework's
// key name holds nothing.
QSettings UserSettings();

// The adapter chosen in Connection > Adapter, by AdapterInfo::Key(); empty
// when none was chosen.
QString StoredAdapter();
void StoreAdapter(const QString& key);
