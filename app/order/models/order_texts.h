#pragma once
// How the order screens write statuses, amounts, times and durations, and
// the contact links they open (every outside part percent-encoded).

#include <QDateTime>
#include <QString>

#include <optional>

namespace app {

class Business;
class OrderModel;

class OrderTexts {
public:
    // "delivery_assigned" -> "DELIVERY ASSIGNED"; none -> "UNKNOWN".
    static QString status(const std::optional<QString>& status);
    // The code an order's amounts carry: the order's currency, else its
    // business's, else `fallback`'s (the business at hand), else none.
    static QString currencyOf(const OrderModel& order, const Business* fallback);
    // "KES 12,500" (the list's card) and "KES 12,500.00" (the details page);
    // the amount alone without a code.
    static QString cardMoney(double amount, const QString& code);
    static QString detailsMoney(double amount, const QString& code);
    // A payment in its own currency: "KSh 12500.00"; without one as
    // detailsMoney with `code`.
    static QString paymentMoney(double amount, const std::optional<QString>& currencySymbol, const QString& code);
    // 0.5 -> "30 min", 2.25 -> "2 hr 15 min", 50 -> "2 days 2 hr".
    static QString duration(double hours);
    // The time as written (a zoned time stays in its zone), or none.
    static std::optional<QDateTime> asWritten(const std::optional<QString>& text);
    // English month names whatever the language: "Mar 5, 2026".
    static QString format(const QDateTime& dt, const QString& pattern);

    static QString telLink(const QString& number);
    static QString smsLink(const QString& number);
    static QString mailtoLink(const QString& address, const QString& subject, const QString& body);
};

}  // namespace app
