#include "order/models/order_model.h"
#include "services_and_utils/payment_status.h"

#include "business/business.h"
#include "currency/currency_model.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"
#include "users/user_model.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace app {

namespace {
Json validationBody(int64_t orderId, int64_t businessId) {
    return Json{{"type", "order"}, {"id", orderId}, {"business_id", businessId}};
}

// A payment carries its order; the payment record, a layer down, reads and
// writes it through these.
[[maybe_unused]] const bool paymentOrderCodecSet = installNestedCodec<OrderModel>();
}  // namespace

std::optional<OrderModel> OrderModel::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    OrderModel o;
    o.id = r.whole("id");
    o.deliveryPersonId = r.whole("delivery_person_id");
    o.orderNumber = r.text("order_number");
    o.status = r.text("status");
    o.deliveryFee = r.real("delivery_fee");
    o.deliveryFeeCommission = r.real("delivery_fee_commission");
    o.deliveryFeeCommissionPercentage = r.real("delivery_fee_commission_percentage");
    o.grandTotal = r.real("grand_total");
    o.subTotal = r.real("sub_total");
    o.discount = r.real("discount");
    o.tax = r.real("tax");
    o.tip = r.real("tip");
    o.deliveryAddressId = r.whole("delivery_address_id");
    o.businessId = r.whole("business_id");
    o.reasonForFailure = r.text("reason_for_failure");
    o.notes = r.text("note");
    o.couponId = r.whole("coupon_id");
    o.cancelledBy = r.whole("cancelled_by");
    o.totalOrderDurationInHours = r.real("total_order_duration_in_hours");
    o.timeOfCompletion = r.text("time_of_completion");
    o.timeOfStartDelivery = r.text("time_of_start_delivery");
    // "created_by" is either the creator itself or only its id.
    if (r.value("created_by").is_object()) {
        o.createdById = wholeNumber(lenient::at(r.value("created_by"), "id"));
        o.createdBy = nestedRecord<UserModel>(r, "created_by");
    } else {
        o.createdById = r.whole("created_by");
        o.createdBy = nestedRecord<UserModel>(r, "created_by_user");
    }
    o.currencyId = r.whole("currency_id");
    o.createdAt = r.text("created_at");
    o.updatedAt = r.text("updated_at");
    o.deletedAt = r.text("deleted_at");
    o.posOperatorId = r.whole("pos_operator_id");
    o.posOperatorName = r.text("pos_operator_name");
    o.provisionalId = r.text("provisional_id");
    o.provisionalBusinessUserId = r.text("provisional_business_user_id");
    {
        const Json& synced = r.value("is_synced");
        o.isSynced = !(synced.is_boolean() && !synced.get<bool>());
    }
    o.syncedAt = r.text("synced_at");
    o.deliveryPerson = nestedRecord<UserModel>(r, "delivery_person");
    o.business = nestedRecord<Business>(r, "business");
    o.currency = nestedRecord<CurrencyModel>(r, "currency");
    if (const Json* address = r.object("delivery_address")) o.deliveryAddress = std::make_shared<const Json>(*address);
    nestedRecordList<OrderProduct>(r, "order_products", o.orderProducts);
    nestedRecordList<OrderUser>(r, "order_users", o.orderUsers);
    nestedRecordList<OrderType>(r, "order_types", o.orderTypes);
    nestedRecordList<PaymentModel>(r, "payments", o.payments);
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create OrderModel from JSON: ") + r.error();
        return std::nullopt;
    }
    return o;
}

Json OrderModel::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["delivery_person_id"] = jsonOf(deliveryPersonId);
    j["order_number"] = jsonOf(orderNumber);
    j["status"] = jsonOf(status);
    j["delivery_fee"] = jsonOf(deliveryFee);
    j["delivery_fee_commission"] = jsonOf(deliveryFeeCommission);
    j["delivery_fee_commission_percentage"] = jsonOf(deliveryFeeCommissionPercentage);
    j["grand_total"] = jsonOf(grandTotal);
    j["sub_total"] = jsonOf(subTotal);
    j["discount"] = jsonOf(discount);
    j["tax"] = jsonOf(tax);
    j["tip"] = jsonOf(tip);
    j["delivery_address_id"] = jsonOf(deliveryAddressId);
    j["business_id"] = jsonOf(businessId);
    j["reason_for_failure"] = jsonOf(reasonForFailure);
    j["note"] = jsonOf(notes);
    j["coupon_id"] = jsonOf(couponId);
    j["cancelled_by"] = jsonOf(cancelledBy);
    j["total_order_duration_in_hours"] = jsonOf(totalOrderDurationInHours);
    j["time_of_completion"] = jsonOf(timeOfCompletion);
    j["time_of_start_delivery"] = jsonOf(timeOfStartDelivery);
    j["created_by"] = jsonOf(createdById);
    j["currency_id"] = jsonOf(currencyId);
    j["created_at"] = jsonOf(createdAt);
    j["updated_at"] = jsonOf(updatedAt);
    j["deleted_at"] = jsonOf(deletedAt);
    j["pos_operator_id"] = jsonOf(posOperatorId);
    j["pos_operator_name"] = jsonOf(posOperatorName);
    j["provisional_id"] = jsonOf(provisionalId);
    j["provisional_business_user_id"] = jsonOf(provisionalBusinessUserId);
    j["is_synced"] = isSynced;
    j["synced_at"] = jsonOf(syncedAt);
    j["delivery_person"] = deliveryPerson ? deliveryPerson->toJson() : Json();
    j["business"] = business ? business->toJson() : Json();
    j["currency"] = currency ? currency->toJson() : Json();
    j["delivery_address"] = deliveryAddress ? *deliveryAddress : Json();
    j["created_by_user"] = createdBy ? createdBy->toJson() : Json();
    return j;
}

bool OrderModel::isPaid() const {
    double paid = 0;
    for (const PaymentModel& p : payments)
        if (PaymentStatus::isPaid(p.status)) paid += p.amount.value_or(0.0);
    if (!grandTotal) return false;
    return *grandTotal > 0 && paid >= *grandTotal - 0.01;
}

int OrderModel::getDaysAgo(const QDateTime& now) const {
    if (!createdAt) return 0;
    const auto created = isoDateTime(*createdAt, false);
    if (!created) return 0;
    // A zoned time counts by its UTC date, one without a zone by its own.
    const QDate day = created->timeSpec() == Qt::LocalTime ? created->date() : created->toUTC().date();
    return int(day.daysTo(now.toLocalTime().date()));
}

QString OrderModel::effectiveCreatorName() const {
    if (posOperatorName && !posOperatorName->isEmpty()) return *posOperatorName;
    if (createdBy) return createdBy->name;
    return QStringLiteral("Unknown");
}

bool OrderModel::isOnSite() const {
    for (const OrderType& t : orderTypes)
        if (t.slug && *t.slug == QLatin1String("on_site")) return true;
    return false;
}

void OrderModel::getThisOrder(const QString& orderId, std::function<void(const OrderFetch&)> done, QObject* context) {
    ApiService(context).get(QStringLiteral("orders/get_this_order?order_id=") + orderId,
                            [done](const ApiResponse& response) {
                                OrderFetch f;
                                f.statusCode = response.statusCode();
                                // A refusal keeps the back end's reason; an order
                                // that does not read says why; without either the
                                // page says what it can (not found, no answer).
                                const AnswerReader read = AnswerReader::record(response);
                                if (read.ok()) {
                                    QString why;
                                    f.order = fromJson(read.value(), &why);
                                    if (!f.order) f.error = why.isEmpty() ? AnswerReader::unreadableText() : why;
                                } else if (read.failure() == AnswerReader::Failure::unreadable) {
                                    f.error = read.errorText();
                                } else if (read.failure() != AnswerReader::Failure::noAnswer) {
                                    f.error = response.detailedMessage().value_or(QString()).trimmed();
                                }
                                if (done) done(f);
                            });
}

OrderValidation OrderModel::validationFrom(const ApiResponse& answer) {
    OrderValidation v;
    const Json* body = answer.hasData() ? &answer.data() : nullptr;
    const bool hasBody = body && !body->is_null();
    if (answer.succeeded() && hasBody) {
        const Json& isValid = lenient::at(*body, "is_valid");
        const Json& isToday = lenient::at(*body, "is_today");
        v.valid = isValid.is_boolean() && isValid.get<bool>();
        v.isToday = isToday.is_boolean() && isToday.get<bool>();
        v.message = lenient::optTextAt(*body, "message").value_or(QStringLiteral("Order verified"));
        const Json& order = lenient::at(*body, "order");
        if (!order.is_null()) {
            QString why;
            v.order = fromJson(order, &why);
            if (!v.order) {
                OrderValidation failed;
                failed.failed = true;
                failed.failure = why;
                failed.message = QStringLiteral("Failed to validate order: ") + why;
                return failed;
            }
        }
        return v;
    }
    // "Not found" and a refused code are verdicts; any other failure is none.
    const int status = answer.statusCode();
    if (status == 404 || status == 409 || status == 422) {
        v.message = hasBody ? lenient::optTextAt(*body, "message").value_or(QStringLiteral("Order not found"))
                            : QStringLiteral("Order not found");
        return v;
    }
    v.failed = true;
    v.failure = answer.messageToShow(QStringLiteral("the server answered with status %1").arg(status));
    v.message = QStringLiteral("Failed to validate order: ") + v.failure;
    return v;
}

void OrderModel::validateOrder(int64_t orderId, int64_t businessId, std::function<void(const OrderValidation&)> done,
                               QObject* context) {
    ApiService(context).post(QStringLiteral("orders/validate"), validationBody(orderId, businessId), [done](const ApiResponse& response) {
        if (done) done(validationFrom(response));
    });
}

}  // namespace app
