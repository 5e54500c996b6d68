/*
 * Maps the raw filter, type and status strings of notifications to texts, icons and ARGB colours,
 * and picks the currency code for attached amounts. The filter texts go through normalisedFilter
 * first, so an unknown filter gets the wording of "all". The status functions work on their
 * argument alone and have a fallback for a missing status. Currency selection starts at the
 * record's own code and ends at a business handed in by the caller.
 */
#include "notifications/notification_texts.h"

#include "services_and_utils/money_text.h"

#include "services_and_utils/payment_status.h"

#include "business/business.h"
#include "currency/currency_model.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "order/models/order_model.h"
#include "payments/models/payment_model.h"
#include "services_and_utils/support/text_service.h"

namespace app::notificationtexts {

QString normalisedFilter(const QString& filter) {
    // The match is case-sensitive, so "Unread" becomes "all".
    if (filter == QLatin1String("unread") || filter == QLatin1String("read")) return filter;
    return QStringLiteral("all");
}

QString menuLabel(const QString& filter) {
    const QString f = normalisedFilter(filter);
    // These labels are fixed English, unlike the header texts, which come from the translation.
    if (f == QLatin1String("unread")) return QStringLiteral("Unread Only");
    if (f == QLatin1String("read")) return QStringLiteral("Read Only");
    return QStringLiteral("All Notifications");
}

QString headerTitle(const QString& filter) {
    const QString f = normalisedFilter(filter);
    const AppLocalizations& t = translation();
    if (f == QLatin1String("unread")) return t.unreadNotifications();
    if (f == QLatin1String("read")) return t.readNotifications();
    return t.allNotifications();
}

QString headerSubtitle(const QString& filter) {
    const QString f = normalisedFilter(filter);
    const AppLocalizations& t = translation();
    if (f == QLatin1String("unread")) return t.stayUpdatedWithTheLatest();
    if (f == QLatin1String("read")) return t.previouslyViewedNotifications();
    return t.notifications();
}

QString emptyText(const QString& filter) {
    const QString f = normalisedFilter(filter);
    // An empty "read" or "unread" list may only mean that nothing matches, so just the unfiltered
    // list says there are no notifications yet.
    return f == QLatin1String("all") ? translation().noNotificationsYet() : translation().noResultsFound();
}

QString emptySubtext(const QString& filter) {
    const QString f = normalisedFilter(filter);
    const AppLocalizations& t = translation();
    if (f == QLatin1String("unread")) return t.youAreAllCaughtUp();
    if (f == QLatin1String("read")) return t.noResultsFound();
    return t.newItemsWillAppearHere();
}

std::optional<TypePill> typePill(const std::optional<QString>& type) {
    if (!type) return std::nullopt;
    // The green bell stays for a type not matched below. The text is upper-cased but the
    // comparisons use the type as sent, so "Warning" shows as "WARNING" with the bell.
    TypePill p{type->toUpper(), TypeIcon::bell, 0xFF00AD30};
    if (*type == QLatin1String("success")) p = {p.text, TypeIcon::tickedCircle, 0xFF4CAF50};
    else if (*type == QLatin1String("warning")) p = {p.text, TypeIcon::warning, 0xFFFF9800};
    else if (*type == QLatin1String("info")) p = {p.text, TypeIcon::info, 0xFF2196F3};
    return p;
}

unsigned transferStatusColor(const std::optional<QString>& status) {
    // A missing status becomes an empty string, matches nothing and ends in the last grey. Case
    // counts here, so "Pending" is grey too.
    const QString s = status.value_or(QString());
    if (s == QLatin1String("pending")) return 0xFFFF9800;
    if (s == QLatin1String("approved")) return 0xFF4CAF50;
    if (s == QLatin1String("rejected")) return 0xFFF44336;
    if (s == QLatin1String("cancelled")) return 0xFF616161;
    return 0xFF9E9E9E;
}

unsigned orderStatusColor(const std::optional<QString>& status) {
    // Lower-cased first, so "Pending" and "PENDING" get the same orange, unlike in
    // transferStatusColor.
    const QString s = status.value_or(QString()).toLower();
    if (s == QLatin1String("pending")) return 0xFFFFA500;
    if (s == QLatin1String("accepted")) return 0xFF3498DB;
    if (s == QLatin1String("processing")) return 0xFF9B59B6;
    if (s == QLatin1String("delivery_assigned")) return 0xFF1ABC9C;
    if (s == QLatin1String("delivering")) return 0xFFF39C12;
    if (s == QLatin1String("completed")) return 0xFF2ECC71;
    if (s == QLatin1String("failed")) return 0xFFE74C3C;
    return 0xFF95A5A6;
}

QString orderStatusText(const std::optional<QString>& status) {
    if (!status) return QStringLiteral("UNKNOWN");
    // replace() changes the string in place, so it works on a copy of the const argument.
    return QString(*status).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

PaymentStatusLook paymentStatus(const std::optional<QString>& status) {
    const QString s = status.value_or(QString()).toLower();
    const QString text = status ? status->toUpper() : QStringLiteral("UNKNOWN");
    // A missing status gets its own fixed grey and is not passed to PaymentStatus.
    if (!status) return {text, PaymentIcon::crossedCircle, 0xFF9E9E9E};
    const PaymentStatus::State state = PaymentStatus::of(s);
    const QRgb colour = PaymentStatus::colour(state).rgba();
    // Only the icon is chosen here; the colour was derived from the same state above. States other
    // than paid and pending share the crossed circle.
    switch (state) {
    case PaymentStatus::State::paid: return {text, PaymentIcon::tickedCircle, colour};
    case PaymentStatus::State::pending: return {text, PaymentIcon::pending, colour};
    default: return {text, PaymentIcon::crossedCircle, colour};
    }
}

std::optional<QString> itemCount(int lines) {
    if (lines <= 0) return std::nullopt;
    return QString::number(lines) + QStringLiteral(" item") + (lines >= 2 ? QStringLiteral("s") : QString());
}

std::optional<QString> productCount(int lines) {
    if (lines <= 0) return std::nullopt;
    return QString::number(lines) + (lines == 1 ? QStringLiteral(" product") : QStringLiteral(" products"));
}

namespace {
QString codeOf(const Business* b) {
    return MoneyText::currencyOf(b);
}
}  // namespace

QString orderCurrency(const OrderModel& order, const Business* fallbackBusiness) {
    // A code of blanks counts as missing, and a used one is trimmed: " USD " gives "USD".
    if (order.currency && !order.currency->code.trimmed().isEmpty()) return order.currency->code.trimmed();
    if (QString c = codeOf(order.business.get()); !c.isEmpty()) return c;
    return codeOf(fallbackBusiness);
}

QString paymentCurrency(const PaymentModel& payment, const Business* fallbackBusiness) {
    // There is no step for a business of the payment's own; the caller's fallback follows
    // directly.
    if (payment.currency && !payment.currency->code.trimmed().isEmpty()) return payment.currency->code.trimmed();
    return codeOf(fallbackBusiness);
}

QString amountText(const QString& currencyCode, const std::optional<double>& amount) {
    return MoneyText::of(amount, currencyCode, MoneyText::cents());
}

}  // namespace app::notificationtexts
