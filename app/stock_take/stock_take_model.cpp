/*
 * Turns the back end's JSON for a stock take and its participants into records and back, and
 * supplies the texts shown for a status and a participant's name. Both fromJson functions read
 * through a RecordReader, which notes failures while the reading goes on and is tested once at the
 * end, so a failure yields nullopt with a reason and never a half-filled record. Dates go through
 * readDate and nested people through readMember. toJson writes less than fromJson reads: the
 * nested person and the counters of a stock take are left out.
 */
#include "stock_take/stock_take_model.h"

#include "business_user/business_user.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

namespace stocktake {

// Takes no RecordReader, so a date that cannot be read does not fail the record around it.
std::optional<QDateTime> readDate(const Json& v) {
    if (v.is_null()) return std::nullopt;
    return isoDateTime(textForm(v), false);
}

// An empty object {} is not absent: it goes on to the nested reader, which decides whether it will
// do.
bool isAbsentObject(const Json& v) { return v.is_null() || (v.is_array() && v.empty()); }

}  // namespace stocktake

namespace stock_take_model_cpp {

// Looks a key up without ever inserting it. The shared static null lets a reference be returned
// for a missing key or a non-object; a found value stays valid only as long as `o` does.
const Json& at(const Json& o, const char* key) {
    static const Json null;
    if (!o.is_object()) return null;
    auto it = o.find(key);
    return it == o.end() ? null : *it;
}

// A nested member: absent for null or [], an error for any other non-object.
std::shared_ptr<const BusinessUser> readMember(RecordReader& r, const Json& v, const char* key) {
    // Absence is tested first, because null and [] are no objects either and would otherwise be
    // reported as failures.
    if (stocktake::isAbsentObject(v)) return nullptr;
    if (!v.is_object()) {
        r.fail(QStringLiteral("\"%1\" is not an object").arg(QLatin1String(key)));
        return nullptr;
    }
    QString why;
    auto user = BusinessUser::fromJson(v, &why);
    if (!user) {
        // Failing the reader makes the outer record fail too, with the nested reason under this
        // key's name.
        r.fail(nestedFailure(key, why));
        return nullptr;
    }
    return std::make_shared<const BusinessUser>(std::move(*user));
}

}  // namespace stock_take_model_cpp

QString StockTake::statusLabel() const {
    // A status that was never sent reads "Unknown", while one this list does not know is shown as
    // it came, so a new back end status stays visible.
    if (!status) return QStringLiteral("Unknown");
    if (*status == QLatin1String("draft")) return QStringLiteral("Draft");
    if (*status == QLatin1String("in_progress")) return QStringLiteral("In Progress");
    if (*status == QLatin1String("pending_approval")) return QStringLiteral("Pending Approval");
    if (*status == QLatin1String("approved")) return QStringLiteral("Approved");
    if (*status == QLatin1String("cancelled")) return QStringLiteral("Cancelled");
    return *status;
}

std::optional<StockTake> StockTake::fromJson(const Json& json, QString* error) {
    using namespace stock_take_model_cpp;
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("Failed to create StockTake from JSON: not an object");
        return std::nullopt;
    }
    RecordReader r(json);
    StockTake s;
    s.id = r.whole("id");
    s.businessId = r.whole("business_id");
    s.name = r.text("name");
    s.description = r.text("description");
    s.status = r.text("status");
    s.createdById = r.whole("created_by_id");
    s.startedAt = stocktake::readDate(r.value("started_at"));
    s.completedAt = stocktake::readDate(r.value("completed_at"));
    s.approvedAt = stocktake::readDate(r.value("approved_at"));
    s.createdAt = stocktake::readDate(r.value("created_at"));
    s.updatedAt = stocktake::readDate(r.value("updated_at"));
    const Json& stats = r.value("statistics");
    const bool hasStats = stats.is_object();
    // Only noted here; the fields below are still read, and r.ok() further down turns the note
    // into nullopt.
    if (!hasStats && !stocktake::isAbsentObject(stats)) r.fail(QStringLiteral("\"statistics\" is not an object"));
    // The value inside "statistics" wins, and the top-level key is asked only when the inner one
    // is missing or null. With statistics {"total_items_counted": 12} and a top-level
    // "counted_products" of 9, itemsCounted is 12; with statistics [] it is 9.
    auto counter = [&](const char* inStats, const char* topLevel) -> std::optional<int64_t> {
        if (hasStats) {
            const Json& v = at(stats, inStats);
            if (!v.is_null()) return wholeNumber(v);
        }
        return r.whole(topLevel);
    };
    s.totalProducts = counter("total_products_tracked", "total_products");
    s.itemsCounted = counter("total_items_counted", "counted_products");
    s.participantCount = counter("participant_count", "participant_count");
    s.pendingAdjustments = counter("pending_adjustments", "pending_adjustments");
    s.createdBy = readMember(r, r.value("created_by"), "created_by");
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create StockTake from JSON: ") + r.error();
        return std::nullopt;
    }
    return s;
}

Json StockTake::toJson() const {
    // A missing date is written as an explicit null, so the key is present in either case.
    auto date = [](const std::optional<QDateTime>& d) -> Json {
        return d ? jsonOf(isoText(*d)) : Json(nullptr);
    };
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["business_id"] = jsonOf(businessId);
    j["name"] = jsonOf(name);
    j["description"] = jsonOf(description);
    j["status"] = jsonOf(status);
    j["created_by_id"] = jsonOf(createdById);
    j["started_at"] = date(startedAt);
    j["completed_at"] = date(completedAt);
    j["approved_at"] = date(approvedAt);
    j["created_at"] = date(createdAt);
    j["updated_at"] = date(updatedAt);
    return j;
}

QString StockTakeParticipant::name() const {
    // "Unknown" means no person came with the record; "No name" means one came but without a name.
    if (!member) return QStringLiteral("Unknown");
    // The member's reader already falls back to the account's name, then "No name".
    if (!member->name.isEmpty()) return member->name;
    return QStringLiteral("No name");
}

std::optional<StockTakeParticipant> StockTakeParticipant::fromJson(const Json& json, QString* error) {
    using namespace stock_take_model_cpp;
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("Failed to create StockTakeParticipant from JSON: not an object");
        return std::nullopt;
    }
    RecordReader r(json);
    StockTakeParticipant p;
    p.id = r.whole("id");
    p.stockTakeId = r.whole("stock_take_id");
    // The id may come under either key. toJson writes it back as "business_user_id" whichever one
    // it was read from.
    p.memberId = r.has("business_user_id") ? r.whole("business_user_id") : r.whole("user_id");
    p.itemsCounted = r.whole("items_counted");
    p.lastSyncedAt = stocktake::readDate(r.value("last_synced_at"));
    p.createdAt = stocktake::readDate(r.value("created_at"));
    // An absent "business_user" (missing, null or []) hands over to "user". One that is present
    // but malformed fails the record, even if "user" would read well.
    if (!stocktake::isAbsentObject(r.value("business_user")))
        p.member = readMember(r, r.value("business_user"), "business_user");
    else
        p.member = readMember(r, r.value("user"), "user");
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create StockTakeParticipant from JSON: ") + r.error();
        return std::nullopt;
    }
    return p;
}

Json StockTakeParticipant::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["stock_take_id"] = jsonOf(stockTakeId);
    j["business_user_id"] = jsonOf(memberId);
    j["items_counted"] = jsonOf(itemsCounted);
    j["last_synced_at"] = lastSyncedAt ? jsonOf(isoText(*lastSyncedAt)) : Json(nullptr);
    j["created_at"] = createdAt ? jsonOf(isoText(*createdAt)) : Json(nullptr);
    return j;
}

}  // namespace app
