#include "host_window.h"

#include "plugin_registrant.h"
#include "window_geometry.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace host {

HostWindow::HostWindow(embedding::EngineProject project) : project_(std::move(project)) {
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

HostWindow::~HostWindow() {
    // The engine (and the view it owns) goes before the window.
    if (engine_) {
        if (auto v = engine_->view()) v->setParent(nullptr);
        engine_.reset();
    }
}

bool HostWindow::openWindow(const QString& title, const QPoint& origin, const QSize& size, QString* error) {
    setWindowTitle(title);
    QScreen* screen = QGuiApplication::screenAt(origin);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const double dpi = screenDpi(screen);
    const QRect physical = scaledGeometry(QRect(origin, size), dpi);
    // Qt positions widgets in device-independent pixels; convert back so the
    // native window ends up at the physical geometry.
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    setGeometry(qRound(physical.x() / ratio), qRound(physical.y() / ratio), qRound(physical.width() / ratio),
                qRound(physical.height() / ratio));
    return afterCreate(error);
}

bool HostWindow::afterCreate(QString* error) {
    engine_ = embedding::Engine::create(project_, this, error);
    if (!engine_ || !engine_->view()) {
        engine_.reset();
        return false;
    }
    connect(engine_.get(), &embedding::Engine::startFailed, this, &HostWindow::startFailed);
    RegisterAllPlugins(engine_.get());
    auto view = engine_->view();
    layout()->addWidget(view);
    view->resize(size());
    view->setFocus();
    view->addNextFrameCallback([this] { reveal(); });
    view->forceRedraw();
    return true;
}

void HostWindow::reveal() {
    // Always the normal state, whatever the launcher asked for.
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen));
    show();
    revealed_ = true;
    if (engine_ && engine_->view()) engine_->view()->setFocus();
    // The frame's colours only show around the view; asking the desktop for
    // them (a bus round trip) waits until the window is up.
    QTimer::singleShot(0, this, [this] { applySystemTheme(); });
    Q_EMIT revealed();
}

bool HostWindow::event(QEvent* e) {
    switch (e->type()) {
    case QEvent::ThemeChange:
    case QEvent::ApplicationPaletteChange:
        // The application sets its palette before its first frame; asking the
        // desktop then would hold that frame up for bus round trips, and the
        // reveal asks once anyway.
        if (revealed_) applySystemTheme();
        break;
    case QEvent::WindowActivate:
        // Coming back to the window, Qt gives the focus back to the widget
        // that held it (the till's scan or amount field); the view takes it
        // only when nothing inside it did, so keys always land somewhere.
        if (engine_ && engine_->view()) {
            QWidget* view = engine_->view();
            QWidget* held = focusWidget();
            if (!held || (held != view && !view->isAncestorOf(held))) view->setFocus();
        }
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

std::optional<bool> HostWindow::systemPrefersDark() {
    const QByteArray forced = qgetenv("TAVU_COLOR_SCHEME");
    if (forced == "dark") return true;
    if (forced == "light") return false;
    // The desktop portal's appearance setting: 1 prefers dark, 2 prefers light.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return std::nullopt;
    // A plain method call: an interface object would first introspect the
    // portal and watch its name, two more round trips for one setting.
    QDBusMessage read = QDBusMessage::createMethodCall("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                                       "org.freedesktop.portal.Settings", "Read");
    read << QStringLiteral("org.freedesktop.appearance") << QStringLiteral("color-scheme");
    QDBusReply<QDBusVariant> reply = bus.call(read, QDBus::Block, 300);
    if (!reply.isValid()) return std::nullopt;
    QVariant v = reply.value().variant();
    if (v.canConvert<QDBusVariant>()) v = v.value<QDBusVariant>().variant();
    bool ok = false;
    const uint scheme = v.toUInt(&ok);
    if (!ok || scheme == 0) return std::nullopt;
    return scheme == 1;
}

// The frame itself belongs to the window manager here; the window follows the
// preference with its own palette, which the area around the view shows.
void HostWindow::applySystemTheme() {
    auto pref = systemPrefersDark();
    if (!pref) return;
    if (*pref == dark_ && property("themeApplied").toBool()) return;
    dark_ = *pref;
    setProperty("themeApplied", true);
    QPalette p = palette();
    p.setColor(QPalette::Window, dark_ ? QColor(0x20, 0x20, 0x20) : QColor(0xF3, 0xF3, 0xF3));
    p.setColor(QPalette::WindowText, dark_ ? Qt::white : Qt::black);
    setPalette(p);
    setAutoFillBackground(true);
}

}  // namespace host
