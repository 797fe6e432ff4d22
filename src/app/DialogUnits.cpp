#include "app/DialogUnits.h"

#include <QFontMetrics>
#include <QWidget>

QFont DialogFont() {
    QFont font;
    font.setFamilies({QStringLiteral("MS UI Gothic"), QStringLiteral("Yu Gothic UI"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans CJK")});
    font.setPointSize(8);
    return font;
}

namespace {

int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    return static_cast<int>((product + (product >= 0 ? denominator / 2 : -denominator / 2)) /
                            denominator);
}

}  // namespace

void ApplyDialogUnits(QWidget* dialog, int top) {
    const QFontMetrics metrics(dialog->font());
    // Average width of the Latin letters, rounded, as the window system measures it.
    const int letters =
        metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    const int baseX = (letters / 26 + 1) / 2;
    const int baseY = metrics.height();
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
