/*
 * Decides which ways of paying a business offers, and holds back a new payment while an earlier
 * one for the same sale may still settle. The choice functions are stateless and read the
 * business's flags. EarlierPaymentCheck keeps the id of the unsettled payment in one of three
 * places: the record under a subject, a map shared by sale key, or the object itself. A flow calls
 * remember once a payment is prompted, and beforeInitiation before it starts another.
 */
#include "payments/models/payment_flow_common.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "services_and_utils/support/text_service.h"

#include <QHash>

#include <cmath>

namespace app {

namespace payment_choice {

bool enabled(const Business* b, PaymentChoice choice) {
    switch (choice) {
    // An unset flag and a missing business give the same answer within each case: on for cash and
    // mobile money, off for the other two.
    case PaymentChoice::cash: return !b || b->isCashEnabled.value_or(true);
    case PaymentChoice::mobileMoney: return !b || b->isMobileMoneyEnabled.value_or(true);
    case PaymentChoice::bankCard: return b && b->isBankEnabled.value_or(false);
    case PaymentChoice::externalPayment: return b && b->isExternalPaymentEnabled.value_or(false);
    }
    return false;
}

const QList<PaymentChoice>& usualOrder() {
    static const QList<PaymentChoice> order{PaymentChoice::cash, PaymentChoice::mobileMoney, PaymentChoice::bankCard,
                                            PaymentChoice::externalPayment};
    return order;
}

QList<PaymentChoice> offered(const Business* b, const QList<PaymentChoice>& order) {
    QList<PaymentChoice> out;
    for (PaymentChoice c : order)
        if (enabled(b, c)) out << c;
    return out;
}

// The fallback is returned without asking whether it is enabled, so with no choice enabled the
// result may be one that offered would leave out.
PaymentChoice firstEnabled(const Business* b, const QList<PaymentChoice>& order, PaymentChoice fallback) {
    for (PaymentChoice c : order)
        if (enabled(b, c)) return c;
    return fallback;
}

QString slug(PaymentChoice choice) {
    switch (choice) {
    case PaymentChoice::cash: return QStringLiteral("cash");
    case PaymentChoice::mobileMoney: return QStringLiteral("mobile_money");
    case PaymentChoice::bankCard: return QStringLiteral("bank_card");
    case PaymentChoice::externalPayment: return QStringLiteral("external_payment");
    }
    return {};
}

QString money(const QString& currency, double amount) {
    return MoneyText::of(amount, currency);
}

QString exactMoney(const QString& currency, double amount) {
    return MoneyText::of(amount, currency, MoneyText::cents());
}

}  // namespace payment_choice

namespace {

// One map for the whole program run, shared by all checks. It is not written to disk, so only a
// subject's record outlives the program.
QHash<QString, int64_t>& unsettledBySale() {
    static QHash<QString, int64_t> payments;
    return payments;
}

}  // namespace

// The poller is kept as a bare pointer and not owned; it must outlive this object.
EarlierPaymentCheck::EarlierPaymentCheck(PaymentStatusPoller* poller, QString saleKey)
    : poller_(poller), saleKey_(std::move(saleKey)) {}

void EarlierPaymentCheck::remember(int64_t paymentId) {
    // Written in every case, but pending reads it only when there is neither a subject nor a sale
    // key.
    local_ = paymentId;
    // The return ends the call here: with a subject the sale map is not touched.
    if (subject_) return UnsettledPayments::instance().paymentNamed(*subject_, paymentId);
    if (!saleKey_.isEmpty()) unsettledBySale().insert(saleKey_, paymentId);
}

void EarlierPaymentCheck::forget() {
    local_.reset();
    if (subject_) return UnsettledPayments::instance().statusRead(*subject_, true);
    if (!saleKey_.isEmpty()) unsettledBySale().remove(saleKey_);
}

std::optional<int64_t> EarlierPaymentCheck::pending() const {
    // The places do not back each other up. With a subject that has no record, the answer is
    // nothing, even if the sale map or local_ holds an id. So set the subject or key before the
    // first remember.
    if (subject_) {
        // A card charge is followed on the card page: a prompt waited for
        // here is a mobile-money one; another method asks about the card.
        const auto earlier = UnsettledPayments::instance().find(*subject_);
        return earlier && earlier->method != QLatin1String("bank_card") ? earlier->paymentId : std::nullopt;
    }
    if (!saleKey_.isEmpty()) {
        const auto it = unsettledBySale().constFind(saleKey_);
        if (it != unsettledBySale().constEnd()) return *it;
        return std::nullopt;
    }
    return local_;
}

bool EarlierPaymentCheck::beforeInitiation(QObject* owner, std::function<bool()> alive, Roads roads) {
    const auto earlier = pending();
    if (!earlier) {
        roads.start();
        return false;
    }
    // Becomes null when the owner is destroyed. The lambda holds a bare this, so the check must
    // live as long as its owner; a null owner makes the answer be dropped.
    QPointer<QObject> guard(owner);
    const int64_t id = *earlier;
    poller_->checkOnce(id, [this, guard, alive, roads, id](const PaymentStatusPoller::Answer& a) {
        // The guard is tested first, because alive may reach into the owner.
        if (!guard || !alive()) return;
        switch (a.outcome) {
        case PaymentStatusPoller::Outcome::successful:
            forget();
            roads.paid(id, a);
            return;
        case PaymentStatusPoller::Outcome::failed:
            // Forget before the road is taken: start may prompt a new payment and remember its id,
            // which a later forget would wipe out.
            forget();
            roads.start();
            return;
        case PaymentStatusPoller::Outcome::open:
            // The id stays remembered, so the next attempt asks about it again.
            roads.stillOpen(id);
            return;
        }
    });
    return true;
}

}  // namespace app
