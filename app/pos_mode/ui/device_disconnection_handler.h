#pragma once
// The part of each desk screen (point-of-sale grids, kiosk ordering) that
// starts the heartbeat for the paired terminal and, when a manager has
// disconnected it, tells the person at the till and shows the pairing screen
// again on "Reconnect".
//
// A disconnection that arrives while the desk screen is covered (the lock
// screen, a sale's checkout) is kept, for the whole process, and told as
// soon as a desk screen is shown again; it is told once.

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

    // A disconnection heard and not yet told (tests).
    static bool isDisconnectionPending();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tellWhenShown();
    void tell();

    QPointer<QWidget> screen_;
    bool watching_ = false;
};

}  // namespace app
