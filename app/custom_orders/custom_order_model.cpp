/*
 * Turns an order's JSON into a CustomOrderModel and back, words its status, and posts the request
 * for a business's ongoing orders. Only a value that is no object fails the reading; the fields
 * are left to the lenient readers. The request hands its answer to the caller's callback as it
 * came, so running fromJson on the orders in it is the caller's part.
 */
#include "custom_orders/custom_order_model.h"

#include "language/locale_controller.h"
#include "services_and_utils/api_response.h"
#include "services_and_utils/api_service.h"
#include "services_and_utils/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Gives nullptr for a value that is no object and for one that T::fromJson refuses, so a bad
// currency or creator costs the order that one field and not the whole reading.
template <typename T>
std::shared_ptr<const T> customOrderNested(const Json& json, const char* key) {
    const Json& v = lenient::at(json, key);
    if (!v.is_object()) return nullptr;
    auto r = T::fromJson(v);
    return r ? std::make_shared<const T>(*r) : nullptr;
}

}  // namespace

std::optional<CustomOrderModel> CustomOrderModel::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("a custom order is not an object");
        return std::nullopt;
    }
    CustomOrderModel o;
    o.id = lenient::optIntAt(json, "id");
    o.name = lenient::optTextAt(json, "name");
    o.description = lenient::optTextAt(json, "description");
    o.totalWorth = lenient::optDoubleAt(json, "total_worth");
    o.status = lenient::textAt(json, "status");
    o.businessId = lenient::optIntAt(json, "business_id");
    o.currencyId = lenient::optIntAt(json, "currency_id");
    o.currency = customOrderNested<CurrencyModel>(json, "currency");
    o.creator = customOrderNested<UserModel>(json, "creator");
    o.createdAt = lenient::optTextAt(json, "created_at");
    return o;
}

// Unset fields are written as null, not left out. The nested currency and creator are not written,
// so reading the result back gives an order with its currency_id but without those two.
Json CustomOrderModel::toJson() const {
    auto text = [](const std::optional<QString>& v) { return v ? Json(v->toStdString()) : Json(nullptr); };
    return Json{{"id", id ? Json(*id) : Json(nullptr)},
                {"name", text(name)},
                {"description", text(description)},
                {"total_worth", totalWorth ? Json(*totalWorth) : Json(nullptr)},
                {"status", status.toStdString()},
                {"business_id", businessId ? Json(*businessId) : Json(nullptr)},
                {"currency_id", currencyId ? Json(*currencyId) : Json(nullptr)},
                {"created_at", text(createdAt)}};
}

QString CustomOrderModel::getStatusLabel() const {
    const auto& t = translation();
    if (status == QLatin1String("completed")) return t.completed();
    if (status == QLatin1String("failed")) return t.customOrderStatusFailed();
    return t.customOrderStatusOngoing();
}

void CustomOrderModel::fetchCustomOrders(QObject* context, int64_t businessId, std::function<void(const ApiResponse&)> done, int page,
                                         const QString& search) {
    Json body{{"business_id", businessId}, {"status", "ongoing"}, {"per_page", kPageSize}, {"page", page}};
    // A search of spaces only adds no search key, so the request stays the plain list; " desk "
    // goes out as "desk".
    if (!search.trimmed().isEmpty()) body["search"] = search.trimmed().toStdString();
    ApiService(context).post(QStringLiteral("custom_orders/list"), body, std::move(done));
}

}  // namespace app
