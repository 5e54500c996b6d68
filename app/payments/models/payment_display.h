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

    // Two decimals with thousands separators after the currency's symbol and
    // a space, or after "UGX "; "0.00" without an amount.
    // "KSh 1,500.00": the payment's currency symbol, else `business`'s, else
    // the amount alone.
    static QString formatAmount(const PaymentModel& p, const Business* business = nullptr);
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
