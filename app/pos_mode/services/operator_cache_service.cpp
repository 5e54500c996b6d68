/*
 * Reads and writes till operators through DatabaseHelper, turning its JSON rows into PosOperator
 * values and handing a database failure on as the result's error, except in the plain count. Reads
 * pass through one of two converters, for a list or for a single optional row. Writes build a JSON
 * object with just the columns to store. A new row is stored without a server id, and that absence
 * is what later marks the operator as pending.
 */
#include "operator_cache_service.h"

#include "offline/database/database_helper.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {
namespace operator_cache_service {

DbResult<QList<PosOperator>> readAll(const DbResult<JsonList>& rows) {
    if (!rows) return DbResult<QList<PosOperator>>::failure(rows.error);
    QList<PosOperator> out;
    for (const auto& row : rows.value) out.append(PosOperator::fromJson(row));
    return DbResult<QList<PosOperator>>::of(out);
}

// Keeps three outcomes apart: a failed read is an error, a missing row is a success holding
// nothing, and a found row is a success holding the operator. Callers have to test the result
// first and its value second.
DbResult<std::optional<PosOperator>> readOne(const DbResult<std::optional<Json>>& row) {
    using R = DbResult<std::optional<PosOperator>>;
    if (!row) return R::failure(row.error);
    if (!row.value) return R::of(std::nullopt);
    return R::of(PosOperator::fromJson(*row.value));
}

// The column holds the list as text, so the array is dumped into one JSON string: permissions a
// and b become ["a","b"], and an empty list becomes [] rather than null.
Json permissionsText(const QStringList& permissions) {
    Json list = Json::array();
    for (const auto& p : permissions) list.push_back(p.toStdString());
    return list.dump();
}

}  // namespace operator_cache_service

using namespace operator_cache_service;

OperatorCacheService& OperatorCacheService::instance() {
    static OperatorCacheService service;
    return service;
}

DbResult<QList<PosOperator>> OperatorCacheService::getOperators(int64_t businessId) const {
    return readAll(DatabaseHelper::instance().getPosOperators(businessId));
}

DbResult<QList<PosOperator>> OperatorCacheService::getAllOperators(int64_t businessId) const {
    return readAll(DatabaseHelper::instance().getAllPosOperators(businessId));
}

DbResult<QList<PosOperator>> OperatorCacheService::getPendingSyncOperators(int64_t businessId) const {
    // Starts from the full list, so an inactive operator without a server id counts as pending
    // too.
    auto all = getAllOperators(businessId);
    if (!all) return all;
    QList<PosOperator> out;
    for (const auto& op : all.value)
        if (!op.serverId) out.append(op);
    return DbResult<QList<PosOperator>>::of(out);
}

DbResult<QList<PosOperator>> OperatorCacheService::getDeletedOperators(int64_t businessId) const {
    return readAll(DatabaseHelper::instance().getDeletedPosOperators(businessId));
}

int OperatorCacheService::getOperatorCount(int64_t businessId) {
    const auto rows = DatabaseHelper::instance().getPosOperators(businessId);
    return rows.ok() ? int(rows.value.size()) : 0;
}

DbResult<std::optional<PosOperator>> OperatorCacheService::getOperator(int64_t localId) const {
    return readOne(DatabaseHelper::instance().getPosOperatorById(localId));
}

DbResult<std::optional<PosOperator>> OperatorCacheService::findOperatorByName(int64_t businessId,
                                                                              const QString& name) const {
    return readOne(DatabaseHelper::instance().getPosOperatorByName(businessId, name));
}

DbResult<bool> OperatorCacheService::isNameTaken(int64_t businessId, const QString& name,
                                                 std::optional<int64_t> excludeId) const {
    auto found = findOperatorByName(businessId, name);
    if (!found) return DbResult<bool>::failure(found.error);
    if (!found.value) return DbResult<bool>::of(false);
    // Lets an operator keep its own name while being edited: with excludeId 5, a match on row 5
    // leaves the name free, while a match on row 8 means it is taken.
    if (excludeId && found.value->id == excludeId) return DbResult<bool>::of(false);
    return DbResult<bool>::of(true);
}

DbResult<PosOperator> OperatorCacheService::createOperator(const NewOperator& values) const {
    PosOperator op;
    op.businessId = values.businessId;
    op.operatorName = values.operatorName;
    // The hash is made from PIN and name together, which is why updateOperator has to renew it
    // when either of them changes.
    op.loginPinHash = PosOperator::hashPin(values.pin, values.operatorName);
    op.roleSlug = values.roleSlug;
    op.permissions = values.permissions;
    op.isActive = true;
    op.createdAt = isoText(QDateTime::currentDateTime());
    Json row = op.toJson();
    // The local id is known only after the insert, and a server id or sync stamp exists only after
    // the back end has answered, so these keys are left out of the row.
    row.erase("id");
    row.erase("server_id");
    row.erase("synced_at");
    row.erase("profile_image");
    auto id = DatabaseHelper::instance().insertOrUpdatePosOperator(row);
    if (!id) return DbResult<PosOperator>::failure(id.error);
    op.id = id.value;
    return DbResult<PosOperator>::of(op);
}

DbStatus OperatorCacheService::updateOperator(int64_t localId, const Changes& changes) const {
    auto current = getOperator(localId);
    if (!current) return current.status();
    // An unknown id is a success with nothing written; a caller that must tell the difference
    // looks the operator up first, as the sync service does.
    if (!current.value) return DbStatus::success();
    const PosOperator& op = *current.value;
    Json columns = Json::object();
    // Passing the stored name again is not a rename and needs no PIN. A real rename without one
    // returns here, before the write, so a role change in the same call is not stored either.
    if (changes.operatorName && *changes.operatorName != op.operatorName) {
        if (!changes.pin) return DbStatus::failure(QString::fromLatin1(kRenameNeedsPin));
        columns["operator_name"] = changes.operatorName->toStdString();
        columns["login_pin_hash"] = PosOperator::hashPin(*changes.pin, *changes.operatorName).toStdString();
    } else if (changes.pin) {
        // With the name unchanged, the new PIN is hashed with the name already stored.
        columns["login_pin_hash"] = PosOperator::hashPin(*changes.pin, op.operatorName).toStdString();
    }
    if (changes.roleSlug) columns["role_slug"] = changes.roleSlug->toStdString();
    if (changes.permissions) columns["permissions_json"] = permissionsText(*changes.permissions);
    if (changes.isActive) columns["is_active"] = *changes.isActive ? 1 : 0;
    // Nothing to change means no database write at all.
    if (columns.empty()) return DbStatus::success();
    return DatabaseHelper::instance().updatePosOperator(localId, columns);
}

DbStatus OperatorCacheService::deleteOperator(int64_t localId) const {
    return DatabaseHelper::instance().deletePosOperator(localId);
}

DbStatus OperatorCacheService::deactivateOperator(int64_t localId) const {
    return DatabaseHelper::instance().deactivatePosOperator(localId);
}

}  // namespace app
