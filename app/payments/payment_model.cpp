/*
 * Converts a payment to and from JSON, with its method, currency and order as nested records.
 * fromJson() reads the fields through one RecordReader and yields a payment only if that reader
 * reports no error; toJson() leaves each nested record that is present to its own toJson().
 */
#include "payments/payment_model.h"

#include "order/order_model.h"
#include "services_and_utils/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<PaymentModel> PaymentModel::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    PaymentModel p;
    p.id = r.whole("id");
    p.status = r.text("status");
    p.amount = r.real("amount");
    p.paymentMethod = nestedRecord<PaymentMethod>(r, "payment_method");
    p.paymentReference = r.text("payment_reference");
    p.createdAt = r.text("created_at");
    p.currency = nestedRecord<CurrencyModel>(r, "currency");
    p.notes = r.text("notes");
    p.order = nestedRecord<OrderModel>(r, "order");
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return p;
}

Json PaymentModel::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["status"] = jsonOf(status);
    j["amount"] = jsonOf(amount);
    // An absent record is written as null, so the key stays in the object.
    j["payment_method"] = paymentMethod ? paymentMethod->toJson() : Json();
    j["payment_reference"] = jsonOf(paymentReference);
    j["created_at"] = jsonOf(createdAt);
    j["currency"] = currency ? currency->toJson() : Json();
    j["notes"] = jsonOf(notes);
    j["order"] = order ? order->toJson() : Json();
    return j;
}

QString PaymentModel::methodSlug() const {
    // A missing method and a method without a slug both give an empty string.
    return paymentMethod && paymentMethod->slug ? *paymentMethod->slug : QString();
}

}  // namespace app
