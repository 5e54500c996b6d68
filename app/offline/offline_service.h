#pragma once
// The business cache for selling without a network: the signed-in user's
// businesses and memberships, downloads of a business's selling data, reads
// of the cached records, the queue of orders and held receipts made offline,
// and the offline wallet check of a sale.

#include "offline/database/db_result.h"
#include "offline/sync_progress.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace app {

class Business;
class BusinessPrice;
class BusinessUser;
class Category;
class ConnectivityService;
class DownloadService;

struct WalletValidationResult {
    bool isValid = true;
    std::optional<QString> errorMessage;  // the first problem met
};

struct DownloadStats {
    int64_t prices = 0;
    int64_t catalogs = 0;
};

class OfflineService : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    static OfflineService& instance();
    // A separate instance (tests).
    explicit OfflineService(ConnectivityService& connectivity, QObject* parent = nullptr);
    ~OfflineService() override;

    // ---- Business cache ----
    // After the business list was fetched online (a non-empty list): stores
    // each business and this user's membership in it, and starts automatic
    // downloads for businesses with offline mode on.
    void cacheBusinessesIfNeeded(const QList<BusinessUser>& memberships);
    // One business, with offline mode marked on.
    DbStatus cacheBusiness(const Business& business);
    // The signed-in user's own memberships, one per business, in the order
    // they were stored; nullopt when there are none or the read failed.
    std::optional<QList<BusinessUser>> getOfflineBusinesses();

    // ---- Downloads ----
    // A refresh of a business's data; the stream reports it. Unforced, it is
    // skipped (the stream just closes) when the data is under seven days old.
    SyncProgressStream* startBackgroundSync(int64_t businessId, int64_t businessUserId, bool forceSync = false);
    // A full download now, unless offline or one is running for the business.
    void forceDownloadOfflineData(int64_t businessId, int64_t businessUserId, std::function<void(bool)> done);
    // true when the business has listings synced less than seven days ago.
    bool shouldSkipAutoSync(int64_t businessId);
    // A till of the shop floor refreshes the business's catalogue here (a
    // client through its serving till), whatever the offline-mode setting;
    // nothing starts while a download of the business runs.
    void refreshSavedCatalogue(int64_t businessId);
    bool isDownloadInProgress(int64_t businessId) const { return inProgress_.contains(businessId); }
    DownloadStats getDownloadStats(int64_t businessId);

    // Stops running downloads and keeps automatic ones from starting until
    // clearDownloadsCancelled (sign-out, then the next sign-in).
    void cancelAllDownloads();
    void clearDownloadsCancelled();
    bool downloadsCancelled() const { return downloadsCancelled_; }

    // ---- Offline reads (failures of the first five give empty answers) ----
    QList<BusinessPrice> getOfflineBusinessPrices(int64_t businessId);
    // One window of them, in the order the whole list reads.
    QList<BusinessPrice> getOfflineBusinessPricesPage(int64_t businessId, int64_t offset, int64_t limit);
    QList<BusinessPrice> getOfflineBusinessPricesByCategory(int64_t categoryId);
    std::optional<BusinessPrice> getOfflineBusinessPrice(int64_t listingId);
    std::optional<BusinessPrice> findProductByBarcode(const QString& code, int64_t businessId);
    QList<Category> getOfflineCategories(int64_t businessId);
    DbResult<QList<BusinessUser>> getOfflineCustomers(int64_t businessId);
    // An empty query lists every member; else at most 20 matches.
    DbResult<QList<BusinessUser>> searchOfflineCustomers(int64_t businessId, const QString& query);
    // Newest first, each with "local_id", "is_synced" and "created_at".
    DbResult<std::vector<Json>> getOfflineHeldReceipts(int64_t businessId, int64_t businessUserId);
    bool shouldUseOfflineData() const;

    // ---- Saved prices, chosen when the back end does not answer ----
    // The person chose to sell from what this computer holds: the grid, the
    // search and the batch picker read the saved listings and batches of the
    // business until the choice is dropped (a retry, or another business).
    void useSavedPrices(int64_t businessId);
    void dropSavedPrices();
    bool sellsFromSavedPrices(int64_t businessId) const;
    // Either road to the saved listings: no link at all, or the person's choice.
    bool readsSavedData(std::optional<int64_t> businessId) const;
    // Whether there is anything saved to offer.
    bool hasSavedPrices(int64_t businessId);
    // The listing's saved batches (kept with its saved record), or none when
    // none were saved for it.
    std::optional<std::vector<Json>> getSavedBatches(int64_t listingId);

    // ---- Queue ----
    // Orders and held receipts are kept under the signed-in user's id, and
    // upload only under that account's sign-in.
    // customerIds, customerSnapshot and walletSnapshot: JSON null when absent.
    DbResult<int64_t> savePendingOrder(int64_t businessId, const Json& orderBody, const QString& localOrderNumber,
                                       const Json& customerIds, const Json& customerSnapshot,
                                       const Json& walletSnapshot, bool forceWalletDeduction,
                                       const QString& idempotencyKey = {}, const QString& saleId = {});
    // A sale about to go to the back end: stored "sending" with the key it
    // is sent under, so it is on this computer before it leaves it. The
    // upload leaves it alone while its checkout waits for the answer; one
    // found at start-up is uploaded under its key.
    DbResult<int64_t> recordOrderInFlight(int64_t businessId, const Json& orderBody, const QString& localOrderNumber,
                                          const Json& customerIds, const Json& customerSnapshot,
                                          const QString& idempotencyKey, const QString& saleId = {});
    // The sale on its way is left to the upload (saved here, or nobody is
    // left to hear its answer); false when it is no longer on its way.
    DbResult<bool> queueOrderInFlight(int64_t localId);
    // The sale on its way is not kept: the back end refused it, or the
    // person chose not to keep it; a sale already queued stays queued.
    DbResult<bool> dropOrderInFlight(int64_t localId);
    // The back end made it: its row goes, queued or not.
    DbStatus orderInFlightMade(int64_t localId);
    DbResult<int64_t> getPendingOrdersCount();
    DbStatus deletePendingOrder(int64_t localId);
    DbResult<int64_t> saveOfflineHeldReceipt(int64_t businessId, int64_t businessUserId, const Json& receiptData);
    DbStatus deleteOfflineHeldReceipt(int64_t localId);
    // Work queued under another account than the signed-in one (all owned
    // work when nobody is signed in): it waits for that account's sign-in.
    struct HeldForOtherAccounts {
        int64_t orders = 0;
        int64_t heldReceipts = 0;
        int64_t total() const { return orders + heldReceipts; }
    };
    DbResult<HeldForOtherAccounts> getWorkHeldForOtherAccounts();
    void deleteOfflineBusinessPrice(int64_t listingId);
    // The business's cached data; work not yet uploaded stays.
    DbStatus clearOfflineData(int64_t businessId);

    // ---- Offline wallet check ----
    // Each customer pays an equal share of `amount` from the cached balance.
    // A shortfall is told in the wallet's currency, else the business's.
    static WalletValidationResult validateWalletPayment(const QList<BusinessUser>& customers, double amount,
                                                        const QString& businessCurrency = {});
    static Json createCustomerSnapshot(const QList<BusinessUser>& customers);
    Json createWalletSnapshot(const QList<BusinessUser>& customers) const;

    // The member record cached for a membership of the signed-in user.
    static Json buildCompleteBusinessUserJson(const BusinessUser& membership);

    // The seven-day rule and the snapshots read this clock (nullptr: now).
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

Q_SIGNALS:
    // A sale was queued for the upload (saved offline or left to it).
    void orderQueued();
    // The saved-prices choice was made or dropped.
    void savedPricesChanged();

private:
    void notifyQueueChanged();
    void triggerBackgroundDownload(int64_t businessId, int64_t membershipId);
    void executeBackgroundSync(int64_t businessId, int64_t businessUserId, QPointer<SyncProgressStream> stream);
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

    ConnectivityService& connectivity_;
    QSet<int64_t> inProgress_;
    std::vector<QPointer<DownloadService>> running_;
    bool downloadsCancelled_ = false;
    std::optional<int64_t> savedPricesFor_;
    std::function<QDateTime()> clock_;
};

// The back end's domain for e-mail addresses it makes up for people who have
// none (a setting); empty: nothing hidden.
QString placeholderEmailDomain();

}  // namespace app
