#pragma once

#include <QJsonArray>
#include <QJsonObject>

class QScreen;

// The screens of Qt's offscreen platform, set while the program runs: each a
// JSON object with "name", "x", "y", "width" and "height" in the screen's own
// pixels, and "logicalDpi" (96 at 100 %). False on another platform.
bool SetOffscreenScreens(const QJsonArray& screens);
// The screens as they are now; empty on another platform.
QJsonArray OffscreenScreens();
// A screen of `width` x `height` pixels at `scale`, its left edge at `x`:
// the window system's DPI scaled, as Windows and X11 scale it.
QJsonObject OffscreenScreen(const QString& name, int x, int width, int height, double scale);
// A taskbar of `height` pixels (the screen's own) along `screen`'s bottom
// edge: its work area, as Windows gives it, until the screens are set again.
void SetTaskbar(QScreen* screen, int height);
class QWidget;
// One wheel notch (120, up; -120, down) over `widget`'s centre, as the window
// system delivers it: to whatever widget lies there, with Qt's focus rules.
void WindowSystemWheel(QWidget* widget, int delta);
