#pragma once
// The staff side of a kiosk, behind a manager PIN: whether orders still
// wait to be uploaded, the offline centre, theme and language, the version,
// and the two ways to take the terminal out of service.

#include <QWidget>

#include <cstdint>

namespace app {

class PosOptionCard;
class TerminalResetFlow;

class KioskAdminPanelView : public QWidget {
    Q_OBJECT
public:
    explicit KioskAdminPanelView(int64_t businessId, QWidget* parent = nullptr);

    int pendingOrders() const { return pending_; }
    bool isResetting() const;
    TerminalResetFlow* resetFlow() const { return flow_; }

    void _loadPendingOrdersCount();
    void _showResetTerminalConfirmation();
    void _showSignOutConfirmation();

private:
    void refreshTheme();

    int64_t businessId_;
    int pending_ = 0;
    TerminalResetFlow* flow_;
    PosOptionCard* pendingCard_;
    PosOptionCard* resetCard_;
    PosOptionCard* themeCard_;
};

}  // namespace app
