#pragma once
// The payments page of the home shell: the business's ledger in four tabs
// by status ("All", "Pending", "Successful", "Failed") that keep their
// state, and, for the manager of a top-level business that is not a
// procurement business, the business wallet's card.

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

class QLabel;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace app {

class Business;
class PermissionChecker;
class SinglePaymentHistoryView;
class Wallet;

// The business wallet's balance with its refresh, deposit and withdraw.
class BusinessWalletCard : public QFrame {
    Q_OBJECT
public:
    explicit BusinessWalletCard(std::shared_ptr<const Wallet> wallet, QWidget* parent = nullptr);
    std::shared_ptr<const Wallet> wallet() const { return wallet_; }
    bool isRefreshing() const { return refreshing_; }
    QString balanceText() const;
    // Why the last refresh failed, beside the balance kept; empty otherwise.
    QString failureText() const { return failureText_; }
    // The balance in the wallet's currency, else the business's.
    static QString formatBalance(const Wallet* wallet, const Business* business);
    void refreshWallet();

private:
    void handle(const QString& mode);
    void render();

    std::shared_ptr<const Wallet> wallet_;
    bool refreshing_ = false;
    QString failureText_;
    QLabel* balance_;
    QLabel* failure_;
    QToolButton* refresh_;
};

class PaymentsHistoryView : public QWidget {
    Q_OBJECT
public:
    explicit PaymentsHistoryView(bool showBackButton, QWidget* parent = nullptr);

    // The business, the acting rights: whether the wallet card shows.
    static bool shouldShowBusinessWallet(const Business* business, const PermissionChecker& rights);

    QTabBar* tabBar() const { return tabs_; }
    SinglePaymentHistoryView* tab(int index) const;
    BusinessWalletCard* walletCard() const { return walletCard_; }
    static QString statusOfTab(int index);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildWalletSection();
    void showTab(int index);

    QWidget* walletSlot_;
    QPointer<BusinessWalletCard> walletCard_;
    QTabBar* tabs_;
    QStackedWidget* stack_;
    QList<QPointer<SinglePaymentHistoryView>> lists_;
};

}  // namespace app
