#pragma once
// The settings page of a point-of-sale terminal: theme, language, version
// and privacy policy for everyone; for a manager also the modules and the
// two ways to take the terminal out of service (reset, sign out).

#include "pos_mode/models/pos_operator.h"

#include <QWidget>

#include <cstdint>
#include <memory>

namespace app {

class Business;
class PermissionChecker;
class PosOptionCard;
class TerminalResetFlow;

class PosMoreOptionsView : public QWidget {
    Q_OBJECT
public:
    PosMoreOptionsView(int64_t businessId, const PosOperator& op, QWidget* parent = nullptr);

    bool isResetting() const;
    TerminalResetFlow* resetFlow() const { return flow_; }

    void _loadBusiness();
    void _setEntityContext();
    void _showResetTerminalConfirmation();
    void _showSignOutConfirmation();

private:
    void refreshTheme();
    PermissionChecker rights() const;

    int64_t businessId_;
    PosOperator operator_;
    std::shared_ptr<const Business> business_;
    TerminalResetFlow* flow_;
    PosOptionCard* themeCard_;
    PosOptionCard* resetCard_ = nullptr;
};

}  // namespace app
