#pragma once
// How the payment screens read a payment: its kind, its status, its sign
// and its amount text. The list row and the payment page share these.

#include <QString>

namespace app {

class Business;

class PaymentModel;

class PaymentDisplay {
public:
    enum class Kind { orderPayment, deduction, deposit, plain };
    enum class Tone { blue, red, green, orange, grey, purple };

    // The list row: an order payment is one with an "order_id".
    static Kind rowKind(const PaymentModel& p);
    // The payment page: an "order_id" or an "order".
    static Kind pageKind(const PaymentModel& p);
    static Tone kindTone(Kind kind);
    // "- " for a deduction, "+ " for a deposit, else nothing.
    static QString sign(Kind kind);

    // The row's status chip: the status (or "pending") in capitals and its tone.
    static QString rowStatusText(const PaymentModel& p);
    static Tone rowStatusTone(const PaymentModel& p);

    // The page's status card.
    struct Case {
        QString label;
        Tone tone;
        enum class Icon { cart, minus, plus, check, pending, cancel, question } icon;
    };
    static Case pageCase(const PaymentModel& p);

    // How a list writes its amounts: the ledger's "KSh 1,500.00", or a
    // report's "1,500 KES" (whole, cut toward zero), as its totals and PDF do.
    enum class AmountForm { ledger, report };
    // The payment's amount in its currency, else `business`'s, else alone;
    // a payment without a readable amount says so rather than show a zero.
    static QString formatAmount(const PaymentModel& p, const Business* business = nullptr,
                                AmountForm form = AmountForm::ledger);
    // A report's form with the business's code given as text (documents
    // that carry the code rather than the business).
    static QString reportAmount(const PaymentModel& p, const QString& businessCode);
    // The row's amount: the kind's sign and the amount; no sign on an
    // amount that does not read.
    static QString signedAmount(const PaymentModel& p, const Business* business, AmountForm form = AmountForm::ledger);
    static QString unreadableAmount() { return QStringLiteral("Amount could not be read"); }
    // The row's title: the reason when there is one, else "Payment".
    static QString title(const PaymentModel& p);
    // The row's one line about the other side, or empty.
    enum class Counterpart { none, payer, reference, from, to };
    static Counterpart counterpartKind(const PaymentModel& p);
    static QString counterpartText(const PaymentModel& p);
    // The order status chip's tone.
    static Tone orderStatusTone(const QString& status);
};

}  // namespace app
