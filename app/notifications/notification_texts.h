#pragma once
// The fixed tables of the notification screens: the filter's texts, the type
// pill, the order and payment status colours, the counted lines and the
// amounts of the attached cards. Kept apart from the screens so tests read
// them without a window.

#include <QString>

#include <optional>

namespace app {

class Business;
class OrderModel;
class PaymentModel;

namespace notificationtexts {

// "all", "unread", "read"; any other value is "all".
QString normalisedFilter(const QString& filter);
QString menuLabel(const QString& filter);      // "All Notifications", "Unread Only", "Read Only"
QString headerTitle(const QString& filter);    // localized
QString headerSubtitle(const QString& filter);
QString emptyText(const QString& filter);
QString emptySubtext(const QString& filter);

enum class TypeIcon { tickedCircle, warning, info, bell };
struct TypePill {
    QString text;  // the type upper-cased
    TypeIcon icon;
    unsigned color;
};
// None when the notification has no type; compared exactly as sent.
std::optional<TypePill> typePill(const std::optional<QString>& type);

unsigned orderStatusColor(const std::optional<QString>& status);
// The attached transfer's status pill (ARGB): draft grey, pending orange,
// approved green, rejected red, cancelled a darker grey, others grey.
unsigned transferStatusColor(const std::optional<QString>& status);
// "DELIVERY ASSIGNED" for "delivery_assigned"; "UNKNOWN" without a status.
QString orderStatusText(const std::optional<QString>& status);

enum class PaymentIcon { tickedCircle, pending, crossedCircle };
struct PaymentStatusLook {
    QString text;
    PaymentIcon icon;
    unsigned color;
};
PaymentStatusLook paymentStatus(const std::optional<QString>& status);

// "1 item", "3 items"; none for no lines.
std::optional<QString> itemCount(int lines);
// "1 product", "2 products"; none for no lines.
std::optional<QString> productCount(int lines);

// The currency code an order's amount is labelled with: the order's own,
// else its business's, else `fallbackBusiness`'s, else none.
QString orderCurrency(const OrderModel& order, const Business* fallbackBusiness);
QString paymentCurrency(const PaymentModel& payment, const Business* fallbackBusiness);
// The code, a blank and the amount with two decimals and thousands commas
// (a missing amount counts as 0); the amount alone without a code.
QString amountText(const QString& currencyCode, const std::optional<double>& amount);

}  // namespace notificationtexts
}  // namespace app
