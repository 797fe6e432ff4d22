#pragma once

#include <QString>
#include <QStringList>
#include <cstddef>
#include <vector>

#include "settings/SettingsImage.h"

class QDateTime;

// A setting as people read it: where the window shows it, under what label,
// and its value as the window shows it, in the window's language. The
// verification details, the comparisons, the settings sheet and the command
// line all take their texts from here, so none of them can say other than
// the window does.
struct SettingRow {
    int control = 0;  // the control that shows it (resource.h); 0 for a byte no control shows
    QString group;    // the window's section it is in ("ガバナーベーシック設定")
    QString label;    // its label in the window ("回転数設定1")
    QString value;    // as the window shows it ("8.00", "有効", "DG1")
    QString unit;     // the unit beside it ("rpm"); empty for none
    // The setting's bits as stored (a two-byte field as its number), and how
    // many hex digits they take: what tells apart two values shown alike.
    unsigned raw = 0;
    int rawDigits = 0;

    // The value with its unit: "1800 rpm".
    QString Shown() const { return unit.isEmpty() ? value : value + QLatin1Char(' ') + unit; }
};

// The gear ratio as the window shows it: two decimals ("8.00").
QString GearText(double ratio);
// A raw servo position as the window shows it: the magnitude of its percent.
int ServoRawToDisplay(int raw);

// Every setting the window shows, in the window's order (section by section,
// top to bottom, left to right).
std::vector<SettingRow> SettingRows(const SettingsImage& image);

// One byte of the settings that no control shows, by its number, its value in hex.
SettingRow ByteRow(const SettingsImage& image, std::size_t offset);

// The settings bytes (6..83) that differ between `a` and `b` in a bit no
// setting holds.
std::vector<std::size_t> UnshownDifferences(const SettingsImage& a, const SettingsImage& b);

// The value with the bits that tell it apart: "100 (raw 0x1840)".
QString ShownWithRaw(const SettingRow& row);

// One setting's rows across images (as SettingRows gives them), as shown side
// by side: where two of them hold different bits but show the same text
// (limit points, a value no item names), each carries its raw value too.
QStringList ShownApart(const std::vector<SettingRow>& across);

// A setting whose bytes differ between two images.
struct SettingChange {
    SettingRow
        from;    // the row as `from` shows it (its value with the raw one where both show alike)
    QString to;  // the value with its unit as `to` shows it
};

// The settings whose bytes differ between `from` and `to`, in the window's
// order, then the bytes that differ in a bit no setting holds: empty exactly
// when the settings bytes are equal. The ID, which names the governor, is not
// among them.
std::vector<SettingChange> SettingChanges(const SettingsImage& from, const SettingsImage& to);

// The sheet's heading, a line each: the title, the date, the file (empty:
// none, said as such; `unsaved`: the settings are not those in it, said
// beside its name) and the governor's ID.
QStringList SheetHeading(const SettingsImage& image, const QString& fileName, const QDateTime& when,
                         bool unsaved = false);

// The settings sheet as plain text: a title, the date, the file (empty: none),
// the governor's ID, then every setting section by section, the limit points
// last. Lines end in '\n'.
QString SheetText(const SettingsImage& image, const QString& fileName, const QDateTime& when,
                  bool unsaved = false);
