#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QFont>
#include <QLineF>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <vector>

#include "settings/SettingsImage.h"

class QLocale;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

// The settings sheet on one page, as the PDF export and the printer draw it:
// the heading, then every setting section by section (label, value, unit),
// the limit points last. Its texts come from the settings' model
// (settings/SettingRows.h), in the window's language.

// The paper the sheet is first laid out for: Letter where the locale
// measures in US units, A4 everywhere else.
QPageSize SheetPageSize(const QLocale& locale);

// Paper and margins for a fresh device.
void SetUpSheetPage(QPagedPaintDevice& device, const QLocale& locale);

struct SheetContent {
    SettingsImage image;
    QString fileName;  // the settings file's name, empty: not saved
    QDateTime when;
    bool unsaved = false;  // the settings differ from those in the file
};

struct SheetLayout {
    struct Text {
        QString text;
        QRectF rect;
        QFont font;
        int flags = 0;  // Qt::AlignmentFlag and Qt::TextFlag
    };
    std::vector<Text> texts;
    std::vector<QLineF> rules;  // a thin line under each setting
    QRectF page;                // the area that may be drawn on
    double pointSize = 0;       // the settings' size; smaller than the first choice when the page is full
    bool fits = false;          // everything inside `page` (also at the smallest size)
};

// Where everything goes on `device`'s page, measured with its fonts. The
// sizes shrink until the sheet fits its page.
SheetLayout LayOutSheet(const SheetContent& content, QPaintDevice& device);

void PaintSheet(QPainter& painter, const SheetLayout& layout);

// `pdf` (as QPdfWriter wrote it) with the Unicode maps of its fonts telling
// the CJK ideographs, not the radicals of the same shape: Qt maps a glyph to
// the lowest character the font draws with it, and Noto CJK draws 日 (U+65E5)
// and the Kangxi radical ⽇ (U+2F47) alike, so that a reader copying or
// searching the text found radicals. Every byte stays where it was.
QByteArray WithIdeographsInItsTextMaps(QByteArray pdf);

// The whole sheet onto one page of `device`, which starts and ends here;
// false when nothing could be drawn on it.
bool DrawSheet(QPagedPaintDevice& device, const SheetContent& content);
