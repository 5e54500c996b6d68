#include "lan/server/handlers/sync_handler.h"

#include "auth/auth_service.h"

#include "lan/models/lan_time.h"
#include "lan/server/shared/local_api_service.h"
#include "offline/database/database_helper.h"
#include "offline/sync_service.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

namespace sync_handler {

using Json = nlohmann::ordered_json;

// Records changed after the moment pass; so do records without a readable
// time. Time keys that are not texts fail the read.
DbResult<std::vector<Json>> filterByTimestamp(std::vector<Json> records, const std::optional<QDateTime>& since) {
    using R = DbResult<std::vector<Json>>;
    if (!since) return R::of(std::move(records));
    std::vector<Json> out;
    for (auto& r : records) {
        const Json* stamp = nullptr;
        for (const char* key : {"updated_at", "created_at"}) {
            const Json& v = lenient::at(r, key);
            if (v.is_null()) continue;
            if (!v.is_string()) return R::failure(QStringLiteral("%1 is not a text").arg(QLatin1String(key)));
            stamp = &v;
            break;
        }
        if (!stamp) {
            out.push_back(std::move(r));
            continue;
        }
        const auto t = parseLanTime(QString::fromStdString(stamp->get<std::string>()));
        if (!t || *t > *since) out.push_back(std::move(r));
    }
    return R::of(std::move(out));
}

}  // namespace sync_handler

LanHttpResponse SyncHandler::getChangesSince(const LanHttpRequest& request) {
    using namespace sync_handler;
    const QString lead = QStringLiteral("Failed to get changes: ");
    std::optional<QDateTime> since;
    if (request.query.hasQueryItem(QStringLiteral("since")))
        since = parseLanTime(request.query.queryItemValue(QStringLiteral("since"), QUrl::FullyDecoded));
    const std::optional<QString> type =
        request.query.hasQueryItem(QStringLiteral("entity_type"))
            ? std::optional<QString>(request.query.queryItemValue(QStringLiteral("entity_type"), QUrl::FullyDecoded))
            : std::nullopt;

    LocalApiService api(businessId_, db_);
    struct Group {
        const char* type;
        const char* key;
        std::function<DbResult<std::vector<Json>>()> read;
    };
    const Group groups[] = {
        {"business_price", "business_prices", [&] { return db_.getBusinessPrices(businessId_); }},
        {"catalogue", "catalogues", [&] { return db_.getCatalogs(businessId_); }},
        {"business_user", "business_users", [&] { return db_.getBusinessUsers(businessId_); }},
        {"payment_method", "payment_methods", [&] { return api.getPaymentMethods(); }},
        {"order", "orders", [&] { return db_.getPendingOrdersForBusiness(businessId_); }},
    };
    Json data = Json::object();
    for (const auto& g : groups) {
        if (type && *type != QLatin1String(g.type)) continue;
        auto records = g.read();
        if (!records) return LanHttpResponse::failure(lead, records.error);
        auto passed = filterByTimestamp(std::move(records.value), since);
        if (!passed) return LanHttpResponse::failure(lead, passed.error);
        Json group = Json::object();
        group["data"] = lanJsonList(passed.value);
        group["count"] = passed.value.size();
        data[g.key] = std::move(group);
    }
    Json out = Json::object();
    out["success"] = true;
    out["data"] = std::move(data);
    out["since"] = since ? Json(lanTimeText(*since).toStdString()) : Json();
    out["timestamp"] = lanTimeText(QDateTime::currentDateTime()).toStdString();
    return LanHttpResponse::json(200, out);
}

LanHttpResponse SyncHandler::pushChanges(const LanHttpRequest& request) {
    using Json = nlohmann::ordered_json;
    const QString lead = QStringLiteral("Failed to push changes: ");
    auto body = lanJsonObjectBody(request.body, false);
    if (!body) return body.refusal();

    int successCount = 0, failedCount = 0;
    Json results = Json::object();
    const std::pair<const char*, const char*> lists[] = {{"orders", "order"}, {"held_receipts", "held_receipt"}};
    for (const auto& [key, entityType] : lists) {
        const Json& list = lenient::at(body.value, key);
        if (list.is_null()) continue;
        if (!list.is_array()) return LanHttpResponse::error(400, QStringLiteral("%1 is not a list").arg(key));
        for (const Json& element : list) {
            // Only the served business's records with their own provisional
            // id are taken; the rest count as failed.
            if (!element.is_object()) {
                ++failedCount;
                continue;
            }
            const Json& pid = lenient::at(element, "provisional_id");
            const auto owner = lenient::optIntAt(element, "business_id");
            if (!pid.is_string() || pid.get<std::string>().empty() || (owner && *owner != businessId_)) {
                ++failedCount;
                continue;
            }
            const QString provisionalId = QString::fromStdString(pid.get<std::string>());
            auto known = db_.hasLanSyncItem(businessId_, QString::fromLatin1(entityType), provisionalId);
            if (!known) {
                ++failedCount;
                continue;
            }
            if (!known.value) {
                auto queued = db_.insertLanSyncQueueItem(businessId_, QString::fromStdString(element.dump()),
                                                         QString::fromLatin1(entityType), provisionalId,
                                                         request.clientDeviceId, AuthService::signedInUserId());
                if (!queued) {
                    ++failedCount;
                    continue;
                }
            }
            ++successCount;
        }
        results[key] = Json{{"received", list.size()}};
    }
    if (request.clientDeviceId) db_.updateClientLastSync(*request.clientDeviceId);
    if (successCount > 0) Q_EMIT SyncService::instance().queueChanged();

    Json out = Json::object();
    out["success"] = true;
    out["message"] = "Changes received";
    out["results"] = std::move(results);
    out["summary"] = Json{{"success_count", successCount}, {"failed_count", failedCount}};
    out["timestamp"] = lanTimeText(QDateTime::currentDateTime()).toStdString();
    return LanHttpResponse::json(200, out);
}

}  // namespace app
