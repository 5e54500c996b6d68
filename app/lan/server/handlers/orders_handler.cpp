#include "lan/server/handlers/orders_handler.h"

#include "lan/server/handlers/products_handler.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace app {

namespace orders_handler {

// A paging figure of the query: none when absent or empty, else decimal digits.
LanInput<std::optional<int64_t>> queryInteger(const LanHttpRequest& request, const QString& key) {
    using R = LanInput<std::optional<int64_t>>;
    const QString text = request.query.queryItemValue(key, QUrl::FullyDecoded);
    if (text.isEmpty()) return R::of(std::nullopt);
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || text.size() > 18 || !text.front().isDigit()) return R::bad(key + QStringLiteral(" must be an integer"));
    return R::of(int64_t(n));
}

}  // namespace orders_handler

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
    auto order = lanOrderBody(std::move(body.value));
    if (!order) return order.refusal();
    auto result = api_.createOrder(std::move(order.value), lanClientOrigin(request));
    if (!result) return LanHttpResponse::failure(lead, result.error);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["success"] = true;
    out["message"] = "Order created successfully";
    out["data"] = std::move(result.value["data"]);
    return LanHttpResponse::json(200, out);
}

// Pages as the price list does: "page" 1 and "per_page" 16 unless asked.
LanHttpResponse OrdersHandler::getOrders(const LanHttpRequest& request) {
    using orders_handler::queryInteger;
    const QString lead = QStringLiteral("Failed to get orders: ");
    const auto pageIn = queryInteger(request, QStringLiteral("page"));
    if (!pageIn) return pageIn.refusal();
    const auto perPageIn = queryInteger(request, QStringLiteral("per_page"));
    if (!perPageIn) return perPageIn.refusal();
    const int64_t page = pageIn.value.value_or(1);
    const int64_t perPage = perPageIn.value.value_or(ProductsHandler::kDefaultPerPage);
    if (page < 1) return LanHttpResponse::error(400, QStringLiteral("page must be 1 or more"));
    if (perPage < 1) return LanHttpResponse::error(400, QStringLiteral("per_page must be 1 or more"));
    if (page - 1 > std::numeric_limits<int64_t>::max() / perPage)
        return LanHttpResponse::error(400, QStringLiteral("page is past the end of any list"));
    auto total = api_.getOrdersCount();
    if (!total) return LanHttpResponse::failure(lead, total.error);
    auto orders = api_.getOrdersPage((page - 1) * perPage, perPage);
    if (!orders) return LanHttpResponse::failure(lead, orders.error);
    nlohmann::ordered_json meta = nlohmann::ordered_json::object();
    meta["current_page"] = page;
    meta["per_page"] = perPage;
    meta["total"] = total.value;
    meta["last_page"] = (total.value + perPage - 1) / perPage;
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["success"] = true;
    out["data"] = lanJsonList(orders.value);
    out["meta"] = std::move(meta);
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
