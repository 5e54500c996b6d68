/*
 * Answers queries about the connected screens over a method channel. Each query picks one or more
 * QScreen pointers from Qt and passes them through describe(), which turns a screen into a map, or
 * into a null value when there is no screen. Nothing is cached, so a call reflects the screens as
 * Qt knows them at that moment.
 */
#include "screen_info_plugin.h"

#include "plugins/common/plugin_support.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWidget>

namespace {
using namespace embedding;

EncodableValue describe(const QScreen* s) {
    if (!s) return EncodableValue();
    const QRect g = s->geometry();
    // The available area leaves out space the desktop reserves, such as panels, so it can be
    // smaller than the geometry. Only its size is reported, not its origin.
    const QRect a = s->availableGeometry();
    return EncodableValue(plugins::makeMap({
        {"name", EncodableValue(s->name().toStdString())},
        {"x", EncodableValue(int32_t(g.x()))},
        {"y", EncodableValue(int32_t(g.y()))},
        {"width", EncodableValue(int32_t(g.width()))},
        {"height", EncodableValue(int32_t(g.height()))},
        {"availableWidth", EncodableValue(int32_t(a.width()))},
        {"availableHeight", EncodableValue(int32_t(a.height()))},
        {"devicePixelRatio", EncodableValue(s->devicePixelRatio())},
        {"logicalDpi", EncodableValue(s->logicalDotsPerInch())},
        {"physicalDpi", EncodableValue(s->physicalDotsPerInch())},
        {"refreshRate", EncodableValue(double(s->refreshRate()))},
        {"primary", EncodableValue(s == QGuiApplication::primaryScreen())},
    }));
}
}  // namespace

void registerScreenInfoPlugin(PluginRegistrar* registrar) {
    // The handler can outlive the window. QPointer turns null when the widget is destroyed, and
    // getWindowScreen then falls back to the primary screen.
    QPointer<QWidget> window(registrar->window());
    MethodChannel(registrar->messenger(), channels::kScreen)
        .setMethodCallHandler([window](const MethodCall& call, std::shared_ptr<MethodResult> result) {
            if (call.method == "getScreens") {
                EncodableList list;
                for (auto s : QGuiApplication::screens()) list.push_back(describe(s));
                result->success(EncodableValue(std::move(list)));
            } else if (call.method == "getPrimaryScreen") {
                result->success(describe(QGuiApplication::primaryScreen()));
            } else if (call.method == "getWindowScreen") {
                result->success(describe(window ? window->screen() : QGuiApplication::primaryScreen()));
            } else {
                result->notImplemented();
            }
        });
}
