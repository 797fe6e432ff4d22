#pragma once

#include <QJsonArray>
#include <QJsonObject>

// The screens of Qt's offscreen platform, set while the program runs: each a
// JSON object with "name", "x", "y", "width" and "height" in the screen's own
// pixels, and "logicalDpi" (96 at 100 %). False on another platform.
bool SetOffscreenScreens(const QJsonArray& screens);
// The screens as they are now; empty on another platform.
QJsonArray OffscreenScreens();
// A screen of `width` x `height` pixels at `scale`, its left edge at `x`:
// the window system's DPI scaled, as Windows and X11 scale it.
QJsonObject OffscreenScreen(const QString& name, int x, int width, int height, double scale);
