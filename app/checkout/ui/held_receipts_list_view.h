#pragma once
// The current member's held receipts: online the back end's paged list,
// offline the copies kept on this computer. A receipt is loaded back into
// the cart (which consumes it) or deleted.

#include "checkout/held_receipt.h"
#include "services_and_utils/support/action_key.h"

#include <QList>
#include <QWidget>

class QLabel;
class QStackedLayout;
class QVBoxLayout;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class HeldReceiptsListView : public QWidget {
    Q_OBJECT
public:
    explicit HeldReceiptsListView(QWidget* parent = nullptr);
    ~HeldReceiptsListView() override;

    void handleUseOrder(const HeldReceipt& receipt, bool isOffline);
    void handleDeleteOrder(const HeldReceipt& receipt, bool isOffline);
    // Parks the cart in progress; `done(true)` when it was parked.
    void saveCurrentCart(std::function<void(bool)> done);
    void loadOfflineReceiptsIfNeeded();

    bool isOffline() const { return offline_; }
    bool isSaving() const { return saving_; }
    const QList<HeldReceipt>& offlineReceipts() const { return offlineReceipts_; }
    PaginateLaravel* onlineList() const { return online_; }
    QList<QWidget*> cards() const;

private:
    void rebuild();
    void buildOfflineReceiptsList();
    QWidget* card(const HeldReceipt& receipt, bool isOffline);
    QWidget* emptyPlaceholder();
    void setSaving(bool saving);

    bool offline_ = false;
    bool saving_ = false;
    bool loading_ = false;
    QList<HeldReceipt> offlineReceipts_;
    APIPaginateRefreshChangeListener* refresh_;
    QVBoxLayout* column_ = nullptr;
    QWidget* body_ = nullptr;
    QWidget* savingLayer_ = nullptr;
    PaginateLaravel* online_ = nullptr;
    QVBoxLayout* offlineColumn_ = nullptr;
};

}  // namespace app
