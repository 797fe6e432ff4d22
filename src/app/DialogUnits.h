#pragma once

#include <QFont>

class QWidget;

// The font the dialogs are laid out in; the first family present is used.
QFont DialogFont();

// Converts the geometry of `dialog`'s direct children, and the dialog's own
// size, from dialog units to pixels of the dialog's font, the way the window
// system lays out a dialog template. `top` pixels are kept free above (menu).
void ApplyDialogUnits(QWidget* dialog, int top = 0);
