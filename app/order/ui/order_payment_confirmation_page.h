#pragma once
// "Confirm Payment": each customer's share of an order with its payment
// state; staff record a share received in cash, then complete the order
// once every share is settled. A share recorded on the back end stays on
// (its switch locks), so the same cash is never recorded twice.

#include "order/models/order_model.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/earlier_action_gate.h"
#include "services_and_utils/unsettled_payments.h"

#include <QHash>
#include <QSet>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QVBoxLayout;

namespace app {

class OrderPaymentConfirmationPage : public QWidget {
    Q_OBJECT
public:
    explicit OrderPaymentConfirmationPage(OrderModel order, QWidget* parent = nullptr);

    static bool isPaymentSuccessful(const OrderUser& share);
    bool allPaymentsSettled() const;
    bool isBusy() const { return busy_; }
    bool isRecorded(int64_t orderUserId) const { return recorded_.contains(orderUserId); }

    // The switch of a share turned on (asks, then records) or off.
    void setCashConfirmed(int64_t orderUserId, bool on);
    void completeOrder();

private:
    QString currencyCode() const;
    QString shareAmountText(int64_t orderUserId) const;
    void markAsCashPayment(int64_t orderUserId);
    void sendCashPayment(int64_t orderUserId, int64_t businessId, int64_t orderId);
    // A share's cash is paid for the share of the order: its key lives in the
    // record of unsettled payments, past this page.
    static PaymentSubject cashSubject(int64_t businessId, int64_t orderId, int64_t orderUserId);
    void rebuild();
    void setBusy(bool busy);

    OrderModel order_;
    QHash<int64_t, bool> cash_;
    QSet<int64_t> recorded_;
    QHash<int64_t, EarlierActionGate> cashGates_;  // per share, beside its key
    bool busy_ = false;
    QVBoxLayout* list_;
    QPushButton* complete_;
};

}  // namespace app
