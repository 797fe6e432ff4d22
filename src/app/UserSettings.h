#pragma once

#include <QSettings>

// What Tavrin keeps for the next start (the language chosen, the folder of
// the last settings file), in its own file: ~/.config/Tavrin/Tavrin.ini,
// %APPDATA%\Tavrin\Tavrin.ini. The framework's key name holds nothing.
QSettings UserSettings();
