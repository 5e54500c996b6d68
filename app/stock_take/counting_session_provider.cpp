/*
 * Keeps the state of one counting session, meaning the open stock take, its tallies and the latest
 * counts, and leaves storing, syncing and product lookups to the shared StockTakeService. A
 * successful startSession opens the session; saving, syncing, searching, barcode lookup and
 * downloading return early until a stock take with an id is held. Service answers may arrive after
 * this object is gone, so the callbacks made here check a QPointer first. A generation number,
 * raised by startSession and endSession, tells starts and saves whether their answer still belongs
 * to the current session.
 */
#include "stock_take/counting_session_provider.h"

#include "offline/connectivity_service.h"
#include "stock_take/stock_take_service.h"

#include <QPointer>

namespace app {

CountingSessionProvider::CountingSessionProvider(QObject* parent)
    : QObject(parent), service_(StockTakeService::instance()) {}

CountingSessionProvider::~CountingSessionProvider() = default;

// Only stores the ids: no signal goes out and an open session stays as it is. Without a member no
// count is saved; without a business, barcode lookup finds nothing and downloading is refused.
void CountingSessionProvider::initialize(std::optional<int64_t> businessId, std::optional<int64_t> memberId) {
    businessId_ = businessId;
    memberId_ = memberId;
}

void CountingSessionProvider::startSession(const StockTake& stockTake, std::function<void(bool)> done) {
    if (!stockTake.id) return done(false);
    emit changed();
    // A session starts only while the back end can be asked.
    if (!ConnectivityService::instance().isOnline()) {
        emit changed();
        return done(false);
    }
    QPointer<CountingSessionProvider> self(this);
    // Raised only past the offline check, so a start refused for being offline does not cancel one
    // still loading.
    const int generation = ++generation_;
    service_.getStockTakeDetails(
        *stockTake.id,
        [self, generation, done](const StockTakeAnswer<StockTake>& a) {
            // If two starts take generations 4 and 5, the answer to 4 finds 5 here and is dropped
            // without calling done, so an overtaken start cannot replace the newer stock take.
            if (!self || self->generation_ != generation) return;
            if (!a.ok) {
                emit self->changed();
                return done(false);
            }
            self->stockTake_ = a.value;
            self->itemsCounted_ = 0;
            self->recent_.clear();
            // Needs stockTake_ set above, as the count is asked for by its id. It may be above
            // zero while itemsCounted_ starts at 0.
            self->updatePendingSyncCount();
            emit self->changed();
            done(true);
        },
        this);
}

void CountingSessionProvider::endSession() {
    // Makes a start still loading drop its answer, which would otherwise reopen a session after
    // this end.
    ++generation_;
    stockTake_.reset();
    itemsCounted_ = 0;
    pendingSyncCount_ = 0;
    productsDownloaded_ = 0;
    recent_.clear();
    emit changed();
}

void CountingSessionProvider::saveCountedItem(const Count& count, std::function<void(bool)> done) {
    if (!stockTake_ || !stockTake_->id || !memberId_) return done(false);
    StockTakeItemInput input;
    input.stockTakeId = *stockTake_->id;
    input.businessPriceId = count.businessPriceId;
    input.countedById = *memberId_;
    input.countedQuantity = count.countedQuantity;
    input.systemQuantity = count.systemQuantity;
    input.priceAtCount = count.priceAtCount;
    input.costPriceAtCount = count.costPriceAtCount;
    input.notes = count.notes;
    input.barcodeScanned = count.barcodeScanned;
    input.isNewProduct = count.isNewProduct;
    input.newProductName = count.newProductName;
    input.newProductBarcode = count.newProductBarcode;
    QPointer<CountingSessionProvider> self(this);
    // Read without raising it, so several saves can be under way in one session and each still be
    // tallied.
    const int generation = generation_;
    service_.saveCountedItem(input, [self, generation, count, done](bool saved) {
        if (!self) return done(saved);
        // A save answered after its session ended still reports its result to done, but stays out
        // of the next session's tallies.
        if (saved && self->generation_ == generation) {
            // Counts saves, not distinct products: the same product saved twice adds 2 and gives
            // two recent entries.
            ++self->itemsCounted_;
            RecentCount recent;
            recent.item.businessPriceId = count.businessPriceId;
            recent.item.countedQuantity = count.countedQuantity;
            recent.item.snapshotQuantity = count.systemQuantity;
            recent.item.notes = count.notes;
            recent.item.barcodeScanned = count.barcodeScanned;
            recent.item.countedAt = QDateTime::currentDateTime();
            recent.item.isNewProduct = count.isNewProduct;
            recent.item.newProductName = count.newProductName;
            recent.item.newProductBarcode = count.newProductBarcode;
            recent.productName = count.productName.value_or(count.newProductName.value_or(QString()));
            // Newest first, so trimming from the end drops the oldest. The limit also bounds which
            // new products lookupBarcode can find here.
            self->recent_.prepend(recent);
            while (self->recent_.size() > kRecentLimit) self->recent_.removeLast();
            self->updatePendingSyncCount();
        }
        emit self->changed();
        done(saved);
    });
}

void CountingSessionProvider::syncPendingItems(std::function<void(const stocktake::SyncResult&)> done) {
    if (!stockTake_ || !stockTake_->id) return done(stocktake::SyncResult{});
    syncing_ = true;
    emit changed();
    QPointer<CountingSessionProvider> self(this);
    service_.syncPendingItems(*stockTake_->id, memberId_, [self, done](const stocktake::SyncResult& r) {
        if (self) {
            // Asked from the service again instead of worked out from the result; if the session
            // ended meanwhile, this gives 0.
            self->updatePendingSyncCount();
            self->syncing_ = false;
            emit self->changed();
        }
        done(r);
    });
}

void CountingSessionProvider::lookupBarcode(const QString& code,
                                            StockTakeCallback<std::optional<StockTakeProduct>> done) {
    using Answer = StockTakeAnswer<std::optional<StockTakeProduct>>;
    if (!stockTake_ || !stockTake_->id || !businessId_) return done(Answer::success(std::nullopt));
    // New products counted in this session are tried before the service, newest first. An entry
    // scanned as A with its own barcode B is found by either code and returned with B.
    for (const auto& recent : recent_) {
        const auto& item = recent.item;
        if (!item.isNewProduct) continue;
        if (item.barcodeScanned == code || item.newProductBarcode == code) {
            StockTakeProduct p;
            p.businessPriceId = 0;
            p.productName = item.newProductName;
            p.barcode = item.newProductBarcode ? item.newProductBarcode : item.barcodeScanned;
            return done(Answer::success(std::move(p)));
        }
    }
    service_.lookupProductByBarcode(code, *businessId_, *stockTake_->id, std::move(done));
}

StockTakeAnswer<QList<StockTakeProduct>> CountingSessionProvider::searchProducts(const QString& query) {
    if (!stockTake_ || !stockTake_->id) return StockTakeAnswer<QList<StockTakeProduct>>::success({});
    return service_.searchProducts(query, *stockTake_->id);
}

void CountingSessionProvider::downloadProductsForOffline(std::function<void(bool, const QString&)> done) {
    if (!stockTake_ || !stockTake_->id || !businessId_) return done(false, QStringLiteral("No stock take is open"));
    emit changed();
    QPointer<CountingSessionProvider> self(this);
    service_.downloadProductsForOffline(*businessId_, *stockTake_->id,
                                        [self, done](std::optional<StockTakeProductsResponse> r, const QString& error) {
                                            if (!self) return done(bool(r), error);
                                            // A failed download keeps the earlier figure; a
                                            // successful one replaces it, without adding up.
                                            if (r) self->productsDownloaded_ = r->products.size();
                                            emit self->changed();
                                            done(bool(r), error);
                                        });
}

void CountingSessionProvider::updatePendingSyncCount() {
    if (!stockTake_ || !stockTake_->id) {
        pendingSyncCount_ = 0;
        return;
    }
    // When the service gives no number, the last known count stays.
    if (auto n = service_.getPendingSyncCount(*stockTake_->id)) pendingSyncCount_ = *n;
}

// Every key is present even with no session open: missing stock take values are invalid QVariants,
// so a reader need not test for absent keys.
QVariantMap CountingSessionProvider::sessionSummary() const {
    QVariantMap m;
    m.insert(QStringLiteral("stockTakeId"), stockTake_ && stockTake_->id ? QVariant::fromValue(*stockTake_->id) : QVariant());
    m.insert(QStringLiteral("stockTakeName"),
             stockTake_ && stockTake_->name ? QVariant(*stockTake_->name) : QVariant());
    m.insert(QStringLiteral("status"), stockTake_ && stockTake_->status ? QVariant(*stockTake_->status) : QVariant());
    m.insert(QStringLiteral("itemsCountedThisSession"), itemsCounted_);
    m.insert(QStringLiteral("pendingSyncCount"), QVariant::fromValue(pendingSyncCount_));
    m.insert(QStringLiteral("productsDownloaded"), productsDownloaded_);
    return m;
}

}  // namespace app
