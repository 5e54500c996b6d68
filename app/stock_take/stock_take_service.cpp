/*
 * Stores counted items in the local database first and sends them to the server when it can, and
 * answers barcode lookups and product searches from that same database. A count goes from
 * saveCountedItem to its row, then through syncSingleItem at once or through syncPendingItems and
 * sendBatches later; both ways end in applyItemAnswer, which writes the outcome back by sync id.
 * downloadProductsForOffline stores the products that lookups and searches read, so listed
 * products are found offline once it has run. The remaining methods pass straight on to the model
 * classes, except that the service itself holds the action keys for approving all adjustments and
 * applying them.
 */
#include "stock_take/stock_take_service.h"

#include "business_price/business_price.h"
#include "offline/connectivity_service.h"
#include "offline/database/offline_log.h"
#include "products/product_model.h"
#include "services_and_utils/support/lenient_json.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

#include <QPointer>
#include <QSet>
#include <QUuid>

namespace app {

namespace stock_take_service_cpp {

// Writes one answer onto the row with its sync id. Any status other than "synced" or "duplicate"
// is recorded as failed, an unknown or empty one included, with answer.error as the reason.
void applyItemAnswer(DatabaseHelper& db, const stocktake::SyncItemResult& answer) {
    if (answer.status == QLatin1String("synced"))
        db.markStockTakeItemSynced(answer.syncId, answer.serverId);
    else if (answer.status == QLatin1String("duplicate"))
        db.updateStockTakeItemSyncStatus(answer.syncId, QStringLiteral("duplicate"), QStringLiteral("Duplicate item"));
    else
        db.updateStockTakeItemSyncStatus(answer.syncId, QStringLiteral("failed"), answer.error);
}

// Photos are held in one column as comma-separated text: "a.jpg,b.jpg" gives two entries. Empty
// text has to be caught first, because split would turn it into a list holding one empty name. A
// photo name must not contain a comma itself.
std::optional<QStringList> photosOf(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    return text->split(QLatin1Char(','));
}

}  // namespace stock_take_service_cpp

using namespace stock_take_service_cpp;

// Made on the first call and not deleted here, so the callbacks that capture this in sendBatches
// can still use it however late an answer arrives.
StockTakeService& StockTakeService::instance() {
    static StockTakeService* service = new StockTakeService;
    return *service;
}

// Made on first use and then kept in the member, so later syncs from this service carry the same
// id.
QString StockTakeService::deviceId() {
    if (deviceId_.isEmpty()) deviceId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return deviceId_;
}

// Rebuilds an item from a stored row for sending. The stock take id comes from the argument, not
// from the row, and several columns feed a field of another name: system_quantity becomes
// snapshotQuantity and price_at_count becomes observedPrice, the same pairing saveCountedItem
// uses.
StockTakeItem StockTakeService::itemFromRow(const Json& row, int64_t stockTakeId) {
    StockTakeItem item;
    item.stockTakeId = stockTakeId;
    item.businessPriceId = lenient::optIntAt(row, "business_price_id");
    item.countedById = lenient::optIntAt(row, "counted_by_id");
    item.countedQuantity = lenient::optDoubleAt(row, "counted_quantity");
    item.snapshotQuantity = lenient::optDoubleAt(row, "system_quantity");
    item.observedPrice = lenient::optDoubleAt(row, "price_at_count");
    item.observedCostPrice = lenient::optDoubleAt(row, "cost_price_at_count");
    item.notes = lenient::optTextAt(row, "notes");
    item.locationDescription = lenient::optTextAt(row, "location");
    item.photos = photosOf(lenient::optTextAt(row, "photos"));
    item.barcodeScanned = lenient::optTextAt(row, "barcode_scanned");
    if (auto at = lenient::optTextAt(row, "counted_at")) item.countedAt = isoDateTime(*at, false);
    // The flag is read as a number: 1 means a new product, while a missing value or any other
    // number means an existing one.
    item.isNewProduct = lenient::optIntAt(row, "is_new_product").value_or(0) == 1;
    item.newProductName = lenient::optTextAt(row, "new_product_name");
    item.newProductBarcode = lenient::optTextAt(row, "new_product_barcode");
    item.syncId = lenient::optTextAt(row, "sync_id");
    return item;
}

// Tells done whether the count was stored locally, not whether the server took it. Once the row is
// in, the answer is true even if the sync that follows fails, since the row keeps that outcome for
// itself.
void StockTakeService::saveCountedItem(StockTakeItemInput count, std::function<void(bool)> done) {
    // Replaces whatever sync id the caller passed. It must be set before the insert, because the
    // row and the item sent below have to carry the same id for the answer to find its row.
    count.syncId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QDateTime now = QDateTime::currentDateTime();
    auto& db = DatabaseHelper::instance();
    if (auto inserted = db.insertStockTakeItem(count); !inserted) {
        debugLine(QStringLiteral("Error saving counted item: ") + inserted.error);
        return done(false);
    }
    // Offline the row simply waits in the database for a later syncPendingItems.
    if (!ConnectivityService::instance().isOnline()) return done(true);
    StockTakeItem item;
    item.stockTakeId = count.stockTakeId;
    item.businessPriceId = count.businessPriceId;
    item.countedById = count.countedById;
    item.countedQuantity = count.countedQuantity;
    item.snapshotQuantity = count.systemQuantity;
    item.observedPrice = count.priceAtCount;
    item.observedCostPrice = count.costPriceAtCount;
    item.notes = count.notes;
    item.barcodeScanned = count.barcodeScanned;
    item.countedAt = now;
    item.isNewProduct = count.isNewProduct;
    item.newProductName = count.newProductName;
    item.newProductBarcode = count.newProductBarcode;
    item.syncId = count.syncId;
    // Online, done waits for the sync attempt to end, so by then the row already shows its new
    // status if an answer came.
    syncSingleItem(item, [done] { done(true); });
}

void StockTakeService::syncSingleItem(const StockTakeItem& item, std::function<void()> done) {
    const QString syncId = item.syncId.value_or(QString());
    StockTakeItem::syncItems(deviceId(), {item}, item.stockTakeId.value_or(0),
                             [syncId, done](const stocktake::SyncResult& result) {
                                 // No answer about the count: it stays pending, no attempt counted.
                                 if (!result.items.isEmpty()) {
                                     auto answer = result.items.first();
                                     // Only one item was sent, so the first answer must be about
                                     // it. Putting our own id in makes the update hit the right
                                     // row whatever id the answer carries.
                                     answer.syncId = syncId;
                                     applyItemAnswer(DatabaseHelper::instance(), answer);
                                 }
                                 done();
                             });
}

// Sends the waiting counts of one stock take, or only those of one counter when countedById is
// given. A database failure and an empty list both reach done with an untouched result, and the
// failure shows only in the log.
void StockTakeService::syncPendingItems(int64_t stockTakeId, std::optional<int64_t> countedById,
                                        std::function<void(const stocktake::SyncResult&)> done) {
    auto rows = DatabaseHelper::instance().getPendingStockTakeItems(stockTakeId);
    // Shared by the callbacks of every batch, which add to it long after this method has returned.
    auto total = std::make_shared<stocktake::SyncResult>();
    if (!rows) {
        debugLine(QStringLiteral("Error syncing batch: ") + rows.error);
        return done(*total);
    }
    auto items = std::make_shared<QList<StockTakeItem>>();
    for (const auto& row : rows.value) {
        // With countedById 7, a row counted by 7 is kept, while a row counted by 9 or with no
        // counter at all is skipped. Without countedById no row is skipped.
        if (countedById && lenient::optIntAt(row, "counted_by_id") != countedById) continue;
        items->append(itemFromRow(row, stockTakeId));
    }
    if (items->isEmpty()) return done(*total);
    sendBatches(items, stockTakeId, 0, total, std::move(done));
}

// Sends one batch and calls itself from the answer with the next offset, so batches go one after
// another and the totals are never added to by two at once. If kBatchSize were 100, 250 items
// would go out at offsets 0, 100 and 200, and the call at 300 would end the run.
void StockTakeService::sendBatches(std::shared_ptr<QList<StockTakeItem>> items, int64_t stockTakeId, int from,
                                   std::shared_ptr<stocktake::SyncResult> total,
                                   std::function<void(const stocktake::SyncResult&)> done) {
    if (from >= items->size()) return done(*total);
    // mid stops at the end of the list, so the last batch may be shorter than the rest.
    const QList<StockTakeItem> batch = items->mid(from, kBatchSize);
    StockTakeItem::syncItems(
        deviceId(), batch, stockTakeId, [this, items, stockTakeId, from, total, done, batch](const stocktake::SyncResult& r) {
            if (r.items.isEmpty()) {
                // No answer for this batch: its counts wait, the run goes on.
                total->waitingCount += batch.size();
            } else {
                // One answered batch is enough to set this; later batches without an answer do not
                // clear it, they only raise waitingCount.
                total->reached = true;
                QSet<QString> sent;
                for (const auto& item : batch) sent.insert(item.syncId.value_or(QString()));
                auto& db = DatabaseHelper::instance();
                for (const auto& answer : r.items) {
                    total->items.append(answer);
                    // An answer for an id that was not in this batch stays in total->items for the
                    // caller to see, but changes no row and none of the three counts.
                    if (!sent.contains(answer.syncId)) continue;
                    applyItemAnswer(db, answer);
                    if (answer.status == QLatin1String("synced"))
                        ++total->syncedCount;
                    else if (answer.status == QLatin1String("duplicate"))
                        ++total->alreadyHeldCount;
                    else
                        ++total->failedCount;
                }
            }
            // Runs whether or not this batch was answered, so one lost answer does not hold back
            // the remaining counts.
            sendBatches(items, stockTakeId, from + kBatchSize, total, done);
        });
}

// Empty means the count could not be read, which callers must keep apart from 0, nothing waiting.
std::optional<int64_t> StockTakeService::getPendingSyncCount(int64_t stockTakeId) {
    auto count = DatabaseHelper::instance().getPendingStockTakeItemsCount(stockTakeId);
    if (!count) return std::nullopt;
    return count.value;
}

// Tries three sources in order and stops at the first match: the products stored for this stock
// take, new products already counted in it, then the server if online. A database error ends the
// lookup as a failure instead of moving on to the next source. A success holding no product means
// the code was not found.
void StockTakeService::lookupProductByBarcode(const QString& code, int64_t businessId, int64_t stockTakeId,
                                              StockTakeCallback<std::optional<StockTakeProduct>> done) {
    using Answer = StockTakeAnswer<std::optional<StockTakeProduct>>;
    auto& db = DatabaseHelper::instance();
    auto stored = db.getStockTakeProductByBarcode(stockTakeId, code);
    if (!stored) return done(Answer::failure(stored.error));
    if (stored.value) {
        QString why;
        auto product = StockTakeProduct::fromJson(*stored.value, &why);
        if (!product) return done(Answer::failure(why));
        return done(Answer::success(std::move(product)));
    }
    // A new product has no stored listing, so scanning its code again would find nothing above;
    // the earlier count supplies its name.
    auto counted = db.getNewProductItemByBarcode(stockTakeId, code);
    if (!counted) return done(Answer::failure(counted.error));
    if (counted.value) {
        const Json& row = *counted.value;
        StockTakeProduct p;
        // There is no price listing to point to, so the id is 0, and the snapshot quantity and
        // price are left unset.
        p.businessPriceId = 0;
        p.productName = lenient::optTextAt(row, "new_product_name");
        auto barcode = lenient::optTextAt(row, "new_product_barcode");
        // The barcode entered for the new product comes first, and the scanned one stands in when
        // there is none.
        p.barcode = barcode ? barcode : lenient::optTextAt(row, "barcode_scanned");
        return done(Answer::success(std::move(p)));
    }
    // Offline the answer is "not found" rather than an error, so the caller sees the same result
    // as when the server knows no such code.
    if (!ConnectivityService::instance().isOnline()) return done(Answer::success(std::nullopt));
    StockTakeItem::identifyBarcode(code, businessId, [done](const StockTakeAnswer<std::shared_ptr<const BusinessPrice>>& a) {
        if (!a.ok) return done(Answer::failure(a.error, a.statusCode));
        if (!a.value) return done(Answer::success(std::nullopt));
        const BusinessPrice& bp = *a.value;
        StockTakeProduct p;
        p.businessPriceId = bp.id;
        p.snapshotQuantity = bp.quantity;
        p.snapshotPrice = bp.price;
        // A listing may come without its product. The id, quantity and price are still returned
        // then, with no name, barcodes or photos.
        if (bp.product) {
            p.productName = bp.product->name;
            p.barcode = bp.product->barcode;
            p.altBarcode = bp.product->altBarcode;
            p.photos = bp.product->photos;
        }
        done(Answer::success(std::move(p)));
    });
}

// Fetches the products of a stock take and replaces the stored set with them. done gets the
// response only when it was also stored, or when it held no products; otherwise it gets nothing
// and the error text.
void StockTakeService::downloadProductsForOffline(int64_t businessId, int64_t stockTakeId,
                                                  std::function<void(std::optional<StockTakeProductsResponse>, QString)> done) {
    StockTakeItem::getProductsForSync(businessId, stockTakeId, [stockTakeId, done](const StockTakeAnswer<StockTakeProductsResponse>& a) {
        if (!a.ok) {
            debugLine(QStringLiteral("Error downloading products for offline: ") + a.error);
            return done(std::nullopt, a.error);
        }
        const StockTakeProductsResponse& response = a.value;
        // An empty list returns before the transaction, so the products stored earlier are not
        // deleted, and the stock take itself is not written either.
        if (response.products.isEmpty()) return done(response, {});
        JsonList products;
        products.reserve(response.products.size());
        for (const auto& p : response.products) products.push_back(p.toJson());
        QString stockTakeProblem;
        auto& db = DatabaseHelper::instance();
        // One transaction: a failure on the way keeps the products stored before.
        const DbStatus stored = db.inTransaction([&]() -> DbStatus {
            // The old rows go first so that products no longer in the download do not linger and
            // turn up in searches.
            if (auto s = db.deleteStockTakeProducts(stockTakeId); !s) return s;
            if (auto s = db.insertStockTakeProductsBatch(stockTakeId, products); !s) return s;
            if (!response.stockTake) return DbStatus::success();
            const StockTake& st = *response.stockTake;
            // Both ids are needed to store the stock take. Failing here also undoes the product
            // replacement above, as it is the same transaction.
            if (!st.id || !st.businessId) return DbStatus::failure("the downloaded stock take has no id or business id");
            return db.insertOrUpdateStockTake(*st.id, *st.businessId, st.toJson());
        });
        if (!stored) {
            debugLine(QStringLiteral("Error downloading products for offline: ") + stored.error);
            return done(std::nullopt, stored.error);
        }
        done(response, {});
    });
}

// Searches the stored products only and answers at once, without the network. One row that cannot
// be read fails the whole search, so a caller never gets a shortened list that looks complete.
StockTakeAnswer<QList<StockTakeProduct>> StockTakeService::searchProducts(const QString& query, int64_t stockTakeId) {
    using Answer = StockTakeAnswer<QList<StockTakeProduct>>;
    auto rows = DatabaseHelper::instance().searchStockTakeProducts(stockTakeId, query);
    if (!rows) return Answer::failure(rows.error);
    QList<StockTakeProduct> out;
    for (const auto& row : rows.value) {
        QString why;
        auto p = StockTakeProduct::fromJson(row, &why);
        if (!p) return Answer::failure(why);
        out.append(std::move(*p));
    }
    return Answer::success(std::move(out));
}

// ---------------------------------------------------------------- forwards

void StockTakeService::createStockTake(int64_t businessId, const QString& name,
                                       const std::optional<QString>& description, std::optional<int64_t> operatorId,
                                       ActionKey& key, StockTakeCallback<std::optional<StockTake>> done,
                                       QObject* context) {
    StockTake::create(businessId, name, description, operatorId, key, std::move(done), context);
}
void StockTakeService::listStockTakes(int64_t businessId, const std::optional<QString>& status, int page, int perPage,
                                      StockTakeCallback<QList<ReadRow<StockTake>>> done, QObject* context) {
    // The model takes the status after the paging arguments, the reverse of this method's order.
    StockTake::list(businessId, page, perPage, status, std::move(done), context);
}
void StockTakeService::getStockTakeDetails(int64_t stockTakeId, StockTakeCallback<StockTake> done, QObject* context) {
    StockTake::getDetails(stockTakeId, std::move(done), context);
}
void StockTakeService::startStockTake(int64_t stockTakeId, std::optional<int64_t> operatorId,
                                      StockTakeCallback<bool> done, QObject* context) {
    StockTake::start(stockTakeId, operatorId, std::move(done), context);
}
void StockTakeService::completeStockTake(int64_t stockTakeId, std::optional<int64_t> operatorId,
                                         StockTakeCallback<bool> done, QObject* context) {
    StockTake::complete(stockTakeId, operatorId, std::move(done), context);
}
void StockTakeService::cancelStockTake(int64_t stockTakeId, StockTakeCallback<bool> done, QObject* context) {
    StockTake::cancel(stockTakeId, std::move(done), context);
}
void StockTakeService::getCountedItems(int64_t stockTakeId, int page, int perPage,
                                       StockTakeCallback<QList<StockTakeItem>> done, QObject* context) {
    StockTakeItem::list(stockTakeId, page, perPage, std::move(done), context);
}
void StockTakeService::addParticipant(int64_t memberId, int64_t stockTakeId, ActionKey& key,
                                      StockTakeCallback<bool> done, QObject* context) {
    // The two ids change places here: this method takes the member first, the model the stock take
    // first. Both are int64_t, so the compiler would not notice a mix-up; removeParticipant does
    // the same.
    StockTakeParticipant::add(stockTakeId, memberId, key, std::move(done), context);
}
void StockTakeService::getParticipants(int64_t stockTakeId, StockTakeCallback<QList<StockTakeParticipant>> done,
                                       QObject* context) {
    StockTakeParticipant::list(stockTakeId, std::move(done), context);
}
void StockTakeService::removeParticipant(int64_t memberId, int64_t stockTakeId, StockTakeCallback<bool> done,
                                         QObject* context) {
    StockTakeParticipant::remove(stockTakeId, memberId, std::move(done), context);
}
void StockTakeService::getAdjustments(int64_t stockTakeId, int page, int perPage, const std::optional<QString>& status,
                                      StockTakeCallback<QList<StockTakeAdjustment>> done, QObject* context) {
    StockTakeAdjustment::list(stockTakeId, status, page, perPage, std::move(done), context);
}
void StockTakeService::approveAdjustment(int64_t adjustmentId, const std::optional<QString>& reason,
                                         const std::optional<QString>& reasonCategory, StockTakeCallback<bool> done,
                                         QObject* context) {
    StockTakeAdjustment::approve(adjustmentId, reason, reasonCategory, std::move(done), context);
}
void StockTakeService::modifyAdjustment(int64_t adjustmentId, const std::optional<QString>& reason,
                                        const std::optional<QString>& reasonCategory, double newQuantity,
                                        StockTakeCallback<bool> done, QObject* context) {
    // The new quantity moves ahead of the reason and its category, unlike in this method's own
    // parameter list.
    StockTakeAdjustment::modify(adjustmentId, newQuantity, reason, reasonCategory, std::move(done), context);
}
void StockTakeService::rejectAdjustment(int64_t adjustmentId, const std::optional<QString>& managerNotes,
                                        StockTakeCallback<bool> done, QObject* context) {
    StockTakeAdjustment::reject(adjustmentId, managerNotes, std::move(done), context);
}
// One key per stock take and action, whichever screen asks: the service
// holds them, so a press on another screen after a lost answer is the
// same action.
template <typename R>
static std::function<void(const R&)> forCaller(QObject* context, std::function<void(const R&)> done) {
    QPointer<QObject> caller(context);
    // Remembered separately because a QPointer is null both when no context was given and when the
    // context has since been destroyed. Only in the second case must the callback be dropped.
    const bool guarded = context != nullptr;
    return [caller, guarded, done = std::move(done)](const R& r) {
        // The caller is gone, and done may refer to it, so the result is not delivered. Without a
        // context the check is skipped and done runs.
        if (guarded && !caller) return;
        if (done) done(r);
    };
}
void StockTakeService::approveAllAdjustments(int64_t stockTakeId, std::function<void(const ApproveAllResult&)> done,
                                             QObject* context) {
    // The service passes itself as the context, so the request is not tied to the screen that
    // asked; forCaller watches that screen instead. The key is looked up by stock take id, so
    // repeated calls for one stock take use the same entry.
    StockTakeAdjustment::approveAll(stockTakeId, approveAllKeys_[stockTakeId], forCaller(context, std::move(done)), this);
}
void StockTakeService::applyAdjustments(int64_t stockTakeId, std::function<void(const ApplyResult&)> done,
                                        QObject* context) {
    // Works like approveAllAdjustments but with its own set of keys, so applying and approving the
    // same stock take count as two separate actions.
    StockTakeAdjustment::apply(stockTakeId, applyKeys_[stockTakeId], forCaller(context, std::move(done)), this);
}

}  // namespace app
