#pragma once

#include <gtest/gtest.h>

#include <QLatin1String>
#include <QString>
#include <QStringList>
#include <map>

// A sheet's settings read back from its text after the heading lines:
// "section/label" -> the value with its unit. A line that is no setting, or a
// setting said twice, fails the test.
inline std::map<QString, QString> SheetSettings(const QStringList& lines) {
    std::map<QString, QString> found;
    QString section;
    for (const QString& line : lines) {
        if (line.isEmpty()) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1String(": "));
        EXPECT_GT(colon, 0) << "no setting: " << line.toStdString();
        if (colon <= 0) continue;
        EXPECT_TRUE(found.emplace(section + QLatin1Char('/') + line.left(colon), line.mid(colon + 2)).second)
            << "twice: " << line.toStdString();
    }
    return found;
}
