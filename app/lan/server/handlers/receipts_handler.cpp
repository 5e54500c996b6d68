#include "lan/server/handlers/receipts_handler.h"

#include "lan/models/provisional_id_service.h"
#include "lan/server/handlers/orders_handler.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

namespace receipts_handler {

// The body's business user: a JSON integer, else none.
std::optional<int64_t> businessUser(const nlohmann::ordered_json& body) {
    return strict::integer(lenient::at(body, "business_user_id")).value;
}

}  // namespace receipts_handler

LanHttpResponse ReceiptsHandler::createReceipt(const LanHttpRequest& request) {
    const QString lead = QStringLiteral("Failed to create receipt: ");
    auto body = lanJsonObjectBody(request.body, false);
    if (!body) return body.refusal();
    if (!receipts_handler::businessUser(body.value))
        return LanHttpResponse::error(400, QStringLiteral("business_user_id is required"));
    auto result = api_.createHeldReceipt(std::move(body.value), lanClientOrigin(request));
    if (!result) return LanHttpResponse::failure(lead, result.error);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["success"] = true;
    out["message"] = "Receipt created successfully";
    out["data"] = std::move(result.value["data"]);
    return LanHttpResponse::json(200, out);
}

LanHttpResponse ReceiptsHandler::listReceipts(const LanHttpRequest& request) {
    const QString lead = QStringLiteral("Failed to list receipts: ");
    auto body = lanJsonObjectBody(request.body, false);
    if (!body) return body.refusal();
    const auto member = receipts_handler::businessUser(body.value);
    if (!member) return LanHttpResponse::error(400, QStringLiteral("business_user_id is required"));
    auto receipts = api_.getHeldReceipts(*member);
    if (!receipts) return LanHttpResponse::failure(lead, receipts.error);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["success"] = true;
    out["data"] = lanJsonList(receipts.value);
    out["meta"] = nlohmann::ordered_json{{"total", receipts.value.size()}};
    return LanHttpResponse::json(200, out);
}

LanHttpResponse ReceiptsHandler::deleteReceipt(const LanHttpRequest& request) {
    if (request.params.isEmpty() || request.params[0].isEmpty())
        return LanHttpResponse::error(400, QStringLiteral("Receipt ID required"));
    const QString id = request.params[0];
    bool isNumber = false;
    id.toLongLong(&isNumber);
    if (!ProvisionalIdService::isProvisional(id) && !isNumber)
        return LanHttpResponse::error(400, QStringLiteral("Invalid receipt ID"));
    if (!api_.deleteHeldReceipt(id))
        return LanHttpResponse::failure(QStringLiteral("Failed to delete receipt: "),
                                        QStringLiteral("the database refused the deletion"));
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["success"] = true;
    out["message"] = "Receipt deleted successfully";
    return LanHttpResponse::json(200, out);
}

}  // namespace app
