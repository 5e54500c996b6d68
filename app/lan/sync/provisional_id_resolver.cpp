/*
 * Keeps the link between a provisional id and the back end's id, and moves local references over
 * to the latter. Resolving stores the mapping first and then rewrites the rows that refer to the
 * id, chosen by the entity type parsed out of the id itself. Lookup and statistics read the same
 * stored mappings, where an integer `server_id` is what counts as resolved. Database errors are
 * logged and not passed to the caller.
 */
#include "lan/sync/provisional_id_resolver.h"

#include "lan/models/provisional_id_service.h"
#include "offline/database/database_helper.h"

#include <QDebug>

namespace app {
namespace provisional_id_resolver {

void log(const QString& line) { qDebug().noquote() << QStringLiteral("ProvisionalIdResolver: ") + line; }

void report(const DbResult<int64_t>& r) {
    if (!r) log("Could not rewrite references: " + r.error);
}

}  // namespace provisional_id_resolver

ProvisionalIdResolver::ProvisionalIdResolver(int64_t businessId, DatabaseHelper& db)
    : businessId_(businessId), db_(db) {}

void ProvisionalIdResolver::resolve(const QString& provisionalId, int64_t serverId) {
    using provisional_id_resolver::log;
    using provisional_id_resolver::report;
    if (!ProvisionalIdService::isProvisional(provisionalId)) {
        log("Not a provisional ID: " + provisionalId);
        return;
    }
    // The mapping goes in first: if it cannot be stored, no reference is touched and the
    // provisional id stays in use everywhere.
    if (auto s = db_.resolveProvisionalId(provisionalId, serverId); !s) {
        log("Could not record " + provisionalId + ": " + s.error);
        return;
    }
    const auto parts = ProvisionalIdService::parse(provisionalId);
    if (!parts) {
        log(QStringLiteral("Failed to parse provisional ID"));
        return;
    }
    const QString& type = parts->entityType;
    if (type == QLatin1String("business_user")) {
        // Orders and payments are updated separately, so a failure in one does not keep the other
        // from being tried.
        report(db_.updateProvisionalBusinessUserInOrders(businessId_, provisionalId, serverId));
        report(db_.updateProvisionalBusinessUserInPayments(businessId_, provisionalId, serverId));
    } else if (type == QLatin1String("order")) {
        report(db_.updateProvisionalOrderInPayments(businessId_, provisionalId, serverId));
    } else if (type == QLatin1String("business_price")) {
        report(db_.updateProvisionalBusinessPriceInOrderItems(businessId_, provisionalId, serverId));
    }
    log(QStringLiteral("Resolved %1 -> %2 (%3)").arg(provisionalId).arg(serverId).arg(type));
}

std::optional<int64_t> ProvisionalIdResolver::getServerId(const QString& provisionalId) const {
    auto row = db_.getProvisionalIdMapping(provisionalId);
    // A failed read, an unknown id and a mapping still without an integer id all come back as
    // nullopt; callers cannot tell them apart.
    if (!row || !row.value) return std::nullopt;
    auto it = row.value->find("server_id");
    if (it == row.value->end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int64_t>();
}

nlohmann::ordered_json ProvisionalIdResolver::getResolutionStats() const {
    using Json = nlohmann::ordered_json;
    Json byType = Json::object();
    int total = 0, resolved = 0;
    auto rows = db_.getAllProvisionalIdMappings(businessId_);
    if (rows) {
        for (const Json& row : rows.value) {
            ++total;
            const auto sid = row.find("server_id");
            const bool done = sid != row.end() && sid->is_number_integer();
            if (done) ++resolved;
            const auto t = row.find("entity_type");
            const std::string type = t != row.end() && t->is_string() ? t->get<std::string>() : "unknown";
            // Indexing creates a null entry the first time a type is seen, which then becomes two
            // zero counters. Two order rows, one with id 70 and one with null, give order 1
            // resolved and 1 unresolved, total 2.
            Json& entry = byType[type];
            if (entry.is_null()) entry = Json{{"resolved", 0}, {"unresolved", 0}};
            entry[done ? "resolved" : "unresolved"] = entry[done ? "resolved" : "unresolved"].get<int>() + 1;
        }
    }
    return Json{{"total", total}, {"resolved", resolved}, {"unresolved", total - resolved}, {"by_type", byType}};
}

}  // namespace app
