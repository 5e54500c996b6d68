/*
 * Turns a payment record into the words, colours and amounts that the screens print. The list row
 * and the payment page each settle a kind first, by slightly different tests, and the sign, tone
 * and status card follow from that kind. Amount texts are built by MoneyText, after a check that
 * there is a finite number to print. Nothing is stored here: each call works from the payment it
 * is given, so the functions can be called in whatever order suits.
 */
#include "payments/models/payment_display.h"
#include "currency/currency_model.h"
#include "services_and_utils/money_text.h"

#include "services_and_utils/payment_status.h"

#include "payments/models/payment_model.h"
#include "services_and_utils/support/text_service.h"
#include "users/user_model.h"

#include <cmath>

namespace app {

// The order of the tests is the rule: an order id wins over both flags, and a deduction wins over
// a deposit when both are set. A nested order without an id does not count here.
PaymentDisplay::Kind PaymentDisplay::rowKind(const PaymentModel& p) {
    if (p.orderId) return Kind::orderPayment;
    if (p.isDeduction) return Kind::deduction;
    if (p.isDeposit) return Kind::deposit;
    return Kind::plain;
}

// Differs from rowKind for a payment with a nested order but no order id. With isDeposit set as
// well, its row reads as a deposit with "+ " while its page reads as an order payment.
PaymentDisplay::Kind PaymentDisplay::pageKind(const PaymentModel& p) {
    if (p.orderId || p.order) return Kind::orderPayment;
    if (p.isDeduction) return Kind::deduction;
    if (p.isDeposit) return Kind::deposit;
    return Kind::plain;
}

PaymentDisplay::Tone PaymentDisplay::kindTone(Kind kind) {
    switch (kind) {
    case Kind::deduction: return Tone::red;
    case Kind::deposit: return Tone::green;
    case Kind::orderPayment:
    case Kind::plain: break;
    }
    return Tone::blue;
}

QString PaymentDisplay::sign(Kind kind) {
    if (kind == Kind::deduction) return QStringLiteral("- ");
    if (kind == Kind::deposit) return QStringLiteral("+ ");
    return {};
}

// Only an absent status is replaced; one that is present is shown in its own words, so "paid"
// reads "PAID".
QString PaymentDisplay::rowStatusText(const PaymentModel& p) { return p.status.value_or(QStringLiteral("pending")).toUpper(); }

PaymentDisplay::Tone PaymentDisplay::rowStatusTone(const PaymentModel& p) {
    switch (PaymentStatus::of(p.status)) {
    case PaymentStatus::State::paid: return Tone::green;
    case PaymentStatus::State::pending: return Tone::orange;
    case PaymentStatus::State::failed: return Tone::red;
    case PaymentStatus::State::other: break;
    }
    return Tone::grey;
}

PaymentDisplay::Case PaymentDisplay::pageCase(const PaymentModel& p) {
    using I = Case::Icon;
    // The kind comes before the status: a failed deposit still gets the green "Deposit" card. Only
    // a plain payment goes on to be judged by its status.
    switch (pageKind(p)) {
    case Kind::orderPayment: return {QStringLiteral("Order Payment"), Tone::blue, I::cart};
    case Kind::deduction: return {QStringLiteral("Deduction"), Tone::red, I::minus};
    case Kind::deposit: return {QStringLiteral("Deposit"), Tone::green, I::plus};
    case Kind::plain: break;
    }
    // A payment without a status is not known to be pending on its own page.
    switch (p.status && !p.status->trimmed().isEmpty() ? PaymentStatus::of(p.status) : PaymentStatus::State::other) {
    case PaymentStatus::State::paid: return {QStringLiteral("Payment Successful"), Tone::green, I::check};
    case PaymentStatus::State::pending: return {QStringLiteral("Pending"), Tone::orange, I::pending};
    case PaymentStatus::State::failed: return {QStringLiteral("Failed"), Tone::red, I::cancel};
    case PaymentStatus::State::other: break;
    }
    // A status outside the three known states is shown as the back end wrote it, on grey.
    return {p.status && !p.status->isEmpty() ? *p.status : QStringLiteral("Unknown"), Tone::grey, I::question};
}

QString PaymentDisplay::formatAmount(const PaymentModel& p, const Business* business, AmountForm form) {
    // Must come before the amount is dereferenced. NaN and infinity are turned away along with an
    // absent amount.
    if (!p.amount || !std::isfinite(*p.amount)) return unreadableAmount();
    if (form == AmountForm::report)
        return MoneyText::of(*p.amount, MoneyText::currency(p.currency.get(), business), MoneyText::report());
    return MoneyText::of(*p.amount, MoneyText::symbol(p.currency.get(), business), MoneyText::cents());
}

QString PaymentDisplay::reportAmount(const PaymentModel& p, const QString& businessCode) {
    if (!p.amount || !std::isfinite(*p.amount)) return unreadableAmount();
    // A payment without a currency record passes an empty code, leaving the business's code as the
    // other source.
    return MoneyText::of(*p.amount, MoneyText::currency(p.currency ? p.currency->code : QString(), businessCode),
                         MoneyText::report());
}

QString PaymentDisplay::signedAmount(const PaymentModel& p, const Business* business, AmountForm form) {
    // Tested here as well as in formatAmount, since otherwise a deduction would read "- Amount
    // could not be read".
    if (!p.amount || !std::isfinite(*p.amount)) return unreadableAmount();
    // The sign follows the row's kind, so an order payment carries none even when its deduction
    // flag is set.
    return sign(rowKind(p)) + formatAmount(p, business, form);
}

QString PaymentDisplay::title(const PaymentModel& p) { return p.reason ? *p.reason : QStringLiteral("Payment"); }

PaymentDisplay::Counterpart PaymentDisplay::counterpartKind(const PaymentModel& p) {
    // The first match wins. Empty texts are passed over, so an empty payer name lets the reference
    // speak, and the users are tried last, sender before recipient.
    if (p.payerName && !p.payerName->isEmpty()) return Counterpart::payer;
    if (p.paymentReference && !p.paymentReference->isEmpty()) return Counterpart::reference;
    if (p.senderUser) return Counterpart::from;
    if (p.recepientUser) return Counterpart::to;
    return Counterpart::none;
}

QString PaymentDisplay::counterpartText(const PaymentModel& p) {
    // The dereferences below rely on counterpartKind having checked the same field; change the two
    // together.
    switch (counterpartKind(p)) {
    case Counterpart::payer: return *p.payerName;
    case Counterpart::reference: return *p.paymentReference;
    case Counterpart::from: return QStringLiteral("From: ") + p.senderUser->name;
    case Counterpart::to: return QStringLiteral("To: ") + p.recepientUser->name;
    case Counterpart::none: break;
    }
    return {};
}

PaymentDisplay::Tone PaymentDisplay::orderStatusTone(const QString& status) {
    // Lowered once so that "Completed" and "COMPLETED" both match; a word not listed falls to
    // grey.
    const QString s = status.toLower();
    if (s == u"pending") return Tone::orange;
    if (s == u"accepted" || s == u"processing") return Tone::blue;
    if (s == u"completed") return Tone::green;
    if (s == u"failed" || s == u"cancelled") return Tone::red;
    return Tone::grey;
}

}  // namespace app
