#include "lan/server/handlers/orders_handler.h"

#include <nlohmann/json.hpp>

namespace app {

LanCreationOrigin lanClientOrigin(const LanHttpRequest& request) {
    LanCreationOrigin origin;
    origin.sourceType = QStringLiteral("lan_client");
    origin.clientDeviceId = request.clientDeviceId;
    if (auto key = request.header("Idempotency-Key"); key && !key->trimmed().isEmpty())
        origin.idempotencyKey = QString::fromUtf8(key->trimmed());
    return origin;
}

LanHttpResponse OrdersHandler::createOrder(const LanHttpRequest& request) {
    const QString lead = QStringLiteral("Failed to create order: ");
    auto body = lanJsonObjectBody(request.body, false);
    if (!body) return body.refusal();
    auto result = api_.createOrder(std::move(body.value), lanClientOrigin(request));
    if (!result) return LanHttpResponse::failure(lead, result.error);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["success"] = true;
    out["message"] = "Order created successfully";
    out["data"] = std::move(result.value["data"]);
    return LanHttpResponse::json(200, out);
}

LanHttpResponse OrdersHandler::getOrders(const LanHttpRequest&) {
    auto orders = api_.getOrders();
    if (!orders) return LanHttpResponse::failure(QStringLiteral("Failed to get orders: "), orders.error);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["success"] = true;
    out["data"] = lanJsonList(orders.value);
    out["meta"] = nlohmann::ordered_json{{"total", orders.value.size()}};
    return LanHttpResponse::json(200, out);
}

LanHttpResponse OrdersHandler::getOrder(const LanHttpRequest& request) {
    if (request.params.isEmpty() || request.params[0].isEmpty())
        return LanHttpResponse::error(400, QStringLiteral("Order ID required"));
    // A paired till fetches the sale it just made to print its receipt with
    // the cloud's call, "orders/get_this_order?order_id=": the order itself,
    // in the cloud's form.
    if (request.params[0] == QLatin1String("get_this_order")) {
        const QString id = request.query.queryItemValue(QStringLiteral("order_id"), QUrl::FullyDecoded);
        if (id.isEmpty()) return LanHttpResponse::error(400, QStringLiteral("Order ID required"));
        auto found = api_.getThisOrder(id);
        if (!found) return LanHttpResponse::failure(QStringLiteral("Failed to get order: "), found.error);
        if (!found.value) return LanHttpResponse::error(404, QStringLiteral("Order not found"));
        return LanHttpResponse::json(200, *found.value);
    }
    auto order = api_.getOrder(request.params[0]);
    if (!order) return LanHttpResponse::failure(QStringLiteral("Failed to get order: "), order.error);
    if (!order.value) return LanHttpResponse::error(404, QStringLiteral("Order not found"));
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["success"] = true;
    out["data"] = std::move(*order.value);
    return LanHttpResponse::json(200, out);
}

}  // namespace app
