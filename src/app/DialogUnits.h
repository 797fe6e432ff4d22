#pragma once

#include <QFont>
#include <QRect>
#include <QSize>
#include <utility>
#include <vector>

class QWidget;

// The font the dialogs are laid out in; the first family present is used.
QFont DialogFont();

// Converts the geometry of `dialog`'s direct children, and the dialog's own
// size, from dialog units to pixels, the way the window system lays out the
// template in its own font: 6 x 13-pixel base units at 96 DPI, scaled by the
// screen's logical DPI.
void ApplyDialogUnits(QWidget* dialog);

// The template's base units in pixels at `dpiX` x `dpiY`: 6 x 13 at 96.
QSize BaseUnits(int dpiX, int dpiY);

// A page of controls whose geometry is in dialog units, kept so that the page
// can be laid out again at another scale (a smaller screen, another DPI).
class DialogTemplate {
public:
    // Takes the geometry of `page`'s direct children and of the page itself.
    explicit DialogTemplate(QWidget* page);

    // The page's pixel size with the base units of `dpiX` x `dpiY`.
    QSize SizeAt(int dpiX, int dpiY) const;
    // Places every control and sizes the page for `dpiX` x `dpiY`.
    void LayOut(int dpiX, int dpiY) const;

private:
    QWidget* m_page;
    QSize m_size;
    std::vector<std::pair<QWidget*, QRect>> m_controls;
};
