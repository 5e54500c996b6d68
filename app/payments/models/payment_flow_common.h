#pragma once
// What every payment flow shares besides the poller: the four ways to pay
// with the business flags that offer them and the preselected one, and the
// look at an earlier mobile-money payment that may still go through before
// anything new is initiated for the same sale (so nobody pays twice).

#include "services_and_utils/payment_status_poller.h"
#include "services_and_utils/unsettled_payments.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

class Business;

enum class PaymentChoice { cash, mobileMoney, bankCard, externalPayment };

namespace payment_choice {

// Cash and mobile money count as on unless their flag is false (or there is
// no business); a bank card and an external payment only when it is true.
bool enabled(const Business* business, PaymentChoice choice);
// The enabled ones among `order`, in that order.
QList<PaymentChoice> offered(const Business* business, const QList<PaymentChoice>& order);
// The first enabled one of `order`; `fallback` when none is.
PaymentChoice firstEnabled(const Business* business, const QList<PaymentChoice>& order, PaymentChoice fallback);
// The usual order of the flows: cash, mobile money, bank card, external.
const QList<PaymentChoice>& usualOrder();
// The slug a recorded payment names: "cash", "mobile_money", "bank_card",
// "external_payment".
QString slug(PaymentChoice choice);

// What the flows show: the currency code, a blank and "#,###" ("UGX 50,000").
QString money(const QString& currency, double amount);
// What a confirmation records, with two decimals ("UGX 50,000.00").
QString exactMoney(const QString& currency, double amount);

}  // namespace payment_choice

// An earlier mobile-money payment that may still go through. With a sale key
// it is remembered across flows (a page left while waiting, then opened
// again for the same sale); without one only within this flow.
class EarlierPaymentCheck {
public:
    EarlierPaymentCheck(PaymentStatusPoller* poller, QString saleKey = {});

    void setSaleKey(const QString& key) { saleKey_ = key; }
    // Kept in the record of unsettled payments under what it pays for: the
    // payment named there outlives the flow and the program, and settling
    // it ends the subject's action.
    void setSubject(const PaymentSubject& subject) { subject_ = subject; }
    // A payment was prompted, or its wait timed out: it may still settle.
    void remember(int64_t paymentId);
    // It settled (or is known to have failed).
    void forget();
    std::optional<int64_t> pending() const;

    struct Roads {
        std::function<void()> start;                          // nothing pending, or it failed: go on
        std::function<void(int64_t, const PaymentStatusPoller::Answer&)> paid;  // it went through
        std::function<void(int64_t)> stillOpen;               // not settled: wait for it again
    };
    // Runs `start` at once when nothing is pending; otherwise asks the
    // status of the pending payment once and takes one of the three roads.
    // `alive` says whether the flow still wants the answer.
    // Returns true when it had to ask.
    bool beforeInitiation(QObject* owner, std::function<bool()> alive, Roads roads);

private:
    PaymentStatusPoller* poller_;
    QString saleKey_;
    std::optional<PaymentSubject> subject_;
    std::optional<int64_t> local_;
};

}  // namespace app

Q_DECLARE_METATYPE(app::PaymentChoice)
