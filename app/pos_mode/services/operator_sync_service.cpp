/*
 * Carries operator changes from the local table to the back end and merges the back end's list
 * into it. Two columns hold the sync state: a row without a server id still has to be created
 * there, and a row with a server id but an empty sync stamp has a change waiting. The
 * single-operator methods write locally first, then send if online, and the answer sets the stamp
 * or leaves the row pending. The pending run later sends what is left, one request at a time. The
 * merge leaves waiting rows alone, so local changes are not overwritten before they are sent.
 */
#include "operator_sync_service.h"
#include "services_and_utils/support/personal_log.h"

#include "auth/auth_service.h"
#include "offline/connectivity_service.h"
#include "offline/database/database_helper.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"

#include <QDateTime>
#include <QDebug>

#include <nlohmann/json.hpp>

#include <memory>

namespace app {
namespace operator_sync_service {

constexpr const char* kCreatePath = "pos_operators/create";
constexpr const char* kUpdatePath = "pos_operators/update";
constexpr const char* kDeletePath = "pos_operators/delete";
constexpr const char* kListPath = "pos_operators/list";

bool online() { return ConnectivityService::instance().isOnline(); }
QString syncStamp() { return isoText(QDateTime::currentDateTime()); }
// A null stamp and an empty text both count as unconfirmed; markChanged writes the null.
bool isEmptySync(const PosOperator& op) { return !op.syncedAt || op.syncedAt->isEmpty(); }

// A creation counts once the back end accepted it (200 or 201) and named it.
std::optional<int64_t> createdServerId(const ApiResponse& r) {
    if (!r.created() || !r.hasData()) return std::nullopt;
    const Json& body = r.data();
    const Json& data = lenient::at(body, "data");
    // Accepts the id in either of two places: {"data":{"id":7}} and {"id":7} both give 7. When
    // data is an object, only that object is searched, even if the body has an id of its own.
    return wholeNumber(data.is_object() ? lenient::at(data, "id") : lenient::at(body, "id"));
}

// A 200 whose body says "success": false is a refusal: the change stays pending.
bool updated(const ApiResponse& r) { return r.succeeded(); }
bool deleted(const ApiResponse& r) { return r.deleted(); }

// Every callback of the service may be left empty by a caller that only
// wants the work done; it is replaced by one that does nothing.
template <typename T>
OperatorSyncService::Done<T> orNothing(OperatorSyncService::Done<T> done) {
    // Calling an empty std::function throws std::bad_function_call, so the public methods pass
    // their callback through here before its first use.
    if (done) return done;
    return [](const T&) {};
}

QString messageOf(const ApiResponse& r) { return r.messageToShow(QString()); }

// The back end's own words when it refused the change in its body.
std::optional<QString> refusal(const ApiResponse& r) {
    // Only a body that itself says success is false counts as a refusal. Other failures, and a
    // refusal without a message, give none, and the caller keeps its own general message.
    if (!r.saysSuccessFalse()) return std::nullopt;
    const QString said = r.messageToShow(QString());
    return said.isEmpty() ? std::nullopt : std::optional<QString>(said);
}

// Settles a row by stamping it with the current time. A creation also passes the server id, which
// moves the row from to-be-created to known; without one the stored server id stays untouched, as
// after an update or a deactivation.
void markSynced(int64_t localId, std::optional<int64_t> serverId) {
    Json columns = {{"synced_at", syncStamp().toStdString()}};
    if (serverId) columns["server_id"] = *serverId;
    DatabaseHelper::instance().updatePosOperator(localId, columns);
}

// Clears the stamp of a row that has a server id, so that getPendingSyncCount and
// syncPendingOperators pick it up again.
void markChanged(int64_t localId) { DatabaseHelper::instance().updatePosOperator(localId, {{"synced_at", nullptr}}); }

void sendCreate(const PosOperator& op, std::function<void(std::optional<int64_t>, const ApiResponse&)> done) {
    ApiService::PostOptions options;
    // If an answer is lost, the row stays pending and is sent again. The repeat carries the same
    // key, since business, local id and creation time do not change, so both requests can be
    // recognised as one creation.
    options.idempotencyKey = OperatorSyncService::idempotencyKey(op);
    ApiService().post(QString::fromLatin1(kCreatePath), OperatorSyncService::serverBody(op),
                      [done](const ApiResponse& r) { done(createdServerId(r), r); }, options);
}

// The operator must have a server id, as it is read without a check. The body is the whole record
// rather than the changed fields, so one update covers several local edits made since the last
// confirmed one.
void sendUpdate(const PosOperator& op, std::function<void(const ApiResponse&)> done) {
    Json body = {{"id", *op.serverId}};
    body.update(OperatorSyncService::serverBody(op));
    ApiService().put(QString::fromLatin1(kUpdatePath), body, std::move(done));
}

// Needs a server id as well. Only that id and the business are sent, so a copy of the operator
// read before its local deactivation will do.
void sendDelete(const PosOperator& op, std::function<void(const ApiResponse&)> done) {
    ApiService().del(QString::fromLatin1(kDeletePath), Json{{"id", *op.serverId}, {"business_id", op.businessId}},
                     std::move(done));
}

// Reads the row afresh, because the operator may have been deleted here while its request was
// under way. A failed read or a missing row counts as no tombstone.
bool isTombstone(int64_t localId) {
    const auto row = DatabaseHelper::instance().getPosOperatorById(localId);
    return row && row.value && lenient::intAt(*row.value, "deleted_locally") == 1;
}

OperatorSyncResult result(bool success, bool synced, std::optional<QString> message = std::nullopt) {
    return OperatorSyncResult{success, synced, std::move(message)};
}

}  // namespace operator_sync_service

using namespace operator_sync_service;

// The list of running uploads lives in the instance, so one run per business holds only while
// callers share this one.
OperatorSyncService& OperatorSyncService::instance() {
    static OperatorSyncService service;
    return service;
}

QString OperatorSyncService::idempotencyKey(const PosOperator& op) {
    // Business 3 and local row 12 give pos-operator-3-12- followed by the creation time. A row
    // without a local id would use 0 in its place.
    return QStringLiteral("pos-operator-%1-%2-%3").arg(op.businessId).arg(op.id.value_or(0)).arg(op.createdAt);
}

Json OperatorSyncService::serverBody(const PosOperator& op) {
    Json permissions = Json::array();
    for (const auto& p : op.permissions) permissions.push_back(p.toStdString());
    // Holds no id: a creation has none yet, and sendUpdate adds it. A missing profile image is
    // sent as an explicit null, not left out.
    return Json{{"business_id", op.businessId},
                {"operator_name", op.operatorName.toStdString()},
                {"login_pin_hash", op.loginPinHash.toStdString()},
                {"role_slug", op.roleSlug.toStdString()},
                {"permissions", permissions},
                {"profile_image", op.profileImage ? Json(op.profileImage->toStdString()) : Json()},
                {"is_active", op.isActive}};
}

void OperatorSyncService::createAndSync(const OperatorCacheService::NewOperator& values,
                                        Done<OperatorSyncResult> done) {
    done = orNothing(std::move(done));
    const auto created = OperatorCacheService::instance().createOperator(values);
    if (!created) return done(result(false, false, created.error));
    const PosOperator op = created.value;
    // From here on the operator exists locally, so each later outcome is a success; only
    // syncedToServer tells whether the back end has it. The row needs no mark when sending fails,
    // because its missing server id already makes it pending.
    const OperatorSyncResult local = result(true, false, QStringLiteral("Created locally. Will sync when online."));
    if (!online()) return done(local);
    sendCreate(op, [op, local, done](std::optional<int64_t> serverId, const ApiResponse& r) {
        if (serverId && op.id) {
            markSynced(*op.id, serverId);
            return done(result(true, true));
        }
        qDebug().noquote() << "OperatorSyncService: Server returned" << r.statusCode() << ":" << messageOf(r);
        done(local);
    });
}

void OperatorSyncService::updateAndSync(int64_t localId, const OperatorCacheService::Changes& changes,
                                        Done<OperatorSyncResult> done) {
    done = orNothing(std::move(done));
    auto& cache = OperatorCacheService::instance();
    const auto before = cache.getOperator(localId);
    if (!before) return done(result(false, false, before.error));
    if (!before.value) return done(result(false, false, QStringLiteral("Operator not found")));
    if (auto s = cache.updateOperator(localId, changes); !s) return done(result(false, false, s.error));
    // Read again after the write so that the record sent holds the stored result, including a
    // newly made PIN hash.
    const auto after = cache.getOperator(localId);
    if (!after || !after.value) return done(result(false, false, QStringLiteral("Operator not found after update")));
    const PosOperator op = *after.value;
    // An operator the back end has never seen is sent as a creation, already carrying the edits
    // just made.
    const bool wasPending = !before.value->serverId;
    auto unconfirmed = [localId, op](bool wasOnline) {
        // Without a server id the row is pending anyway; with one, it is the empty stamp that
        // makes the next pending run find it.
        if (op.serverId) markChanged(localId);
        return result(true, false,
                      wasOnline ? QStringLiteral("Server sync failed. Will retry later.")
                                : QStringLiteral("Updated locally. Will sync when online."));
    };
    if (!online()) return done(unconfirmed(false));
    if (wasPending) {
        sendCreate(op, [localId, unconfirmed, done](std::optional<int64_t> serverId, const ApiResponse& r) {
            if (serverId) {
                markSynced(localId, serverId);
                return done(result(true, true));
            }
            qDebug().noquote() << "OperatorSyncService: Create returned" << r.statusCode() << ":" << messageOf(r);
            done(unconfirmed(true));
        });
        return;
    }
    // Clearing the stamp before sending means the change is still found as pending if the program
    // ends before an answer arrives.
    markChanged(localId);  // until the back end confirms
    sendUpdate(op, [localId, unconfirmed, done](const ApiResponse& r) {
        if (updated(r)) {
            markSynced(localId, std::nullopt);
            return done(result(true, true));
        }
        qDebug().noquote() << "OperatorSyncService: Update returned" << r.statusCode() << ":" << messageOf(r);
        OperatorSyncResult pending = unconfirmed(true);
        // The back end's own reason replaces the general text, but the row stays pending and the
        // local change is kept.
        if (auto why = refusal(r)) pending.message = why;
        done(pending);
    });
}

void OperatorSyncService::deactivateAndSync(int64_t localId, Done<OperatorSyncResult> done) {
    done = orNothing(std::move(done));
    auto& cache = OperatorCacheService::instance();
    const auto found = cache.getOperator(localId);
    if (!found) return done(result(false, false, found.error));
    if (!found.value) return done(result(false, false, QStringLiteral("Operator not found")));
    const PosOperator op = *found.value;
    if (auto s = cache.deactivateOperator(localId); !s) return done(result(false, false, s.error));
    // The back end does not know this operator, so there is nothing to switch off there. The row
    // stays pending, and a later run creates it as inactive.
    if (!op.serverId) return done(result(true, false, QStringLiteral("Deactivated locally.")));
    // Done before the online check, so an offline deactivation and an unanswered request both
    // leave the row pending.
    markChanged(localId);
    const OperatorSyncResult local = result(true, false, QStringLiteral("Deactivated locally. Will sync when online."));
    if (!online()) return done(local);
    sendDelete(op, [localId, local, done](const ApiResponse& r) {
        if (deleted(r)) {
            markSynced(localId, std::nullopt);
            return done(result(true, true));
        }
        qDebug().noquote() << "OperatorSyncService: Delete returned" << r.statusCode() << ":" << messageOf(r);
        OperatorSyncResult pending = local;
        if (auto why = refusal(r)) pending.message = why;
        done(pending);
    });
}

// Takes the ordinary update path, so an operator never sent before is created on the back end and
// a known one gets a full update with is_active true.
void OperatorSyncService::reactivateAndSync(int64_t localId, Done<OperatorSyncResult> done) {
    OperatorCacheService::Changes changes;
    changes.isActive = true;
    updateAndSync(localId, changes, std::move(done));
}

void OperatorSyncService::deleteAndSync(int64_t localId, Done<OperatorSyncResult> done) {
    done = orNothing(std::move(done));
    auto& cache = OperatorCacheService::instance();
    const auto found = cache.getOperator(localId);
    if (!found) return done(result(false, false, found.error));
    if (!found.value) return done(result(false, false, QStringLiteral("Operator not found")));
    // Never reached the back end, so no tombstone is needed: the row goes at once, online or not,
    // and syncedToServer is false even on success.
    if (!found.value->serverId) {
        const auto s = cache.deleteOperator(localId);
        return done(result(s.ok(), false, s.ok() ? std::nullopt : std::optional<QString>(s.error)));
    }
    // The row may go only after the back end has confirmed, since it holds the server id that a
    // later delete request needs. Until then it is marked as deleted and keeps its empty stamp,
    // which puts it in the next pending run. Success here speaks of the local removal alone, and
    // the deactivation's message is not passed on.
    deactivateAndSync(localId, [localId, done](const OperatorSyncResult& r) {
        auto& cache = OperatorCacheService::instance();
        const DbStatus s = r.syncedToServer ? cache.deleteOperator(localId)
                                            : DatabaseHelper::instance().markPosOperatorDeleted(localId);
        done(result(s.ok(), r.syncedToServer, s.ok() ? std::nullopt : std::optional<QString>(s.error)));
    });
}

// Counts by the same tests that syncPendingOperators uses to pick its work. Two operators without
// a server id, one known with an empty stamp and one unconfirmed deletion give 4. A list that
// cannot be read adds nothing.
int OperatorSyncService::getPendingSyncCount(int64_t businessId) const {
    auto& cache = OperatorCacheService::instance();
    int count = 0;
    if (const auto all = cache.getAllOperators(businessId))
        for (const auto& op : all.value)
            if (!op.serverId || isEmptySync(op)) ++count;
    if (const auto gone = cache.getDeletedOperators(businessId))
        for (const auto& op : gone.value)
            if (op.serverId && isEmptySync(op)) ++count;
    return count;
}

void OperatorSyncService::syncPendingOperators(int64_t businessId, Done<SyncPendingResult> done) {
    done = orNothing(std::move(done));
    if (!online()) return done(SyncPendingResult{false, 0, 0, QStringLiteral("No internet")});
    // A run is under way for this business: the callback joins its waiting list and no second run
    // starts, so no operator is sent by two runs at once. Changes made after that run took its
    // lists wait for a later one.
    if (auto it = pendingRuns_.find(businessId); it != pendingRuns_.end()) {
        it->append(std::move(done));
        return;
    }
    auto& cache = OperatorCacheService::instance();
    const auto all = cache.getAllOperators(businessId);
    const auto gone = cache.getDeletedOperators(businessId);
    if (!all || !gone) return done(SyncPendingResult{false, 0, 0, all ? gone.error : all.error});
    QList<PosOperator> creations, changes;
    // Each operator lands in one list at most: no server id means a creation, whatever its stamp
    // says, and a known one is taken only when its stamp is empty.
    for (const auto& op : all.value) {
        if (!op.serverId) creations.append(op);
        else if (isEmptySync(op)) changes.append(op);
    }
    for (const auto& op : gone.value)
        if (op.serverId && isEmptySync(op)) changes.append(op);
    if (creations.isEmpty() && changes.isEmpty()) return done(SyncPendingResult{true, 0, 0, std::nullopt});
    // Registered before the run starts, because runPending can finish within this very call, for
    // example when nobody is signed in, and finishPending answers only the callbacks listed by
    // then.
    pendingRuns_[businessId].append(std::move(done));
    runPending(businessId, creations, changes, SyncPendingResult{});
}

// Sends one operator and calls itself from the answer with the shortened lists and the new tally,
// until both lists are empty. Creations go before changes. With two creations and three changes of
// which one is refused, the run ends with 4 synced, 1 failed and success false.
void OperatorSyncService::runPending(int64_t businessId, QList<PosOperator> creations, QList<PosOperator> changes,
                                     SyncPendingResult tally) {
    if (creations.isEmpty() && changes.isEmpty()) {
        tally.success = tally.failedCount == 0;
        return finishPending(businessId, tally);
    }
    // A sign-in lost during the run (a 401 signed out): the rest waits for
    // the next sign-in rather than being sent without one.
    if (!AuthService::signedInUserId()) {
        // What was not sent counts as failed: with one operator synced and three left, the result
        // is 1 synced and 3 failed. The rows themselves are not touched and stay pending.
        tally.failedCount += int(creations.size() + changes.size());
        tally.success = false;
        return finishPending(businessId, tally);
    }
    const bool creating = !creations.isEmpty();
    const PosOperator op = creating ? creations.takeFirst() : changes.takeFirst();
    // Each operator on its own: a refusal is counted and the next one goes.
    auto next = [this, businessId, creations, changes, tally, op](bool ok, const ApiResponse& r) {
        SyncPendingResult t = tally;
        if (ok) {
            ++t.syncedCount;
        } else {
            ++t.failedCount;
            qDebug().noquote() << "OperatorSyncService: Pending sync failed for" << personal_log::text(op.operatorName) << ":"
                               << messageOf(r);
        }
        runPending(businessId, creations, changes, t);
    };
    if (creating) {
        sendCreate(op, [op, next](std::optional<int64_t> serverId, const ApiResponse& r) {
            const bool ok = serverId && op.id;
            if (ok) markSynced(*op.id, serverId);
            next(ok, r);
        });
        return;
    }
    auto finish = [op, next](const ApiResponse& r) {
        // The record's active flag picks the request, and the answer is judged to match: an
        // inactive operator, deleted here or just deactivated, goes as a delete, an active one as
        // an update.
        const bool ok = op.isActive ? updated(r) : deleted(r);
        if (ok && op.id) {
            // A confirmed tombstone has done its work and its row is removed; another row is
            // stamped and kept. A failed request changes neither, so the operator is found again
            // by the next run.
            if (isTombstone(*op.id)) OperatorCacheService::instance().deleteOperator(*op.id);
            else markSynced(*op.id, std::nullopt);
        }
        next(ok, r);
    };
    if (op.isActive) sendUpdate(op, finish);
    else sendDelete(op, finish);
}

void OperatorSyncService::finishPending(int64_t businessId, const SyncPendingResult& result) {
    // Taking the list out ends the run before anyone is told. A callback that asks for another
    // upload therefore starts a new run instead of joining the finished one, and isSyncRunning is
    // already false.
    const auto waiting = pendingRuns_.take(businessId);
    for (const auto& done : waiting)
        if (done) done(result);
}

void OperatorSyncService::fetchAndMergeFromServer(int64_t businessId, Done<OperatorFetchResult> done) {
    done = orNothing(std::move(done));
    // On each failure fromCache is true and the local table is left as it was, so the caller can
    // go on with the operators stored here.
    if (!online()) return done(OperatorFetchResult{false, true, QStringLiteral("No internet connection")});
    ApiService().post(QString::fromLatin1(kListPath), Json{{"business_id", businessId}, {"include_inactive", true}},
                      [this, businessId, done](const ApiResponse& r) {
                          if (!r.succeeded() || !r.hasData())
                              return done(OperatorFetchResult{
                                  false, true, r.messageToShow(QStringLiteral("Failed to fetch operators"))});
                          const Json& body = r.data();
                          // The list may be the body itself or sit under data: [...] and
                          // {"data":[...]} are both accepted.
                          const Json& list = body.is_array() ? body : lenient::at(body, "data");
                          if (!list.is_array()) {
                              const QString error = QStringLiteral("the answer holds no list of operators");
                              qDebug().noquote() << "OperatorSyncService: Error fetching from server:" << error;
                              return done(OperatorFetchResult{false, true, QStringLiteral("Error: ") + error});
                          }
                          merge(businessId, list);
                          done(OperatorFetchResult{true, false, std::nullopt});
                      });
}

// Brings the back end's operators into the local table, matching them by server id. Unknown ones
// are inserted, and known ones are overwritten only when no local change is waiting. Local rows
// that the list does not mention stay as they are.
void OperatorSyncService::merge(int64_t businessId, const Json& list) {
    auto& db = DatabaseHelper::instance();
    QHash<int64_t, PosOperator> local;
    auto index = [&local](const DbResult<JsonList>& rows) {
        for (const auto& row : rows.value) {
            const PosOperator op = PosOperator::fromJson(row);
            // Rows without a server id cannot be matched and are left out of the index, so the
            // merge does not touch operators still to be created.
            if (op.serverId) local.insert(*op.serverId, op);
        }
    };
    index(db.getAllPosOperators(businessId));
    index(db.getDeletedPosOperators(businessId));  // a removal not yet confirmed keeps it away
    for (const Json& element : list) {
        if (!element.is_object()) continue;
        const PosOperator server = PosOperator::fromServerJson(element);
        // Without a server id the element cannot be matched to a row, so it is skipped and the
        // rest of the list goes on.
        if (!server.serverId) continue;
        Json permissions = Json::array();
        for (const auto& p : server.permissions) permissions.push_back(p.toStdString());
        Json columns = {{"operator_name", server.operatorName.toStdString()},
                        {"login_pin_hash", server.loginPinHash.toStdString()},
                        {"role_slug", server.roleSlug.toStdString()},
                        {"permissions_json", permissions.dump()},
                        {"profile_image", server.profileImage ? Json(server.profileImage->toStdString()) : Json()},
                        {"is_active", server.isActive ? 1 : 0},
                        {"synced_at", syncStamp().toStdString()}};
        // Server id 7 with no local row is inserted. With a stamped row it overwrites that row's
        // columns. With a row whose stamp is empty it does nothing, so a waiting edit or tombstone
        // survives until it has been sent.
        const auto it = local.constFind(*server.serverId);
        if (it == local.constEnd()) {
            columns["server_id"] = *server.serverId;
            columns["business_id"] = businessId;
            columns["created_at"] = server.createdAt.toStdString();
            db.insertOrUpdatePosOperator(columns);
        } else if (!isEmptySync(*it) && it->id) {
            db.updatePosOperator(*it->id, columns);
        }
    }
}

}  // namespace app
