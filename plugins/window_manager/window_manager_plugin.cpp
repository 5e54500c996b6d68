/*
 * Lets the application drive its host window over a method channel and hear back from it. Calls
 * pass through one handler, which reads or changes the QWidget directly and answers before it
 * returns; in the other direction an event filter reports close, focus and blur as onWindowEvent.
 * The two sides share the prevent-close flag, which the handler sets and the filter reads when a
 * close event arrives. Window and watcher are held by guarded pointers, and a call made after
 * either is destroyed gets the error no_window.
 */
#include "window_manager_plugin.h"

#include "plugins/common/plugin_support.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QTimer>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {
using namespace embedding;

// Watches the host window: with prevent-close on, a close request is refused
// and reported to the application as the event "close".
class WindowWatcher : public QObject {
public:
    // The parent owns the watcher and deletes it. With a null window no filter is installed, so no
    // events are reported.
    WindowWatcher(QWidget* window, BinaryMessenger* messenger, QObject* parent)
        : QObject(parent), window_(window), channel_(messenger, channels::kWindowManager) {
        if (window_) window_->installEventFilter(this);
    }
    bool preventClose = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_) return false;
        switch (event->type()) {
        case QEvent::Close:
            if (preventClose) {
                // A close event starts out accepted, so swallowing it without ignore() would still
                // let Qt close the window. Returning true then keeps the window's own closeEvent
                // from running.
                event->ignore();
                channel_.invokeMethod("onWindowEvent", EncodableValue("close"));
                return true;
            }
            break;
        case QEvent::WindowActivate: channel_.invokeMethod("onWindowEvent", EncodableValue("focus")); break;
        case QEvent::WindowDeactivate: channel_.invokeMethod("onWindowEvent", EncodableValue("blur")); break;
        default: break;
        }
        // Focus and blur are only observed; returning false lets the window handle them as usual.
        return false;
    }

private:
    QPointer<QWidget> window_;
    MethodChannel channel_;
};

}  // namespace

void registerWindowManagerPlugin(PluginRegistrar* registrar) {
    QPointer<QWidget> window(registrar->window());
    auto watcher = new WindowWatcher(window, registrar->messenger(), registrar->owner());
    QPointer<WindowWatcher> w(watcher);
    MethodChannel(registrar->messenger(), channels::kWindowManager)
        .setMethodCallHandler([window, w](const MethodCall& call, std::shared_ptr<MethodResult> result) {
            if (!window || !w) {
                result->error("no_window", std::string("The window is gone"));
                return;
            }
            const auto& a = call.arguments;
            const std::string& m = call.method;
            if (m == "ensureInitialized") {
                // The window exists from the host's start; nothing to wait for.
                result->success();
            } else if (m == "setTitle") {
                auto t = plugins::stringArg(a, "title");
                // The title may come under its key or as the bare argument; the key is tried
                // first.
                if (!t) t = plugins::stringArg(a);
                if (!t) return result->error("argument_error", std::string("A title is required"));
                window->setWindowTitle(QString::fromStdString(*t));
                result->success();
            } else if (m == "getTitle") {
                result->success(EncodableValue(window->windowTitle().toStdString()));
            } else if (m == "setSize") {
                auto wd = plugins::numberArg(a, "width"), ht = plugins::numberArg(a, "height");
                if (!wd || !ht || *wd <= 0 || *ht <= 0)
                    return result->error("argument_error", std::string("A positive width and height are required"));
                // Fractions are cut off, so a width of 800.9 becomes 800.
                window->resize(int(*wd), int(*ht));
                result->success();
            } else if (m == "getSize") {
                result->success(EncodableValue(plugins::makeMap({{"width", EncodableValue(double(window->width()))},
                                                                 {"height", EncodableValue(double(window->height()))}})));
            } else if (m == "setPosition") {
                auto x = plugins::numberArg(a, "x"), y = plugins::numberArg(a, "y");
                if (!x || !y) return result->error("argument_error", std::string("x and y are required"));
                // Negative values are allowed, since a screen left of or above the primary one has
                // negative coordinates.
                window->move(int(*x), int(*y));
                result->success();
            } else if (m == "getPosition") {
                // x() and y() include the window frame, as move() does, so a position read here
                // can be passed back to setPosition. width() and height() leave the frame out.
                result->success(EncodableValue(plugins::makeMap({{"x", EncodableValue(double(window->x()))},
                                                                 {"y", EncodableValue(double(window->y()))}})));
            } else if (m == "focus") {
                // A minimized window comes back first; raising alone leaves it in the task bar.
                if (window->isMinimized()) window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
                window->raise();
                window->activateWindow();
                result->success();
            } else if (m == "isFocused") {
                result->success(EncodableValue(window->isActiveWindow()));
            } else if (m == "setPreventClose") {
                // The keyed value wins over a bare one; with neither given, prevent-close is
                // turned off.
                w->preventClose = plugins::boolArg(a, "preventClose").value_or(plugins::boolArg(a).value_or(false));
                result->success();
            } else if (m == "isPreventClose") {
                result->success(EncodableValue(w->preventClose));
            } else if (m == "isVisible") {
                result->success(EncodableValue(window->isVisible()));
            } else if (m == "exit") {
                // Ends the program with the given code (a start-up that failed ends with 1).
                const int code = int(plugins::numberArg(a, "code").value_or(plugins::numberArg(a).value_or(0)));
                result->success();
                // The exit waits for a later turn of the event loop, so the answer above is given
                // before the loop is told to end.
                QTimer::singleShot(0, qApp, [code] { QCoreApplication::exit(code); });
            } else if (m == "close") {
                // Closing asked for by the application itself is never held back.
                w->preventClose = false;
                // With the flag cleared, the filter lets this close event through. The flag stays
                // off afterwards until setPreventClose sets it again.
                window->close();
                result->success();
            } else {
                result->notImplemented();
            }
        });
}
