/*
 * Turns one JSON entry of the notification list into a NewNotification, or into a reason why it
 * could not be read. Plain fields go through one reader whose errors are checked together;
 * attached records then follow through a shared template. One unreadable attachment rejects the
 * whole notification. Links are kept as received and are filtered only when photoLink or webLink
 * is asked.
 */
#include "notifications/new_notification.h"

#include "business/business.h"
#include "stock_transfer/models/stock_transfer.h"
#include "order/models/order_model.h"
#include "payments/models/payment_model.h"
#include "products/product_model.h"
#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

#include <QUrl>

namespace app {

namespace new_notification_cpp {

// An attached record: none when absent, null or an empty list (back ends
// that write an empty map as []); an object read with T::fromJson; anything
// else fails the notification.
template <typename T>
bool attached(const NewNotification::Json& map, const char* key, std::shared_ptr<const T>& out, QString* why) {
    // Returning true means "no failure", not "record found": for a missing key, null or [] the
    // result is true and out stays null. A list with elements, a number or a text is refused by
    // the object test below.
    const auto it = map.find(key);
    if (it == map.end() || it->is_null()) return true;
    if (it->is_array() && it->empty()) return true;
    if (!it->is_object()) {
        *why = QStringLiteral("\"%1\" is not an object").arg(QLatin1String(key));
        return false;
    }
    QString inner;
    auto record = T::fromJson(*it, &inner);
    if (!record) {
        *why = nestedFailure(key, inner);
        return false;
    }
    // Reached only after a full read, so out never holds a half-read record.
    out = std::make_shared<const T>(std::move(*record));
    return true;
}

std::optional<QString> httpLink(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    const QUrl url(text->trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return std::nullopt;
    return text->trimmed();
}

}  // namespace new_notification_cpp

using namespace new_notification_cpp;

std::optional<NewNotification> NewNotification::fromMap(const Json& map, QString* error) {
    // Builds each failure in one place. The caller may pass no error pointer; the reason is then
    // dropped and nullopt still returned.
    auto failed = [error](const QString& why) -> std::optional<NewNotification> {
        if (error) *error = QStringLiteral("Failed to create NewNotification from JSON: ") + why;
        return std::nullopt;
    };
    if (!map.is_object()) return failed(QStringLiteral("not an object"));
    RecordReader r(map);
    NewNotification n;
    // Without an "id" key the id stays empty, which does not reject the notification.
    if (r.has("id")) n.id = textForm(r.value("id"));
    n.isRead = lenient::toBool(r.value("is_read"));
    n.title = r.requiredText("title");
    n.message = r.requiredText("message");
    n.photo = r.text("photo");
    n.link = r.text("link");
    n.notificationType = r.text("notification_type");
    const std::optional<QString> created = r.text("created_at");
    // The reader is asked once, after the last text field and before the date is parsed, so a
    // created_at of the wrong type fails here instead of reaching the date parser.
    if (!r.ok()) return failed(r.error());
    n.createdAt = DateService::parseToLocalOrNow(created);
    // The checks stop at the first attachment that fails, so why describes that one alone, and
    // records read before it are discarded with n.
    QString why;
    if (!attached(map, "product", n.product, &why) || !attached(map, "order", n.order, &why) ||
        !attached(map, "payment", n.payment, &why) || !attached(map, "stock_transfer", n.stockTransfer, &why) ||
        !attached(map, "business", n.business, &why))
        return failed(why);
    // The transfer's own page reads the whole record from the object sent.
    if (n.stockTransfer) n.stockTransferJson = std::make_shared<const Json>(map.at("stock_transfer"));
    return n;
}

// The photo field itself keeps the raw text, so code that displays it goes through here.
std::optional<QString> NewNotification::photoLink() const { return httpLink(photo); }

std::optional<QString> NewNotification::webLink() const { return httpLink(link); }

}  // namespace app
