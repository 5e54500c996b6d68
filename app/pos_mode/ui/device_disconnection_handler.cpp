#include "device_disconnection_handler.h"

#include "connected_devices/device_identity_service.h"
#include "connected_devices/heartbeat_service.h"
#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/ui/device_pairing_view.h"
#include "services_and_utils/dialog_service.h"
#include "services_and_utils/navigation_service.h"
#include "widgets/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

DeviceDisconnectionHandler::DeviceDisconnectionHandler(QWidget* screen) : QObject(screen), screen_(screen) {}

void DeviceDisconnectionHandler::startHeartbeat() {
    const auto identity = DeviceIdentityService::getDeviceIdentity();
    if (!identity || !identity->isPaired) return;
    QPointer<DeviceDisconnectionHandler> self(this);
    HeartbeatService::instance().start(identity->deviceUuid, [self] {
        if (self) self->_handleDisconnection();
    });
}

void DeviceDisconnectionHandler::_handleDisconnection() {
    if (!screen_ || !screen_->isVisible()) return;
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
        if (self) self->_clearAndNavigateToRepairing();
    });
}

void DeviceDisconnectionHandler::_clearAndNavigateToRepairing() {
    DeviceIdentityService::clearPairing();
    const auto config = DesktopModeService::instance().getConfig();
    const DesktopMode mode = config.ok() && config.value ? config.value->mode : DesktopMode::pos;
    if (screen_) NavigationService::pushReplacement(screen_, new DevicePairingView(mode));
}

}  // namespace app
