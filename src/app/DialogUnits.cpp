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

void ApplyDialogUnits(QWidget* dialog, int top) {
    // The template's own base units, 6 x 13 pixels at 96 DPI, scaled to the
    // screen: the window keeps the template's size whatever font stands in.
    const int baseX = MulDiv(kBaseUnitX, dialog->logicalDpiX(), 96);
    const int baseY = MulDiv(kBaseUnitY, dialog->logicalDpiY(), 96);
    const auto toPixels = [&](const QRect& r) {
        return QRect(MulDiv(r.x(), baseX, 4), MulDiv(r.y(), baseY, 8) + top, MulDiv(r.width(), baseX, 4),
                     MulDiv(r.height(), baseY, 8));
    };
    for (QWidget* child : dialog->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child->isWindow() || child->property("tavrinPlaced").toBool()) continue;
        child->setGeometry(toPixels(child->geometry()));
    }
    const QRect size = toPixels(QRect(0, 0, dialog->width(), dialog->height()));
    dialog->setFixedSize(size.width(), size.height() + top);
}
