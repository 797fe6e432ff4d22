#pragma once

#include <QDate>
#include <QString>
#include <cstdint>

// Names offered and refused by the save dialogs.

// The name Save As offers: the current file's when there is one, else one
// made from the governor's ID (0: none known) and the day, with `extension`
// ("TMV35-4660-2026-12-17.edt").
QString SuggestedFileName(const QString& currentPath, std::uint16_t deviceId, const QDate& day,
                          const QString& extension);

// A name no file on Windows can have: a device's (CON, PRN, AUX, NUL, COM1-9,
// LPT1-9, with any extension, in any case), or one with a character Windows
// refuses. Refused on every system, so that the file can go to Windows.
bool IsNameWindowsRefuses(const QString& fileName);
