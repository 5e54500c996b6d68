#include "lan/sync/cloud_sync_service.h"

#include "lan/models/lan_config_service.h"
#include "offline/database/database_helper.h"
#include "offline/download/listing_batches.h"
#include "offline/download/listing_page_reader.h"
#include "offline/sync_service.h"
#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"

#include <QDebug>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <stdexcept>
#include <utility>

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

// The record a creation's answer names: under the kind's own name
// ("order", "held_receipt", ...), under "data", or the body itself.
std::optional<int64_t> recordId(const ApiResponse& r, const QString& kind) {
    const std::string name = kind.toStdString();
    for (const char* key : {name.c_str(), "data", static_cast<const char*>(nullptr)}) {
        const AnswerReader read = AnswerReader::createdRecord(r, key);
        if (!read.ok()) continue;
        if (auto id = wholeNumber(lenient::at(read.value(), "id")); id && *id > 0) return id;
    }
    return std::nullopt;
}

// What an answer means for a queued item, on the verdict every creation
// uses: a 2xx that names the record it made is accepted; a refusal is an
// attempt; no answer, a time-out, 5xx, 401, 408, 429 or a 2xx that names
// nothing waits for a later run (the resend carries the same key). Adding a
// member links a person who exists already: the back end's answer ("User
// added") names nothing, so any 2xx that does not refuse ends it.
SyncQueueManager::Outcome outcomeOf(const ApiResponse& r, const QString& kind, bool namesTheRecord) {
    using O = SyncQueueManager::Outcome;
    if (r.statusCode() == 401) return O::wait;
    if (kind == QLatin1String("business_user")) namesTheRecord = true;
    switch (ActionKey::outcomeOf(r, namesTheRecord)) {
    case ActionKey::Outcome::made: return O::accepted;
    case ActionKey::Outcome::refused: return O::refused;
    case ActionKey::Outcome::unknown: break;
    }
    return O::wait;
}

// Why an item waits, in the words the sync screen shows.
QString waitReason(const ApiResponse& r, const QString& path) {
    if (r.gotNoAnswer() || r.statusCode() == 0)
        return QStringLiteral("the back end did not answer %1: %2").arg(path, r.error().value_or(QString()));
    if (r.created()) return QStringLiteral("the back end's answer to %1 names no record").arg(path);
    if (r.statusCode() == 401) return QStringLiteral("the back end refused the sign-in (%1)").arg(path);
    return QStringLiteral("the back end could not take %1: %2")
        .arg(path, r.messageToShow(QStringLiteral("status %1").arg(r.statusCode())));
}

QString entityLabel(const QString& kind) {
    if (kind == QLatin1String("business_user")) return QStringLiteral("members");
    if (kind == QLatin1String("business_price")) return QStringLiteral("price listings");
    if (kind == QLatin1String("order")) return QStringLiteral("orders");
    if (kind == QLatin1String("payment")) return QStringLiteral("payments");
    if (kind == QLatin1String("held_receipt")) return QStringLiteral("held receipts");
    return kind;
}

constexpr const char* kPullNames[] = {"business users", "business prices", "payment methods", "catalogs"};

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
    explicit Pull(DatabaseHelper& db) : db(db) {}
    ~Pull() { endListings(); }
    int step = 0;
    QString unanswered;  // why the pull stopped: a step heard no answer
    LanSyncResult sums;
    ResultDone done;
    DatabaseHelper& db;
    // The listing pages are one long write, so the search index is merged
    // once when the last page is in, as after a download.
    bool listingsOpen = false;
    // The batch-tracked listings the pages brought without batches: their
    // stored records lost the batches they held, so they are asked again.
    std::vector<int64_t> wantBatches;
    void beginListings() {
        if (std::exchange(listingsOpen, true)) return;
        db.beginBulkWrite();
    }
    void endListings() {
        if (!std::exchange(listingsOpen, false)) return;
        if (const DbStatus s = db.endBulkWrite(); !s)
            cloud_sync_service::log(QStringLiteral("Error pulling business prices: ") + s.error);
    }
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
        // The back end did not answer (or the sign-in is gone): the pulls
        // would only meet the same silence, one time-out each.
        if (push.waiting) return end({false, "Push to cloud failed: " + push.message, CloudSyncPhase::error, push, {}});
        // The pulls run also after refused pushes; the end still reports them.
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
    waitReason_.clear();
    unanswered_ = false;
    QPointer<CloudSyncService> self(this);
    // Each kind's turn is a step the screen names.
    auto named = [self, progress = std::move(progress), last = std::make_shared<QString>()](const LanSyncProgress& p) {
        if (self && p.entityType != *last) {
            *last = p.entityType;
            self->send({true, QStringLiteral("Pushing %1 to cloud...").arg(cloud_sync_service::entityLabel(p.entityType)),
                        CloudSyncPhase::pushing, {}, {}});
        }
        if (progress) progress(p);
    };
    queue_.processQueue(
        std::move(named),
        [self](const QString& kind, const Json& data, SyncQueueManager::Pushed pushed) {
            if (!self) return;
            self->pushEntity(kind, data, std::move(pushed));
        },
        [self, done = std::move(done)](const LanSyncResult& result) {
            // What waits has changed: the screens that count it read again.
            if (result.processed > 0) Q_EMIT SyncService::instance().queueChanged();
            LanSyncResult r = result;
            // A wait says what it waits for.
            if (self && r.waiting && !self->waitReason_.isEmpty())
                r.message = self->waitReason_ + QStringLiteral("; the rest waits for the next run");
            if (self) r.unanswered = r.waiting && self->unanswered_;
            if (done) done(r);
        });
}

void CloudSyncService::pushEntity(const QString& kind, const Json& item, SyncQueueManager::Pushed pushed) {
    using namespace cloud_sync_service;
    // The item's key is the queue's, not part of the record sent.
    const std::optional<QString> itemKey = textAt(item, "idempotency_key");
    const Json data = without(item, {"idempotency_key"});
    const std::optional<QString> provisionalId = textAt(data, "provisional_id");
    auto no = [this, pushed](const QString& why) {
        QTimer::singleShot(0, this, [pushed, why] { pushed(SyncQueueManager::Outcome::refused, why); });
    };
    if (!SyncQueueManager::entityKinds().contains(kind)) {
        log("Unknown entity type: " + kind);
        return no(QStringLiteral("unknown kind of item: ") + kind);
    }
    if (!provisionalId) return no(QStringLiteral("the item has no provisional id"));
    // The till that made it gave its key: its own saved copy goes up under
    // the same one, so the back end holds one record whichever comes first.
    const QString key = itemKey.value_or(*provisionalId);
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
                    return no(QStringLiteral("its order is not on the back end"));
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
        return no(QString::fromUtf8(e.what()));
    }
}

void CloudSyncService::post(const QString& path, const Json& body, const QString& key, const QString& provisionalId,
                            const QString& kind, SyncQueueManager::Pushed pushed) {
    QPointer<CloudSyncService> self(this);
    ApiService::PostOptions options;
    options.idempotencyKey = key;
    ApiService(this).skipLanDiversion().post(
        path, body,
        [self, path, kind, provisionalId, pushed](const ApiResponse& r) {
            if (!self) return;
            const std::optional<int64_t> id = cloud_sync_service::recordId(r, kind);
            const SyncQueueManager::Outcome outcome = cloud_sync_service::outcomeOf(r, kind, id.has_value());
            if (outcome == SyncQueueManager::Outcome::wait) {
                self->waitReason_ = cloud_sync_service::waitReason(r, path);
                if (r.gotNoAnswer() || r.statusCode() == 0) self->unanswered_ = true;
            }
            // The answer's writes, the item's mark and the next item's claim
            // are one commit: each commit waits for the disk, and a push
            // cut short before it is sent again under its idempotency key.
            DatabaseHelper& db = self->db_;
            db.inTransaction([&]() -> DbStatus {
                if (outcome == SyncQueueManager::Outcome::accepted) self->accepted(kind, provisionalId, id);
                // A refusal keeps the back end's own words.
                pushed(outcome, outcome == SyncQueueManager::Outcome::refused
                                    ? r.messageToShow(QStringLiteral("status %1").arg(r.statusCode()))
                                    : QString());
                return DbStatus::success();
            });
        },
        options);
}

void CloudSyncService::accepted(const QString& kind, const QString& provisionalId, std::optional<int64_t> id) {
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
    auto pull = std::make_shared<Pull>(db_);
    pull->done = std::move(done);
    pullStep(pull);
}

void CloudSyncService::pullStep(std::shared_ptr<Pull> pull) {
    if (pull->step == 1 && pull->unanswered.isEmpty()) pull->beginListings();
    else pull->endListings();
    if (pull->step == 2 && pull->unanswered.isEmpty() && !pull->wantBatches.empty()) {
        // Once the listings are in. A batch that cannot be read never fails
        // the pull: the listing sells, its batches are asked at the next one.
        ListingBatchesAsk ask;
        ask.context = this;
        ask.db = &db_;
        ask.listings = std::exchange(pull->wantBatches, {});
        std::sort(ask.listings.begin(), ask.listings.end());
        ask.listings.erase(std::unique(ask.listings.begin(), ask.listings.end()), ask.listings.end());
        ask.alwaysToTheBackEnd = true;
        QPointer<CloudSyncService> self(this);
        askListingBatches(std::move(ask), [self, pull](const ListingBatchesEnd& end) {
            if (!self) return;
            if (!end.ok) cloud_sync_service::log(QStringLiteral("Error pulling business prices: ") + end.error);
            self->pullStep(pull);
        });
        return;
    }
    if (pull->step >= 4 || !pull->unanswered.isEmpty()) {
        LanSyncResult& r = pull->sums;
        r.success = r.failed == 0;
        if (!pull->unanswered.isEmpty()) {
            // No answer: the steps after it would meet the same silence.
            r.waiting = true;
            r.unanswered = true;
            r.message = pull->unanswered;
        } else {
            r.message = r.success ? QStringLiteral("Pull completed successfully")
                                  : QStringLiteral("Pulled with %1 failures").arg(r.failed);
        }
        if (pull->done) pull->done(r);
        return;
    }
    send({true, QStringLiteral("Pulling %1 from cloud...").arg(QLatin1String(cloud_sync_service::kPullNames[pull->step])),
          CloudSyncPhase::pulling, {}, {}});
    pullPage(pull, 1);
}

void CloudSyncService::pullPage(std::shared_ptr<Pull> pull, int page) {
    using namespace cloud_sync_service;
    QPointer<CloudSyncService> self(this);
    const int step = pull->step;
    auto handle = [self, pull, page, step](const ApiResponse& r) {
        if (!self) return;
        LanSyncResult& sums = pull->sums;
        bool more = false;
        // The verdict first; the list bare or under "data".
        const AnswerReader read = AnswerReader::listMaybeUnder(r, "data");
        try {
            if (!read.ok()) {
                sums.failed += 1;
                if (read.failure() == AnswerReader::Failure::noAnswer)
                    pull->unanswered = QStringLiteral("the back end did not answer the pull of %1: %2")
                                           .arg(QLatin1String(kPullNames[step]), r.error().value_or(read.errorText()));
                else
                    log(QStringLiteral("Pull of ") + QLatin1String(kPullNames[step]) + " failed: " + read.errorText());
            } else {
                const Json& list = read.value();
                DatabaseHelper& db = self->db_;
                const int64_t business = self->businessId_;
                JsonList objects;
                for (const Json& e : list)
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
                    for (const Json& e : objects)
                        if (auto id = intId(e); id && stored && listingWantsBatches(e)) pull->wantBatches.push_back(*id);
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
                sums.processed += int(list.size());
                sums.succeeded += int(list.size());
                const auto last = r.data().is_object() ? lastPageOf(r.data()) : std::nullopt;
                more = last && page < *last && !list.empty();
            }
        } catch (const std::exception& e) {
            log(QStringLiteral("Error pulling ") + QLatin1String(kPullNames[step]) + ": " + QString::fromUtf8(e.what()));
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

std::vector<LanRefusal> CloudSyncService::refusedItems() {
    std::vector<LanRefusal> out;
    auto rows = db_.getRefusedLanSyncItems(businessId_);
    if (!rows) {
        cloud_sync_service::log("Could not read the refused items: " + rows.error);
        return out;
    }
    for (const Json& row : rows.value) {
        LanRefusal r;
        r.kind = lenient::textAt(row, "entity_type");
        r.reason = lenient::optTextAt(row, "error_message").value_or(QStringLiteral("Refused by the server"));
        const Json data = Json::parse(lenient::textAt(row, "entity_data").toStdString(), nullptr, false);
        const QString number = data.is_object() ? lenient::textAt(data, "local_order_number") : QString();
        if (r.kind == QLatin1String("order") && !number.isEmpty()) r.what = QStringLiteral("Order ") + number;
        else r.what = lenient::textAt(row, "provisional_id");
        out.push_back(std::move(r));
    }
    return out;
}

void CloudSyncService::dispose() {
    disposed_ = true;
    queue_.dispose();
}

}  // namespace app
