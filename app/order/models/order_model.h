#pragma once
// An order as the back end sends it: its lines, the customers' shares, how
// it is served, its money figures, status, delivery, creator and payments.
// The one order record every screen reads; also built in memory for the
// receipt of a sale not stored yet. Derived values are computed on demand.

#include "order/models/order_product.h"
#include "order/models/order_type.h"
#include "order/models/order_user.h"
#include "payments/models/payment_model.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QMetaType>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QObject;

namespace app {

class ApiResponse;
class Business;
class CurrencyModel;
class UserModel;
struct OrderFetch;
struct OrderValidation;

class OrderModel {
public:
    using Json = nlohmann::ordered_json;

    std::optional<int64_t> id;
    std::optional<int64_t> deliveryPersonId;
    std::optional<QString> orderNumber;
    std::optional<QString> status;
    std::optional<double> deliveryFee;
    std::optional<double> deliveryFeeCommission;
    std::optional<double> deliveryFeeCommissionPercentage;
    std::optional<double> grandTotal;
    std::optional<double> subTotal;
    std::optional<double> discount;
    std::optional<double> tax;
    std::optional<double> tip;
    std::optional<int64_t> deliveryAddressId;
    std::optional<int64_t> businessId;
    std::optional<QString> reasonForFailure;
    std::optional<QString> notes;  // "note"
    std::optional<int64_t> couponId;
    std::optional<int64_t> cancelledBy;
    std::optional<double> totalOrderDurationInHours;
    std::optional<QString> timeOfCompletion;
    std::optional<QString> timeOfStartDelivery;
    std::optional<int64_t> createdById;
    std::optional<int64_t> currencyId;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    std::optional<QString> deletedAt;
    std::optional<int64_t> posOperatorId;
    std::optional<QString> posOperatorName;
    std::optional<QString> provisionalId;
    std::optional<QString> provisionalBusinessUserId;
    bool isSynced = true;  // false only for the JSON false
    std::optional<QString> syncedAt;
    std::shared_ptr<const UserModel> deliveryPerson;
    std::shared_ptr<const Business> business;
    std::shared_ptr<const CurrencyModel> currency;
    std::shared_ptr<const Json> deliveryAddress;  // the object as sent
    std::shared_ptr<const UserModel> createdBy;
    QList<OrderProduct> orderProducts;
    QList<OrderUser> orderUsers;
    QList<OrderType> orderTypes;
    QList<PaymentModel> payments;

    // nullopt (with the reason) when a text field holds another kind, a
    // nested record is no object or cannot be read, or a list holds an
    // element that is no object.
    static std::optional<OrderModel> fromJson(const Json& json, QString* error = nullptr);
    // Every scalar and nested member in the back end's key order; the four
    // lists are not written.
    Json toJson() const;

    // Paid payments (PaymentStatus: "successful" or "completed", any case)
    // reach the grand total less 0.01; a grand total of 0 or less, or none,
    // is unpaid.
    bool isPaid() const;
    const OrderUser* primaryCustomer() const { return orderUsers.isEmpty() ? nullptr : &orderUsers.front(); }
    bool isWalkIn() const { return orderUsers.isEmpty(); }
    // Whole calendar days from the creation date to today (local); 0 when
    // the creation time is missing or unreadable.
    int getDaysAgo(const QDateTime& now = QDateTime::currentDateTime()) const;
    // The desk operator's name, else the creator's, else "Unknown".
    QString effectiveCreatorName() const;
    bool isOnSite() const;
    QString statusLower() const { return status ? status->toLower() : QString(); }

    // GET "orders/get_this_order?order_id=" + id.
    static void getThisOrder(const QString& orderId, std::function<void(const OrderFetch&)> done,
                             QObject* context = nullptr);
    // The kitchen's check of a scanned order code (POST "orders/validate").
    // Never fails toward the caller.
    static void validateOrder(int64_t orderId, int64_t businessId, std::function<void(const OrderValidation&)> done,
                              QObject* context = nullptr);
    // The answer of "orders/validate" as the check reads it.
    static OrderValidation validationFrom(const ApiResponse& answer);
};

// One order fetched by id: `order` is set only for a 200 whose body reads
// as an order; `error` tells why a 200 could not be read.
struct OrderFetch {
    std::optional<OrderModel> order;
    int statusCode = 0;
    QString error;
};

struct OrderValidation {
    bool valid = false;
    // No verdict came (a failure on the way, an answer that cannot be
    // read): `message` says why; neither valid nor invalid.
    bool failed = false;
    bool isToday = false;
    QString message;
    // Why no verdict came, without the "Failed to validate order: " that
    // `message` puts before it; empty for a verdict.
    QString failure;
    std::optional<OrderModel> order;
};

}  // namespace app

// An order travels in page results as this.
Q_DECLARE_METATYPE(std::shared_ptr<const app::OrderModel>)
