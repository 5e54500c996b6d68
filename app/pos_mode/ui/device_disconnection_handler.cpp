#include "device_disconnection_handler.h"

#include "connected_devices/services/device_identity_service.h"
#include "connected_devices/services/heartbeat_service.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/ui/device_pairing_view.h"
#include "services_and_utils/ui/dialog_service.h"
#include "services_and_utils/ui/navigation_service.h"
#include "theming/icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace app {
namespace device_disconnection_handler {

// Heard from the heartbeat, not yet told (the pairing it ended); and the
// dialog is up.
std::optional<QString> pending;
bool telling = false;

QString pairingOf(const DeviceIdentity& identity) {
    return identity.deviceUuid + QLatin1Char('|') + identity.pairedAt.value_or(QString());
}

// Still about the pairing in force: a new pairing since leaves nothing to tell.
bool stillPending() {
    if (!pending) return false;
    const auto identity = DeviceIdentityService::getDeviceIdentity();
    if (!identity || !identity->isPaired || pairingOf(*identity) != *pending) pending.reset();
    return pending.has_value();
}

}  // namespace device_disconnection_handler

bool DeviceDisconnectionHandler::isDisconnectionPending() { return device_disconnection_handler::stillPending(); }

DeviceDisconnectionHandler::DeviceDisconnectionHandler(QWidget* screen) : QObject(screen), screen_(screen) {}

void DeviceDisconnectionHandler::startHeartbeat() {
    const auto identity = DeviceIdentityService::getDeviceIdentity();
    if (!identity || !identity->isPaired) return;
    // A disconnection already heard is told here, without waiting for a beat.
    if (device_disconnection_handler::stillPending()) return tellWhenShown();
    QPointer<DeviceDisconnectionHandler> self(this);
    HeartbeatService::instance().start(identity->deviceUuid, [self] {
        if (self) self->_handleDisconnection();
    });
}

void DeviceDisconnectionHandler::_handleDisconnection() {
    // The heartbeat has stopped: the disconnection is kept until it is told.
    const auto identity = DeviceIdentityService::getDeviceIdentity();
    if (identity && identity->isPaired) device_disconnection_handler::pending = device_disconnection_handler::pairingOf(*identity);
    tellWhenShown();
}

void DeviceDisconnectionHandler::tellWhenShown() {
    if (!screen_) return;
    if (screen_->isVisible()) return tell();
    if (watching_) return;
    watching_ = true;
    screen_->installEventFilter(this);
}

bool DeviceDisconnectionHandler::eventFilter(QObject* watched, QEvent* event) {
    if (watched == screen_ && event->type() == QEvent::Show && watching_) {
        watching_ = false;
        screen_->removeEventFilter(this);
        // Once the page stack has finished showing it.
        QPointer<DeviceDisconnectionHandler> self(this);
        QTimer::singleShot(0, this, [self] {
            if (self) self->tellWhenShown();
        });
    }
    return QObject::eventFilter(watched, event);
}

void DeviceDisconnectionHandler::tell() {
    using namespace device_disconnection_handler;
    if (telling || !screen_ || !stillPending()) return;
    telling = true;
    const QString title = QStringLiteral("Device Disconnected");
    const QString text =
        QStringLiteral("This terminal has been disconnected by a manager. Please scan the QR code again to reconnect.");
    QPointer<QWidget> screen = screen_;
    QPointer<DeviceDisconnectionHandler> self(this);
    DialogService::ask(screen_, {QStringLiteral("message"), title, text},
                       [screen, title, text](DialogService::Completion answer) {
        auto dialog = new QWidget;
        dialog->setObjectName(QStringLiteral("deviceDisconnectedDialog"));
        dialog->setAutoFillBackground(true);
        dialog->setMinimumWidth(380);
        auto column = new QVBoxLayout(dialog);
        auto head = new QHBoxLayout;
        auto icon = new QLabel(dialog);
        icon->setPixmap(icons::pixmap(icons::Glyph::Blocked, QColor(0xD32F2F), 28));
        head->addWidget(icon);
        auto t = new QLabel(title, dialog);
        t->setStyleSheet(QStringLiteral("font-size:16pt;font-weight:bold;"));
        head->addWidget(t, 1);
        column->addLayout(head);
        auto body = new QLabel(text, dialog);
        body->setWordWrap(true);
        column->addWidget(body);
        auto reconnect = new QPushButton(QStringLiteral("Reconnect"), dialog);
        reconnect->setObjectName(QStringLiteral("reconnect"));
        QObject::connect(reconnect, &QPushButton::clicked, dialog, [dialog] { NavigationService::pop(dialog, true); });
        column->addWidget(reconnect, 0, Qt::AlignRight);
        DialogService::showDialog(screen, dialog, answer, false);
    }, [self](const QVariant&) {
        device_disconnection_handler::telling = false;
        device_disconnection_handler::pending.reset();
        if (self) self->_clearAndNavigateToRepairing();
        else DeviceIdentityService::clearPairing();
    });
}

void DeviceDisconnectionHandler::_clearAndNavigateToRepairing() {
    DeviceIdentityService::clearPairing();
    const auto config = DesktopModeService::instance().getConfig();
    const DesktopMode mode = config.ok() && config.value ? config.value->mode : DesktopMode::pos;
    if (screen_) NavigationService::pushReplacement(screen_, new DevicePairingView(mode));
}

}  // namespace app
