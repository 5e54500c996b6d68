#pragma once
// One customer's wallet in the current business, as the person page shows
// it: the balance, the name, the blocked badge and a refresh; for staff who
// may manage wallets also the limits gear, "Deposit" and "Reduce". It loads
// the wallet itself once when set up and again after every saved change.

#include "business_user/business_user.h"
#include "wallet/models/wallet.h"

#include <QWidget>

#include <chrono>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

namespace app {

class SingleWalletWidget : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, loaded, failed };

    SingleWalletWidget(int64_t userId, int64_t businessId, std::shared_ptr<const BusinessUser> currentBusinessUser,
                       QWidget* parent = nullptr);

    State state() const { return state_; }
    bool isRefreshing() const { return isRefreshing_; }
    const std::optional<Wallet>& wallet() const { return wallet_; }
    // Whether whoever acts may deposit, reduce and set limits.
    bool mayManage() const;
    QString balanceText() const;

    void _refreshWallet();
    void _handleDeposit();
    void _handleDeduct();
    void _openWalletSettings();

    // How long the refresh spinner shows at least (300 ms).
    static void setSpinInterval(std::chrono::milliseconds interval);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void _fetchWallet();
    void render();
    void openManagement(const QString& mode);
    QWidget* buildCard();
    QWidget* buildSkeleton();
    QWidget* buildErrorCard();

    int64_t userId_;
    int64_t businessId_;
    std::shared_ptr<const BusinessUser> viewer_;
    State state_ = State::loading;
    bool isRefreshing_ = false;
    bool started_ = false;
    int generation_ = 0;
    std::optional<Wallet> wallet_;
    QVBoxLayout* box_;
    QWidget* shown_ = nullptr;
};

}  // namespace app
