/*
 * Reads and writes one share of an order, including the payment and the member nested inside it.
 * Reading goes through a single RecordReader, so one check at the end covers the plain fields and
 * decides whether a record is returned at all.
 */
#include "order/models/order_user.h"

#include "business_user/business_user.h"
#include "payments/models/payment_model.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<OrderUser> OrderUser::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    OrderUser u;
    u.id = r.whole("id");
    u.paymentId = r.whole("payment_id");
    u.orderId = r.whole("order_id");
    u.businessUserId = r.whole("business_user_id");
    u.total = r.real("total");
    u.contactName = r.text("contact_name");
    u.contactPhoneNumber = r.text("contact_phone_number");
    // The nested helpers get the same reader as the plain fields, so they have to run before the
    // ok() check below.
    u.payment = nestedRecord<PaymentModel>(r, "payment");
    u.businessUser = nestedRecord<BusinessUser>(r, "business_user");
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return u;
}

Json OrderUser::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["payment_id"] = jsonOf(paymentId);
    j["order_id"] = jsonOf(orderId);
    j["business_user_id"] = jsonOf(businessUserId);
    j["total"] = jsonOf(total);
    j["contact_name"] = jsonOf(contactName);
    j["contact_phone_number"] = jsonOf(contactPhoneNumber);
    // Without a nested record the key is still written, with null as its value.
    j["payment"] = payment ? payment->toJson() : Json();
    j["business_user"] = businessUser ? businessUser->toJson() : Json();
    return j;
}

}  // namespace app
