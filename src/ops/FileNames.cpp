/*
 * Builds the name a save dialog offers and tests a name against Windows' rules, by string work
 * alone: neither function looks at the disk or keeps state.
 */
#include "ops/FileNames.h"

#include <QFileInfo>

QString SuggestedFileName(const QString& currentPath, std::uint16_t deviceId, const QDate& day,
                          const QString& extension) {
    if (!currentPath.isEmpty()) {
        const QFileInfo current(currentPath);
        // completeBaseName drops the folder and just the last suffix: "/a/heli.v2.bak" with "edt"
        // gives "heli.v2.edt".
        return current.completeBaseName() + QLatin1Char('.') + extension;
    }
    QString name = QStringLiteral("TMV35-");
    // In decimal; an ID of 0 leaves out its dash too: "TMV35-2026-12-17.edt".
    if (deviceId != 0) name += QString::number(deviceId) + QLatin1Char('-');
    return name + day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('.') + extension;
}

bool IsNameWindowsRefuses(const QString& fileName) {
    if (fileName.isEmpty()) return true;
    for (const QChar c : fileName) {
        if (c.unicode() < 0x20 || QStringLiteral("<>:\"/\\|?*").contains(c)) return true;
    }
    // Windows drops trailing blanks and dots, and "CON.txt" is the device too.
    QString device = fileName.section(QLatin1Char('.'), 0, 0);
    while (device.endsWith(QLatin1Char(' '))) device.chop(1);
    device = device.toUpper();
    if (device == QLatin1String("CON") || device == QLatin1String("PRN") ||
        device == QLatin1String("AUX") || device == QLatin1String("NUL")) {
        return true;
    }
    // The length must be exactly four: "com1.txt" is refused, while "COM10" and "COM0" pass.
    if (device.size() == 4 &&
        (device.startsWith(QLatin1String("COM")) || device.startsWith(QLatin1String("LPT")))) {
        const QChar digit = device.at(3);
        // The superscript digits count as well.
        return (digit >= QLatin1Char('1') && digit <= QLatin1Char('9')) || digit == QChar(0x00B9) ||
               digit == QChar(0x00B2) || digit == QChar(0x00B3);
    }
    return false;
}
