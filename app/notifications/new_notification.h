#pragma once
// One in-app notification as the back end's notification list sends it, with
// the order, product, payment, stock transfer and business it may carry.
// Built once per list entry and never changed.

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace app {

class Business;
class OrderModel;
class PaymentModel;
class ProductModel;
class StockTransfer;

class NewNotification {
public:
    using Json = nlohmann::ordered_json;

    QString id;  // the value's text form; 42 becomes "42"
    bool isRead = false;
    QString title;
    QString message;
    std::optional<QString> photo;
    std::optional<QString> link;
    std::optional<QString> notificationType;
    QDateTime createdAt;  // local time
    std::shared_ptr<const ProductModel> product;
    std::shared_ptr<const OrderModel> order;
    std::shared_ptr<const PaymentModel> payment;
    std::shared_ptr<const StockTransfer> stockTransfer;
    std::shared_ptr<const Json> stockTransferJson;  // as sent, for the transfer's page
    std::shared_ptr<const Business> business;

    // nullopt (with the reason) when "title" or "message" is missing or not
    // text, "created_at" is present but not text, or an attached record is
    // neither an object nor an empty list (an empty list reads as none).
    static std::optional<NewNotification> fromMap(const Json& map, QString* error = nullptr);

    bool hasAttachments() const { return product || order || payment || stockTransfer || business; }
    // The photo when it is an http(s) link with a host; a path or any other
    // link is never shown (and no file of this computer is read for it).
    std::optional<QString> photoLink() const;
    // The link when it is an http(s) link with a host (only such links open).
    std::optional<QString> webLink() const;
};

}  // namespace app
