#include "ops/SheetPage.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

#include "app/DialogUnits.h"
#include "res/resource.h"
#include "settings/SettingRows.h"

namespace {

// The settings' size in points, and the smallest it shrinks to; the title and
// the section titles are larger in proportion.
constexpr double kFirstPointSize = 10.0;
constexpr double kSmallestPointSize = 5.0;
constexpr double kPointSizeStep = 0.25;
constexpr double kTitleScale = 1.6;
constexpr double kSectionScale = 1.15;
constexpr double kRowSpacing = 1.15;  // of a line's height
constexpr double kMarginMm = 15.0;

struct Section {
    QString title;
    std::vector<SettingRow> rows;
};

// The settings as the window groups them; the ID is in the heading.
std::vector<Section> Sections(const SettingsImage& image) {
    std::vector<Section> sections;
    for (const SettingRow& row : SettingRows(image)) {
        if (row.control == IDC_DEVICE_ID) continue;
        if (sections.empty() || sections.back().title != row.group) sections.push_back({row.group, {}});
        sections.back().rows.push_back(row);
    }
    return sections;
}

QFont SheetFont(double pointSize, bool bold) {
    // The window's family choice: a Japanese font wherever the window has one.
    QFont font = DialogFont();
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    // Glyphs straight from the font's character map: shaped text may use
    // glyphs that the PDF's Unicode map leaves out (with Noto CJK, digits
    // after letters went missing from the text a reader copies).
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

SheetLayout Place(const QStringList& heading, const std::vector<Section>& sections, QPaintDevice& device,
                  double pointSize) {
    SheetLayout layout;
    layout.page = QRectF(0, 0, device.width(), device.height());
    layout.pointSize = pointSize;
    const double width = layout.page.width();

    const QFont title = SheetFont(pointSize * kTitleScale, true);
    const QFont sectionFont = SheetFont(pointSize * kSectionScale, true);
    const QFont body = SheetFont(pointSize, false);
    const QFontMetricsF titleMetrics(title, &device);
    const QFontMetricsF sectionMetrics(sectionFont, &device);
    const QFontMetricsF bodyMetrics(body, &device);
    const double line = bodyMetrics.height();

    double y = 0;
    // A heading line wraps where it is longer than the page is wide (a long file name).
    const auto addWrapped = [&](const QString& text, const QFont& font, const QFontMetricsF& metrics) {
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;
        const QRectF needed = metrics.boundingRect(QRectF(0, y, width, 1e9), flags, text);
        layout.texts.push_back({text, QRectF(0, y, width, needed.height()), font, flags});
        y += needed.height();
    };
    for (qsizetype i = 0; i < heading.size(); ++i) {
        if (i == 0) {
            addWrapped(heading[i], title, titleMetrics);
            y += line * 0.4;
        } else {
            addWrapped(heading[i], body, bodyMetrics);
        }
    }

    // One table for all sections, so that the values line up down the page.
    double labelWidth = 0;
    double valueWidth = 0;
    double unitWidth = 0;
    for (const Section& section : sections) {
        for (const SettingRow& row : section.rows) {
            labelWidth = std::max(labelWidth, bodyMetrics.horizontalAdvance(row.label));
            valueWidth = std::max(valueWidth, bodyMetrics.horizontalAdvance(row.value));
            unitWidth = std::max(unitWidth, bodyMetrics.horizontalAdvance(row.unit));
        }
    }
    const double gap = line;
    const double valueX = labelWidth + gap;
    const double unitX = valueX + valueWidth + gap / 3;
    const double tableWidth = unitX + unitWidth;
    const double rowHeight = line * kRowSpacing;
    const double sectionHeight = sectionMetrics.height() * kRowSpacing;
    const int rowFlags = Qt::AlignVCenter | Qt::TextSingleLine;

    for (const Section& section : sections) {
        y += line * 0.8;
        layout.texts.push_back({section.title, QRectF(0, y, width, sectionHeight), sectionFont,
                                Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine});
        y += sectionHeight;
        layout.rules.emplace_back(0, y, tableWidth, y);
        for (const SettingRow& row : section.rows) {
            layout.texts.push_back({row.label, QRectF(0, y, labelWidth, rowHeight), body, Qt::AlignLeft | rowFlags});
            layout.texts.push_back(
                {row.value, QRectF(valueX, y, valueWidth, rowHeight), body, Qt::AlignRight | rowFlags});
            if (!row.unit.isEmpty()) {
                layout.texts.push_back(
                    {row.unit, QRectF(unitX, y, unitWidth, rowHeight), body, Qt::AlignLeft | rowFlags});
            }
            y += rowHeight;
            layout.rules.emplace_back(0, y, tableWidth, y);
        }
    }
    layout.fits = y <= layout.page.height() && tableWidth <= width;
    return layout;
}

// The ideograph of the same shape as a radical ("⽇" -> "日"), as four hex
// digits; empty for any other character.
QByteArray IdeographOf(const QByteArray& hex) {
    const uint code = hex.toUInt(nullptr, 16);
    if (code < 0x2E80 || code > 0x2FDF) return QByteArray();
    const QString same = QChar(static_cast<char16_t>(code)).decomposition();
    if (same.size() != 1) return QByteArray();
    return QByteArray::number(same.at(0).unicode(), 16).toUpper().rightJustified(4, '0');
}

// One line of a ToUnicode map: "<glyph> <glyph> <char>", or
// "<first> <last> [<char> <char> ...]". A range of consecutive characters
// ("<first> <last> <char>", first before last) is left as it is.
QByteArray FixMapLine(const QByteArray& line) {
    static const QRegularExpression entry(QStringLiteral("^<([0-9A-F]{4})> <([0-9A-F]{4})> (.*)$"));
    const QRegularExpressionMatch match = entry.match(QString::fromLatin1(line));
    if (!match.hasMatch()) return line;
    const bool single = match.captured(1) == match.captured(2);
    const bool list = match.captured(3).startsWith(QLatin1Char('['));
    if (!single && !list) return line;
    QByteArray fixed = line;
    for (qsizetype at = match.capturedStart(3); (at = fixed.indexOf('<', at)) >= 0; at += 6) {
        const QByteArray same = IdeographOf(fixed.mid(at + 1, 4));
        if (!same.isEmpty()) fixed.replace(at + 1, 4, same);
    }
    return fixed;
}

}  // namespace

QByteArray WithIdeographsInItsTextMaps(QByteArray pdf) {
    static const QByteArray begin("begincmap\n");
    static const QByteArray end("endcmap");
    for (qsizetype from = pdf.indexOf(begin); from >= 0; from = pdf.indexOf(begin, from)) {
        const qsizetype to = pdf.indexOf(end, from);
        if (to < 0) break;
        for (qsizetype line = from; line < to;) {
            const qsizetype next = std::min(pdf.indexOf('\n', line) + 1, to);
            if (next <= line) break;
            const QByteArray text = pdf.mid(line, next - line - 1);
            const QByteArray fixed = FixMapLine(text);
            if (fixed.size() == text.size()) pdf.replace(line, text.size(), fixed);
            line = next;
        }
        from = to;
    }
    return pdf;
}

QPageSize SheetPageSize(const QLocale& locale) {
    return QPageSize(locale.measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter : QPageSize::A4);
}

void SetUpSheetPage(QPagedPaintDevice& device, const QLocale& locale) {
    device.setPageLayout(QPageLayout(SheetPageSize(locale), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
}

SheetLayout LayOutSheet(const SheetContent& content, QPaintDevice& device) {
    const QStringList heading =
        SheetHeading(content.image, content.fileName, content.when, content.unsaved);
    const std::vector<Section> sections = Sections(content.image);
    SheetLayout layout;
    for (double size = kFirstPointSize; size >= kSmallestPointSize; size -= kPointSizeStep) {
        layout = Place(heading, sections, device, size);
        if (layout.fits) break;
    }
    return layout;
}

void PaintSheet(QPainter& painter, const SheetLayout& layout) {
    painter.save();
    // A hairline a fifth of a millimetre wide, in grey.
    QPen rule(QColor(160, 160, 160));
    rule.setWidthF(painter.device()->logicalDpiY() * 0.2 / 25.4);
    painter.setPen(rule);
    for (const QLineF& line : layout.rules) painter.drawLine(line);
    painter.setPen(Qt::black);
    for (const SheetLayout::Text& text : layout.texts) {
        painter.setFont(text.font);
        painter.drawText(text.rect, text.flags, text.text);
    }
    painter.restore();
}

bool DrawSheet(QPagedPaintDevice& device, const SheetContent& content) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    PaintSheet(painter, LayOutSheet(content, device));
    return painter.end();
}
