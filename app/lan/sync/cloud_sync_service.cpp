#include "lan/sync/cloud_sync_service.h"

#include "lan/models/lan_config_service.h"
#include "offline/database/database_helper.h"
#include "offline/sync_service.h"
#include "services_and_utils/support/api_service.h"

#include <QDebug>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <stdexcept>

namespace app {
namespace cloud_sync_service {

using Json = nlohmann::ordered_json;

QSet<int64_t>& syncing() {
    static QSet<int64_t> businesses;
    return businesses;
}

void log(const QString& line) { qDebug().noquote() << QStringLiteral("CloudSyncService: ") + line; }

Json without(Json data, std::initializer_list<const char*> keys) {
    for (const char* k : keys) data.erase(k);
    return data;
}

std::optional<QString> textAt(const Json& data, const char* key) {
    auto it = data.find(key);
    if (it == data.end() || !it->is_string()) return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Accepted: no transport error, 200 or 201 (not "success" false), an object
// body whose "success" is true.
bool isAccepted(const ApiResponse& r) {
    if (r.error() || !r.created() || !r.data().is_object()) return false;
    auto s = r.data().find("success");
    return s != r.data().end() && s->is_boolean() && s->get<bool>();
}

// What an answer means for a queued item: only a refusal by the back end
// counts as an attempt; silence, a time-out, 5xx, 401, 408 and 429 wait.
SyncQueueManager::Outcome outcomeOf(const ApiResponse& r) {
    using O = SyncQueueManager::Outcome;
    if (isAccepted(r)) return O::accepted;
    const int status = r.statusCode();
    if (status == 0 || status == 401 || status == 408 || status == 429 || status >= 500) return O::wait;
    return O::refused;
}

std::optional<int64_t> createdId(const ApiResponse& r) {
    auto d = r.data().find("data");
    if (d == r.data().end() || !d->is_object()) return std::nullopt;
    auto id = d->find("id");
    if (id == d->end() || !id->is_number_integer()) return std::nullopt;
    return id->get<int64_t>();
}

std::optional<int> lastPageOf(const Json& body) {
    for (const Json* holder : {&body, body.contains("meta") ? &body["meta"] : nullptr}) {
        if (!holder || !holder->is_object()) continue;
        auto it = holder->find("last_page");
        if (it != holder->end() && it->is_number_integer()) return it->get<int>();
    }
    return std::nullopt;
}

}  // namespace cloud_sync_service

QString cloudSyncPhaseText(CloudSyncPhase phase) {
    static const char* names[] = {"idle", "starting", "pushing", "pulling", "completed", "error"};
    return QStringLiteral("CloudSyncPhase.") + QLatin1String(names[int(phase)]);
}

struct CloudSyncService::Pull {
    int step = 0;
    LanSyncResult sums;
    ResultDone done;
};

CloudSyncService::CloudSyncService(int64_t businessId, QObject* parent)
    : CloudSyncService(businessId, DatabaseHelper::instance(), parent) {}

CloudSyncService::CloudSyncService(int64_t businessId, DatabaseHelper& db, QObject* parent)
    : QObject(parent), businessId_(businessId), db_(db), queue_(businessId, db), resolver_(businessId, db) {}

CloudSyncService::~CloudSyncService() {
    if (syncing_) cloud_sync_service::syncing().remove(businessId_);
}

bool CloudSyncService::isBusinessSyncing(int64_t businessId) {
    return cloud_sync_service::syncing().contains(businessId);
}

void CloudSyncService::send(const CloudSyncStatus& status) {
    if (!disposed_) Q_EMIT statusChanged(status);
}

void CloudSyncService::performFullSync(SyncQueueManager::Progress progress, StatusDone done) {
    if (syncing_ || isBusinessSyncing(businessId_) || SyncQueueManager::isBusinessProcessing(businessId_)) {
        const CloudSyncStatus busy{false, QStringLiteral("Sync already in progress"), CloudSyncPhase::idle, {}, {}};
        QTimer::singleShot(0, this, [done, busy] {
            if (done) done(busy);
        });
        return;
    }
    syncing_ = true;
    cloud_sync_service::syncing().insert(businessId_);
    send({true, QStringLiteral("Starting sync..."), CloudSyncPhase::starting, {}, {}});
    QPointer<CloudSyncService> self(this);
    auto end = [self, done](const CloudSyncStatus& status) {
        if (!self) return;
        self->send(status);
        self->syncing_ = false;
        cloud_sync_service::syncing().remove(self->businessId_);
        if (done) done(status);
    };
    syncToCloud(std::move(progress), [self, end](const LanSyncResult& push) {
        if (!self) return;
        if (push.message == QLatin1String("Sync cancelled") || push.message == QLatin1String("Sync already in progress"))
            return end({false, "Push to cloud failed: " + push.message, CloudSyncPhase::error, push, {}});
        // The pulls run also after failed pushes; the end still reports them.
        self->syncFromCloud([self, end, push](const LanSyncResult& pull) {
            if (!self) return;
            if (!push.success)
                return end({false, "Push to cloud failed: " + push.message, CloudSyncPhase::error, push, pull});
            if (!pull.success)
                return end({false, "Pull from cloud failed: " + pull.message, CloudSyncPhase::error, push, pull});
            if (!LanConfigService::instance().updateLastCloudSync(self->businessId_))
                return end({false, QStringLiteral("Sync failed: the time of the sync could not be stored"),
                            CloudSyncPhase::error, push, pull});
            end({true, QStringLiteral("Sync completed successfully"), CloudSyncPhase::completed, push, pull});
        });
    });
}

void CloudSyncService::syncToCloud(SyncQueueManager::Progress progress, ResultDone done) {
    send({true, QStringLiteral("Pushing changes to cloud..."), CloudSyncPhase::pushing, {}, {}});
    QPointer<CloudSyncService> self(this);
    queue_.processQueue(
        std::move(progress),
        [self](const QString& kind, const Json& data, std::function<void(SyncQueueManager::Outcome)> pushed) {
            if (!self) return;
            self->pushEntity(kind, data, std::move(pushed));
        },
        [done = std::move(done)](const LanSyncResult& r) {
            // What waits has changed: the screens that count it read again.
            if (r.processed > 0) Q_EMIT SyncService::instance().queueChanged();
            if (done) done(r);
        });
}

void CloudSyncService::pushEntity(const QString& kind, const Json& data,
                                  std::function<void(SyncQueueManager::Outcome)> pushed) {
    using namespace cloud_sync_service;
    const std::optional<QString> provisionalId = textAt(data, "provisional_id");
    auto no = [this, pushed] {
        QTimer::singleShot(0, this, [pushed] { pushed(SyncQueueManager::Outcome::refused); });
    };
    if (!SyncQueueManager::entityKinds().contains(kind)) {
        log("Unknown entity type: " + kind);
        return no();
    }
    if (!provisionalId) return no();
    const QString key = textAt(data, "idempotency_key").value_or(*provisionalId);
    try {
        if (kind == QLatin1String("business_user") || kind == QLatin1String("business_price")) {
            const QString path = kind == QLatin1String("business_user") ? QStringLiteral("business_users/create")
                                                                         : QStringLiteral("business_prices/create");
            return post(path, without(data, {"provisional_id", "is_synced", "synced_at"}), key, *provisionalId, kind,
                        std::move(pushed));
        }
        if (kind == QLatin1String("order")) {
            Json order = data;
            if (auto member = textAt(order, "provisional_business_user_id"))
                if (auto id = resolver_.getServerId(*member)) order["business_user_id"] = *id;
            if (auto items = order.find("items"); items != order.end() && items->is_array()) {
                for (Json& item : *items) {
                    if (!item.is_object()) continue;
                    if (auto listing = textAt(item, "provisional_business_price_id"))
                        if (auto id = resolver_.getServerId(*listing)) item["business_price_id"] = *id;
                    item.erase("provisional_business_price_id");
                }
            }
            return post(QStringLiteral("orders/create"),
                        without(order, {"provisional_id", "provisional_business_user_id", "is_synced", "synced_at"}),
                        key, *provisionalId, kind, std::move(pushed));
        }
        if (kind == QLatin1String("payment")) {
            Json payment = data;
            if (auto order = textAt(payment, "provisional_order_id")) {
                const auto id = resolver_.getServerId(*order);
                if (!id) {
                    log(QStringLiteral("Cannot sync payment - order not yet synced"));
                    return no();
                }
                payment["order_id"] = *id;
            }
            if (auto member = textAt(payment, "provisional_business_user_id"))
                if (auto id = resolver_.getServerId(*member)) payment["business_user_id"] = *id;
            return post(QStringLiteral("payments/create"),
                        without(payment, {"provisional_id", "provisional_order_id", "provisional_business_user_id",
                                          "is_synced", "synced_at"}),
                        key, *provisionalId, kind, std::move(pushed));
        }
        return post(QStringLiteral("held_receipts/create"),
                    without(data, {"provisional_id", "is_synced", "synced_at", "local_id"}), key, *provisionalId, kind,
                    std::move(pushed));
    } catch (const std::exception& e) {
        log("Error syncing " + kind + ": " + QString::fromUtf8(e.what()));
        return no();
    }
}

void CloudSyncService::post(const QString& path, const Json& body, const QString& key, const QString& provisionalId,
                            const QString& kind, std::function<void(SyncQueueManager::Outcome)> pushed) {
    QPointer<CloudSyncService> self(this);
    ApiService::PostOptions options;
    options.idempotencyKey = key;
    ApiService(this).skipLanDiversion().post(
        path, body,
        [self, kind, provisionalId, pushed](const ApiResponse& r) {
            if (!self) return;
            const SyncQueueManager::Outcome outcome = cloud_sync_service::outcomeOf(r);
            // The answer's writes, the item's mark and the next item's claim
            // are one commit: each commit waits for the disk, and a push
            // cut short before it is sent again under its idempotency key.
            DatabaseHelper& db = self->db_;
            db.inTransaction([&]() -> DbStatus {
                if (outcome == SyncQueueManager::Outcome::accepted) self->accepted(kind, provisionalId, r);
                pushed(outcome);
                return DbStatus::success();
            });
        },
        options);
}

void CloudSyncService::accepted(const QString& kind, const QString& provisionalId, const ApiResponse& r) {
    const std::optional<int64_t> id = cloud_sync_service::createdId(r);
    if (id) resolver_.resolve(provisionalId, *id);
    // The serving till's own copy is no longer waiting.
    if (kind == QLatin1String("order")) {
        if (auto s = db_.markPendingOrderSyncedByProvisionalId(businessId_, provisionalId); !s)
            cloud_sync_service::log("Could not mark order " + provisionalId + ": " + s.error);
    } else if (kind == QLatin1String("held_receipt")) {
        if (auto s = db_.markHeldReceiptSyncedByProvisionalId(businessId_, provisionalId, id); !s)
            cloud_sync_service::log("Could not mark held receipt " + provisionalId + ": " + s.error);
    }
}

void CloudSyncService::syncFromCloud(ResultDone done) {
    send({true, QStringLiteral("Pulling updates from cloud..."), CloudSyncPhase::pulling, {}, {}});
    auto pull = std::make_shared<Pull>();
    pull->done = std::move(done);
    pullStep(pull);
}

void CloudSyncService::pullStep(std::shared_ptr<Pull> pull) {
    if (pull->step >= 4) {
        LanSyncResult& r = pull->sums;
        r.success = r.failed == 0;
        r.message = r.success ? QStringLiteral("Pull completed successfully")
                              : QStringLiteral("Pulled with %1 failures").arg(r.failed);
        if (pull->done) pull->done(r);
        return;
    }
    pullPage(pull, 1);
}

void CloudSyncService::pullPage(std::shared_ptr<Pull> pull, int page) {
    using namespace cloud_sync_service;
    static const char* names[] = {"business users", "business prices", "payment methods", "catalogs"};
    QPointer<CloudSyncService> self(this);
    const int step = pull->step;
    auto handle = [self, pull, page, step](const ApiResponse& r) {
        if (!self) return;
        LanSyncResult& sums = pull->sums;
        bool more = false;
        try {
            if (r.error() || !r.data().is_object()) {
                sums.failed += 1;
            } else {
                const Json& body = r.data();
                auto list = body.find("data");
                if (list == body.end() || !list->is_array()) {
                    sums.failed += 1;
                } else {
                    DatabaseHelper& db = self->db_;
                    const int64_t business = self->businessId_;
                    JsonList objects;
                    for (const Json& e : *list)
                        if (e.is_object()) objects.push_back(e);
                    auto intId = [](const Json& e) -> std::optional<int64_t> {
                        auto id = e.find("id");
                        if (id == e.end() || !id->is_number_integer()) return std::nullopt;
                        return id->get<int64_t>();
                    };
                    DbStatus stored = DbStatus::success();
                    if (step == 0) {
                        for (const Json& e : objects)
                            if (auto id = intId(e); id && stored) stored = db.insertOrUpdateBusinessUser(*id, business, e);
                    } else if (step == 1) {
                        if (!objects.empty()) stored = db.insertBusinessPricesBatch(objects);
                    } else if (step == 2) {
                        if (!objects.empty()) stored = db.insertPaymentMethodsBatch(objects);
                    } else {
                        for (const Json& e : objects) {
                            const auto id = intId(e);
                            if (!id || !stored) continue;
                            stored = db.insertOrUpdateCatalog(*id, business, e);
                            std::vector<int64_t> listings;
                            if (auto bp = e.find("business_prices"); bp != e.end() && bp->is_array())
                                for (const Json& l : *bp)
                                    if (l.is_object())
                                        if (auto lid = intId(l)) listings.push_back(*lid);
                            if (stored && !listings.empty()) stored = db.insertCatalogueBusinessPricesBatch(*id, listings);
                        }
                    }
                    if (!stored) throw std::runtime_error(stored.error.toStdString());
                    sums.processed += int(list->size());
                    sums.succeeded += int(list->size());
                    const auto last = lastPageOf(body);
                    more = last && page < *last && !list->empty();
                }
            }
        } catch (const std::exception& e) {
            log(QStringLiteral("Error pulling ") + QLatin1String(names[step]) + ": " + QString::fromUtf8(e.what()));
            sums.failed += 1;
        }
        if (more) return self->pullPage(pull, page + 1);
        ++pull->step;
        self->pullStep(pull);
    };
    Json body{{"business_id", businessId_}};
    if (page > 1) body["page"] = page;
    ApiService api(this);
    api.skipLanDiversion();
    switch (step) {
    case 0: api.post(QStringLiteral("business_users/list"), body, handle); break;
    case 1: api.post(QStringLiteral("business_prices/list"), body, handle); break;
    case 2: {
        ApiService::GetOptions options;
        if (page > 1) options.queryParams = ApiService::QueryParams{{QStringLiteral("page"), QString::number(page)}};
        api.get(QStringLiteral("payment_methods/list"), handle, options);
        break;
    }
    default: api.post(QStringLiteral("categories/get_my_categories"), body, handle); break;
    }
}

void CloudSyncService::cancelSync() { queue_.cancelSync(); }

CloudSyncService::Json CloudSyncService::getSyncStats() {
    Json byType = Json::object();
    int total = 0;
    for (const auto& [kind, n] : queue_.getPendingSummary()) {
        byType[kind.toStdString()] = n;
        total += n;
    }
    const LanConfig config = LanConfigService::instance().getConfig(businessId_);
    Json last = nullptr;
    if (config.lastCloudSyncAt) last = config.lastCloudSyncAt->toString(Qt::ISODateWithMs).toStdString();
    return Json{{"pending_by_type", byType},
                {"total_pending", total},
                {"id_resolution", resolver_.getResolutionStats()},
                {"last_cloud_sync", last}};
}

void CloudSyncService::dispose() {
    disposed_ = true;
    queue_.dispose();
}

}  // namespace app
