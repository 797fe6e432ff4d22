/*
 * Lets tests shape the screens of Qt's offscreen platform and inject window-system events. Reading
 * or replacing the screen list goes through two functions the platform plugin hands out by name; a
 * replacement reads the whole configuration, swaps one key and sets it back. The taskbar and wheel
 * helpers queue an event and flush it, so its effects can be checked as soon as they return.
 */
#include "support/OffscreenScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qplatformscreen.h>
#include <qpa/qwindowsysteminterface.h>

namespace {

// The offscreen platform's own entry points, reached by name.
using GetConfiguration = QJsonObject (*)(QPlatformNativeInterface*);
using SetConfiguration = void (*)(const QJsonObject&, QPlatformNativeInterface*);

// Null on any other platform, so callers must test the pointer before calling through it.
void* Function(const char* name) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) return nullptr;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    return native != nullptr ? native->nativeResourceForIntegration(name) : nullptr;
}

}  // namespace

QJsonArray OffscreenScreens() {
    const auto get = reinterpret_cast<GetConfiguration>(Function("configuration"));
    return get != nullptr ? get(QGuiApplication::platformNativeInterface())[QLatin1String("screens")].toArray()
                          : QJsonArray();
}

bool SetOffscreenScreens(const QJsonArray& screens) {
    const auto get = reinterpret_cast<GetConfiguration>(Function("configuration"));
    const auto set = reinterpret_cast<SetConfiguration>(Function("setConfiguration"));
    if (get == nullptr || set == nullptr) return false;
    QPlatformNativeInterface* native = QGuiApplication::platformNativeInterface();
    QJsonObject configuration = get(native);
    configuration[QLatin1String("screens")] = screens;
    set(configuration, native);
    return true;
}

// The scale travels as logical DPI over a base of 96 while dpr stays 1: a scale of 1.5 gives 144.
QJsonObject OffscreenScreen(const QString& name, int x, int width, int height, double scale) {
    return QJsonObject{{QLatin1String("name"), name},        {QLatin1String("x"), x},
                       {QLatin1String("y"), 0},              {QLatin1String("width"), width},
                       {QLatin1String("height"), height},    {QLatin1String("logicalDpi"), qRound(96 * scale)},
                       {QLatin1String("logicalBaseDpi"), 96}, {QLatin1String("dpr"), 1.0}};
}

void SetTaskbar(QScreen* screen, int height) {
    const QRect native = screen->handle()->geometry();
    // Only the available area loses height at the bottom; the full geometry is passed unchanged. A
    // screen 1080 high with a bar of 40 keeps 1040.
    QWindowSystemInterface::handleScreenGeometryChange(screen, native, native.adjusted(0, 0, 0, -height));
    QWindowSystemInterface::flushWindowSystemEvents();
}

void WindowSystemWheel(QWidget* widget, int delta) {
    QWidget* top = widget->window();
    const QPoint local = widget->mapTo(top, widget->rect().center());
    // The delta goes in as an angle delta; the pixel delta stays null.
    QWindowSystemInterface::handleWheelEvent(top->windowHandle(), QPointF(local),
                                             QPointF(top->mapToGlobal(local)), QPoint(), QPoint(0, delta));
    QWindowSystemInterface::flushWindowSystemEvents();
}
