#pragma once
// How the order screens write statuses, amounts, times and durations, and
// the contact links they open (every outside part percent-encoded).

#include <QDateTime>
#include <QString>

#include <optional>

namespace app {

class OrderTexts {
public:
    // "delivery_assigned" -> "DELIVERY ASSIGNED"; none -> "UNKNOWN".
    static QString status(const std::optional<QString>& status);
    // "UGX 12,500" (the list's card) and "UGX 12,500.00" (the details page).
    static QString cardMoney(double amount);
    static QString detailsMoney(double amount);
    // A payment in its own currency: "USh 12500.00".
    static QString paymentMoney(double amount, const std::optional<QString>& currencySymbol);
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
