#include "app/DialogUnits.h"

#include <QWidget>

QFont DialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("Yu Gothic UI"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK")});
    // 11 pixels at 96 DPI, as the template's font is drawn there. The rows of
    // the template are 13 pixels; at this size a substituted font with a
    // taller line (Noto CJK's is 16 pixels) still draws its glyphs inside them.
    font.setPointSizeF(8.25);
    return font;
}

namespace {

// The base units of the template's font (MS UI Gothic, 8 pt) at 96 DPI.
constexpr int kBaseUnitX = 6;
constexpr int kBaseUnitY = 13;

int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product + (product >= 0 ? denominator / 2 : -denominator / 2)) /
                            denominator);
}

}  // namespace

QSize BaseUnits(int dpiX, int dpiY) { return {MulDiv(kBaseUnitX, dpiX, 96), MulDiv(kBaseUnitY, dpiY, 96)}; }

namespace {

// Dialog units to pixels with the template's base units at `dpiX` x `dpiY`.
QRect ToPixels(const QRect& r, int dpiX, int dpiY) {
    const QSize base = BaseUnits(dpiX, dpiY);
    const int baseX = base.width();
    const int baseY = base.height();
    return QRect(MulDiv(r.x(), baseX, 4), MulDiv(r.y(), baseY, 8), MulDiv(r.width(), baseX, 4),
                 MulDiv(r.height(), baseY, 8));
}

}  // namespace

void ApplyDialogUnits(QWidget* dialog) {
    // The template's own base units, 6 x 13 pixels at 96 DPI, scaled to the
    // screen: the window keeps the template's size whatever font stands in.
    DialogTemplate(dialog).LayOut(dialog->logicalDpiX(), dialog->logicalDpiY());
}

DialogTemplate::DialogTemplate(QWidget* page) : m_page(page), m_size(page->size()) {
    for (QWidget* child : page->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) m_controls.emplace_back(child, child->geometry());
    }
}

QSize DialogTemplate::SizeAt(int dpiX, int dpiY) const {
    return ToPixels(QRect(QPoint(), m_size), dpiX, dpiY).size();
}

void DialogTemplate::LayOut(int dpiX, int dpiY) const {
    for (const auto& [control, units] : m_controls) control->setGeometry(ToPixels(units, dpiX, dpiY));
    m_page->setFixedSize(SizeAt(dpiX, dpiY));
}
