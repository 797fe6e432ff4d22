#pragma once

#include <QFont>

class QWidget;

// The font the dialogs are laid out in; the first family present is used.
QFont DialogFont();

// Converts the geometry of `dialog`'s direct children, and the dialog's own
// size, from dialog units to pixels, the way the window system lays out the
// template in its own font: 6 x 13-pixel base units at 96 DPI, scaled by the
// screen's logical DPI. `top` pixels are kept free above (menu).
void ApplyDialogUnits(QWidget* dialog, int top = 0);
