#pragma once
// The question before signing out from the main menu. Signing out here
// empties the local database, so the dialog counts the orders and held
// receipts not yet uploaded, warns about them (and about stock-take counts
// still waiting) and offers to upload them first.

#include "language/retranslatable.h"
#include "services_and_utils/unsettled_payments.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace app {

class Card;
struct OwedUploadResult;
class CircularSpinner;

class SignOutConfirmationDialog : public QWidget, public Retranslatable {
    Q_OBJECT
public:
    SignOutConfirmationDialog(int pendingOrders, int unsyncedReceipts, QWidget* parent = nullptr);

    int pendingOrders() const { return orders_; }
    int unsyncedReceipts() const { return receipts_; }
    int waitingStockTakeCounts() const { return counts_; }
    bool isUploading() const { return uploading_; }

    // "Upload Now": one upload run (after the one already running, if any),
    // each unsettled payment looked at again, then the counts read again.
    void uploadPendingOrders();

    // Counts the unsent work and asks; a confirmation signs out with
    // everything cleared, shows "You have been logged out" while the menu
    // is still there. Answered in advance with true or false (DialogService).
    static void showSignOutConfirmation(QWidget* menu);
    // The same warning before another way out of the account, shown only
    // while work waits to be uploaded; `confirmed` runs once the person
    // agreed (at once when nothing waits).
    static void warnBeforeSignOut(QWidget* page, std::function<void()> confirmed);

    void retranslate() override;

    // The warning lines for the counts ("" when nothing is waiting).
    static QString ordersWarning(int orders);
    static QString receiptsWarning(int receipts);
    static QString stockTakeCountsWarning(int counts);
    // The payments without a certain answer, each by what it pays for.
    static QString unsettledPaymentsWarning(const QList<UnsettledPayment>& payments);
    static QString paysForText(const PaymentSubject& subject);
    const QList<UnsettledPayment>& unsettledPayments() const { return payments_; }

private:
    void refresh();
    void runUpload();
    void checkUnsettled(QList<UnsettledPayment> left, std::function<void()> done);
    void uploadEnded(const OwedUploadResult& owed);

    int orders_;
    int receipts_;
    int counts_ = 0;  // stock-take counts waiting for upload
    QList<UnsettledPayment> payments_;  // payments sent without a certain answer
    bool uploading_ = false;
    QLabel* icon_;
    QLabel* title_;
    QLabel* message_;
    Card* warning_;
    QLabel* ordersLine_;
    QLabel* receiptsLine_;
    QLabel* countsLine_;
    QLabel* paymentsLine_;
    QPushButton* upload_;
    CircularSpinner* spinner_;
    QPushButton* cancel_;
    QPushButton* confirm_;
};

}  // namespace app
