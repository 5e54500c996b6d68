#pragma once
// The part of each desk screen (point-of-sale grids, kiosk ordering) that
// starts the heartbeat for the paired terminal and, when a manager has
// disconnected it, tells the person at the till and shows the pairing screen
// again on "Reconnect".

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace app {

class DeviceDisconnectionHandler : public QObject {
    Q_OBJECT
public:
    // Lives as long as the screen.
    explicit DeviceDisconnectionHandler(QWidget* screen);

    // Nothing on a computer that is not paired.
    void startHeartbeat();
    void _handleDisconnection();
    void _clearAndNavigateToRepairing();

private:
    QPointer<QWidget> screen_;
};

}  // namespace app
