#pragma once
// The local SQLite database of the till: one connection for the life of the
// process, owned by the one DatabaseHelper. It keeps the offline caches of a
// business, the orders and held receipts made while offline, stock-take
// counts, the local-network server's tables, the desk-mode settings and
// operators, and this terminal's identity.
//
// Everything runs synchronously on the GUI thread (the statements are quick),
// but for the pages of a download's long write, stored on a thread of their
// own and seen by the reads here once committed.
// Nothing throws: every operation returns a DbStatus or DbResult that carries
// the SQLite error text, and the calling service decides what to do with it.
//
// Conventions of the tables: records from the back end are stored whole as
// JSON text under the back end's id; rows made here have an automatic local
// id, returned as "local_id" in the shaped reads; truth values are 1 or 0;
// time stamps are ISO 8601 local texts ("2024-05-01T09:30:12.345") compared
// as texts. Foreign keys are declared but not enforced, so every removal names
// each table it deletes from.

#include "offline/database/db_result.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace app {

using Json = nlohmann::ordered_json;
using JsonList = std::vector<Json>;

// One count of a stock take, as the counting screen gives it.
struct StockTakeItemInput {
    QString syncId;  // a fresh UUID per count; a repeated one is refused
    int64_t stockTakeId = 0;
    int64_t businessPriceId = 0;
    int64_t countedById = 0;
    double countedQuantity = 0;
    std::optional<double> systemQuantity;
    std::optional<double> priceAtCount;
    std::optional<double> costPriceAtCount;
    std::optional<QString> notes;
    std::optional<QString> barcodeScanned;
    bool isNewProduct = false;
    std::optional<QString> newProductName;
    std::optional<QString> newProductBarcode;
};

// Rows of the upload queue as the sync service reads them: the rows that
// decode, and the ones that do not, each with its id and the reason.
struct UnreadableQueueRow {
    int64_t localId = 0;
    QString reason;
};
struct QueueRows {
    JsonList rows;
    std::vector<UnreadableQueueRow> unreadable;
};

// The queue as the Offline Center counts it. "Other accounts": work queued
// under another account than the one given (all owned work when none is).
struct QueueCounts {
    int64_t pendingOrders = 0;
    int64_t failedOrders = 0;
    int64_t unsyncedReceipts = 0;
    int64_t ordersOfOtherAccounts = 0;
    int64_t receiptsOfOtherAccounts = 0;
};

class DatabaseHelper {
public:
    static constexpr int kSchemaVersion = 10;
    // How long a statement waits for another connection's lock.
    static constexpr int kBusyTimeoutMs = 5000;
    static constexpr const char* kFileName = "korvo_offline.db";
    // The key under which a saved listing keeps its stock batches, so a till
    // that does not hear the back end still sells from them (a serving till
    // hands them on to its clients with the listing).
    static constexpr const char* kSavedBatchesKey = "inventory_batches";
    static constexpr const char* kFolderName = "databases";

    // The one instance of the process.
    static DatabaseHelper& instance();

    // Checks once per process that the SQLite library works (an in-memory
    // database opens and closes). Start-up calls it before the first open.
    static DbStatus initializeFfi();

    // <application support>/databases/korvo_offline.db
    static QString defaultPath();

    // Opens the default file when nothing is open yet; a failed open keeps
    // nothing and is tried again at the next use. Every operation below calls
    // it first, so start-up may call it only to surface a failure early.
    DbStatus open();
    // Opens the given file instead (tests, tools). The same path again keeps
    // the open connection; another path closes it first.
    DbStatus openPath(const QString& path);
    // The open connection, opening the default file when needed. Never close
    // it; the helper owns it.
    DbResult<sqlite3*> database();
    // Closes the connection. The program never does; tests use it to reopen.
    void close();
    // A commit that leaves a long log returns before the log is copied into
    // the file; this returns once that copy has ended (tests, benchmarks).
    // The number of copies ended on this helper so far.
    int waitForLogCopy();
    bool isOpen() const;
    QString path() const;
    // Grows with every connection opened: what a reader keeps from one file
    // is not taken for another's (or for the same file after a restart).
    uint64_t openGeneration() const;

    // The version found in the opened file: 10, or a newer release's number.
    // A newer file is opened and used as it is, and its number is kept, so
    // the newer release does not run its own upgrades again on it.
    int fileVersion() const;
    bool isNewerFile() const { return fileVersion() > kSchemaVersion; }

    // Time stamps come from this clock (tests set a fixed one; nullptr resets).
    void setClock(std::function<QDateTime()> clock);
    QDateTime now() const;
    // Tests: make the upgrade fail after the given step has run (0: never).
    void setUpgradeFailureAfterStep(int step);

    // Runs `work` in one transaction (nestable): everything it wrote is
    // committed when it returns success and rolled back otherwise. Used to
    // replace a cached table only after its new content was fetched.
    DbStatus inTransaction(const std::function<DbStatus()>& work);

    // ---- Businesses ----
    DbStatus insertOrUpdateBusiness(int64_t businessId, const Json& business,
                                    std::optional<bool> enableOfflineMode = std::nullopt);
    DbResult<std::optional<Json>> getBusiness(int64_t businessId);
    // Forgets every member/customer row; then removes the businesses not in
    // the list, or, for an empty list, every business with its cached data.
    DbStatus removeStaleBusinesses(const std::vector<int64_t>& currentBusinessIds);

    // ---- Members and customers ----
    DbStatus insertOrUpdateBusinessUser(int64_t businessUserId, int64_t businessId, const Json& user);
    DbResult<JsonList> getBusinessUsers(int64_t businessId);
    DbResult<JsonList> getAllOfflineBusinessUsers();
    // Matches the whole record text, case-insensitively, at most 20.
    DbResult<JsonList> searchBusinessUsersByName(int64_t businessId, const QString& query);

    // ---- Price listings ----
    // One page of listings in one transaction, replaced by id.
    DbStatus insertBusinessPricesBatch(const JsonList& listings);

    // A listing as a download stores it: its record text as the page held it
    // and the columns read from it.
    struct StoredListing {
        std::optional<int64_t> id;
        std::optional<std::string> name;        // the product's, UTF-8
        std::optional<std::string> barcode;     // UTF-8
        std::optional<std::string> altBarcode;  // UTF-8
        std::string text;                       // the listing's JSON object
    };
    // The long write of a download phase: between begin and end, pages go
    // into one transaction instead of one commit each. Any other write on
    // the connection commits that transaction first, so a sale made in the
    // meantime is durable on its own. end answers the final commit (a failed
    // commit loses the pages since the last one and must fail the phase).
    // After the last commit, an index the long write fed is merged into one
    // segment (so is the index after any other write of listings). A pull
    // of listings page by page holds the long write too, to merge once.
    void beginBulkWrite();
    DbStatus endBulkWrite();
    // The offline search's full-text index merged into one segment, so a
    // search reads one list per trigram.
    DbStatus optimizeSearchIndex();
    // One page, replaced by id through statements kept prepared; a listing
    // already stored with the same text is left as it is. Its search keys
    // reach the index before the long write commits (at once outside it).
    // A failure inside the long write undoes that write since its last
    // commit; outside it the page is all or nothing.
    // Inside the long write the page is stored on a thread of its own, and
    // the failure of a page is told by a later page or by the end.
    DbStatus insertStoredListings(int64_t businessId, std::vector<StoredListing> listings);
    // All of a business's listings replaced by these, in one transaction.
    DbStatus replaceBusinessPrices(int64_t businessId, const JsonList& listings);
    DbResult<JsonList> getBusinessPrices(int64_t businessId);
    // The business's listings but those in `known` (ascending ids), which
    // are passed over unread.
    DbResult<JsonList> getBusinessPricesBesides(int64_t businessId, const std::vector<int64_t>& known);
    // A stored listing's batches put in its record (no listing stored under
    // the id: nothing to do).
    DbStatus saveListingBatches(int64_t listingId, const Json& batches);
    DbResult<std::optional<Json>> getBusinessPrice(int64_t listingId);
    DbResult<std::optional<Json>> getBusinessPriceByBarcode(int64_t businessId, const QString& code);
    DbResult<int64_t> getBusinessPricesCount(int64_t businessId);
    DbResult<JsonList> getBusinessPricesForCategory(int64_t categoryId);
    // A listing found by the offline search, with its product's name as stored.
    struct ListingSearchHit {
        int64_t id = 0;
        std::optional<QString> name;
    };
    // The business's listings with a product whose name or barcode,
    // lower-cased, contains the lower-cased query, by id. Queries of three
    // characters or more go through the full-text index; shorter ones read
    // the key rows of the business.
    DbResult<std::vector<ListingSearchHit>> searchBusinessPrices(int64_t businessId, const QString& loweredQuery);
    // A listing's stored JSON text, not decoded; nullopt when there is none.
    DbResult<std::optional<std::string>> getBusinessPriceText(int64_t listingId);
    DbStatus deleteBusinessPrice(int64_t listingId);
    DbResult<std::optional<QDateTime>> getLastBusinessPricesSyncTime(int64_t businessId);

    // ---- Categories ----
    DbStatus insertOrUpdateCatalog(int64_t categoryId, int64_t businessId, const Json& category);
    DbResult<JsonList> getCatalogs(int64_t businessId);
    DbStatus deleteCatalogs(int64_t businessId);
    // An empty list keeps the category's links; otherwise they are replaced.
    DbStatus insertCatalogueBusinessPricesBatch(int64_t categoryId, const std::vector<int64_t>& listingIds);
    // Finds the links through the stored categories: run before deleteCatalogs.
    DbStatus deleteCatalogueBusinessPricesForBusiness(int64_t businessId);

    // ---- Payment methods (one table for all businesses) ----
    DbStatus insertPaymentMethodsBatch(const JsonList& methods);
    DbResult<JsonList> getPaymentMethods();
    DbStatus deleteAllPaymentMethods();
    // Every cached method replaced by these, in one transaction.
    DbStatus replacePaymentMethods(const JsonList& methods);

    // ---- Clearing ----
    DbStatus clearAllDataForBusiness(int64_t businessId);
    // The business's caches only, in one transaction: its pending orders and
    // held receipts not yet uploaded and stock-take counts stay; orders and
    // receipts the back end already has go.
    DbStatus clearCachedDataForBusiness(int64_t businessId);
    // The sign-out wipe: thirteen tables emptied and the identity unpaired;
    // the local-network tables and the device identifier stay.
    DbStatus clearAllData();
    // The same wipe for a sign-out the user did not choose: pending orders,
    // held receipts and stock-take counts that have not reached the back end
    // stay (with the stock takes they belong to), to upload after the next
    // sign-in.
    DbStatus clearAllDataKeepingUnsyncedWork();

    // ---- Pending orders ----
    // customerIds, customerSnapshot and walletSnapshot: JSON null when absent.
    // ownerUserId: the signed-in user who queued it; only that account's
    // sign-in uploads it (none: any sign-in does).
    DbResult<int64_t> insertPendingOrder(int64_t businessId, const QString& localOrderNumber, const Json& orderBody,
                                         const Json& customerIds, const Json& customerSnapshot,
                                         const Json& walletSnapshot, bool forceWalletDeduction,
                                         std::optional<int64_t> ownerUserId = std::nullopt,
                                         const std::optional<QString>& idempotencyKey = std::nullopt,
                                         bool inFlight = false, const QString& saleId = {});
    // A sale on its way to the back end ("sending", stored by
    // insertPendingOrder with inFlight) is counted as unsent work but not
    // uploaded while its checkout waits for the answer. Queued: it becomes
    // "pending" for the upload; dropped: it goes. Both only while it is
    // still "sending"; false when no row changed.
    DbResult<bool> queueOrderInFlight(int64_t localId);
    DbResult<bool> dropOrderInFlight(int64_t localId);
    // The same for the sale this till sent under `key`, once the serving
    // till's local API holds it in its own queue.
    DbStatus dropOrderInFlightWithKey(int64_t businessId, const QString& key);
    DbResult<int64_t> insertPendingOrderWithProvisionalId(int64_t businessId, const QString& localOrderNumber,
                                                          const Json& orderBody, const QString& provisionalId,
                                                          const QString& sourceType,
                                                          const std::optional<QString>& clientDeviceId = std::nullopt);
    // "failed" counts one attempt; other statuses keep the stored message
    // unless a new one is given.
    DbStatus updatePendingOrderStatus(int64_t localId, const QString& status,
                                      const std::optional<QString>& errorMessage = std::nullopt);
    DbResult<JsonList> getPendingOrders();
    DbResult<JsonList> getPendingOrdersForBusiness(int64_t businessId);
    // One page of the same list, and the number of the whole list.
    DbResult<JsonList> getPendingOrdersPageForBusiness(int64_t businessId, int64_t offset, int64_t limit);
    DbResult<int64_t> getPendingOrdersCountForBusiness(int64_t businessId);
    DbResult<int64_t> getPendingOrdersCount();
    DbResult<std::optional<Json>> getPendingOrderByProvisionalId(const QString& provisionalId);
    // The back end accepted the row: it goes, and so does the unsettled
    // action sent under its key (see setUnsettledEndedListener).
    DbStatus deletePendingOrder(int64_t localId);
    // The back end refused the row: "failed" with its reason, one attempt
    // more, and the unsettled action sent under its key ends.
    DbStatus markPendingOrderRefused(int64_t localId, const QString& reason);
    // Rows a dead process left "syncing", or "sending" (a sale whose answer
    // it never heard), go back to "pending"; the count.
    DbResult<int64_t> resetSyncingPendingOrders();
    // The orders such a reset puts back.
    DbResult<std::vector<int64_t>> getInterruptedPendingOrderIds();

    // ---- Upload of pending orders (the sync service) ----
    // "pending" and "failed" rows that the owner's sign-in may upload (its
    // own and ownerless ones), oldest first; rows that do not decode apart.
    DbResult<QueueRows> getUploadablePendingOrders(int64_t ownerUserId);
    // The same rows with fewer than attemptLimit attempts, counted.
    DbResult<int64_t> countUploadablePendingOrders(int64_t ownerUserId, int attemptLimit);
    // One row in any status, as a pending offline order (plus
    // "owner_user_id"); empty when it is gone, in `unreadable` when it does
    // not decode.
    DbResult<QueueRows> readPendingOrder(int64_t localId);
    // The upload's claim just before its request: "pending" or "failed" to
    // "syncing" when the row has fewer than attemptLimit attempts and the
    // owner may upload it. false when no row changed (deleted, already
    // claimed, another account's).
    DbResult<bool> claimPendingOrder(int64_t localId, int64_t ownerUserId, int attemptLimit);
    // A row that cannot be uploaded as it is stored: "failed" with the
    // reason and no attempts left.
    DbStatus markPendingOrderUnreadable(int64_t localId, const QString& reason, int attemptLimit);
    // Rows marked "synced" because their deletion failed after the back end
    // accepted them; the count removed.
    DbResult<int64_t> deleteUploadedPendingOrders();

    // ---- Held receipts ----
    DbResult<int64_t> insertHeldReceipt(int64_t businessId, int64_t businessUserId, bool isSynced,
                                        const Json& receipt, std::optional<int64_t> serverId,
                                        std::optional<int64_t> ownerUserId = std::nullopt);
    DbResult<int64_t> insertHeldReceiptWithProvisionalId(int64_t businessId, int64_t businessUserId,
                                                         const QString& provisionalId, const Json& receipt);
    // Newest first; each with "local_id", "is_synced", "created_at".
    DbResult<JsonList> getHeldReceipts(int64_t businessId, int64_t businessUserId);
    // Each with "local_id", "business_id", "business_user_id".
    DbResult<JsonList> getUnsyncedHeldReceipts();
    DbStatus markHeldReceiptSynced(int64_t localId, std::optional<int64_t> serverId);
    // The member's synced copies, so a fresh download replaces them; work
    // not yet uploaded stays.
    DbStatus deleteSyncedHeldReceipts(int64_t businessId, int64_t businessUserId);
    // Used or deleted on this computer: a copy of a receipt the back end
    // holds waits, hidden, as "delete_pending" until the back end's copy is
    // deleted; any other row goes at once.
    DbStatus consumeHeldReceipt(int64_t localId);
    // Downloaded copies of receipts whose delete is still queued.
    DbStatus dropHeldReceiptsPendingDelete();
    // (local id, server id) of the queued back-end deletes, oldest first.
    DbResult<std::vector<std::pair<int64_t, int64_t>>> getHeldReceiptDeletes();
    DbStatus markHeldReceiptDeleteFailed(int64_t localId, const QString& reason);
    DbStatus deleteHeldReceipt(int64_t localId);
    DbStatus deleteHeldReceiptByProvisionalId(const QString& provisionalId);

    // ---- Upload of held receipts (the sync service) ----
    // Unsynced receipts waiting for upload ("pending") that the owner's
    // sign-in may upload, in storage order; rows that do not decode apart.
    DbResult<QueueRows> getUploadableHeldReceipts(int64_t ownerUserId);
    // One unsynced receipt as getUnsyncedHeldReceipts shapes it, plus
    // "sync_status" and "owner_user_id".
    DbResult<QueueRows> readUnsyncedHeldReceipt(int64_t localId);
    // "pending" to "syncing" for an unsynced receipt the owner may upload;
    // false when no row changed (recalled, already claimed, another account's).
    DbResult<bool> claimHeldReceipt(int64_t localId, int64_t ownerUserId);
    // A claimed receipt back to "pending", keeping the reason.
    DbStatus releaseHeldReceipt(int64_t localId, const QString& reason);
    // A claimed receipt marked synced (server id only when given); false
    // when the row is no longer claimed (it was recalled meanwhile).
    DbResult<bool> markClaimedHeldReceiptSynced(int64_t localId, std::optional<int64_t> serverId);
    DbStatus markHeldReceiptUnreadable(int64_t localId, const QString& reason);
    // Receipts a dead process left "syncing" go back to "pending"; the count.
    DbResult<int64_t> resetSyncingHeldReceipts();

    // ---- Counts of the queue ----
    DbResult<QueueCounts> getQueueCounts(std::optional<int64_t> signedInUserId);

    // ---- Local-network sync queue (row maps) ----
    DbResult<int64_t> insertLanSyncQueueItem(int64_t businessId, const QString& entityData, const QString& entityType,
                                             const QString& provisionalId,
                                             const std::optional<QString>& clientDeviceId = std::nullopt,
                                             std::optional<int64_t> ownerUserId = std::nullopt,
                                             const std::optional<QString>& idempotencyKey = std::nullopt);
    DbResult<JsonList> getPendingLanSyncItems(int64_t businessId, const QString& entityType);
    // Items of that kind still owed to the back end, one under way included.
    DbResult<int64_t> countOwedLanSyncItems(int64_t businessId, const QString& entityType);
    // Items the back end refused for good (or that cannot be read), newest
    // first, with their reasons.
    DbResult<JsonList> getRefusedLanSyncItems(int64_t businessId);
    DbResult<std::optional<Json>> getLanSyncItem(int64_t localId);
    // Unsent sales, each once whichever queue holds it (all businesses when none).
    DbResult<int64_t> countUnsentSales(std::optional<int64_t> businessId = std::nullopt);
    // Every business's unsettled payments but those of a sale the queue holds
    // under the same key (the sign-out warning counts that sale once).
    DbResult<JsonList> getUnsettledPaymentsOutsideQueue();
    // Shop-floor items that are neither a sale nor a held receipt this till also keeps.
    DbResult<int64_t> countUnsentShopFloorExtras();
    // The business and provisional id of a queued shop-floor sale; none for a local one.
    DbResult<std::optional<std::pair<int64_t, QString>>> getShopFloorSale(int64_t localId);
    // Those the given account may upload: its own and ownerless ones.
    DbResult<JsonList> getUploadableLanSyncItems(int64_t businessId, const QString& entityType, int64_t ownerUserId);
    // Items that another account queued and that wait for its sign-in.
    DbResult<int64_t> countLanSyncItemsOfOthers(int64_t businessId, int64_t ownerUserId);
    // Marks the item "syncing" just before its push; false when it is gone,
    // taken or not this account's.
    DbResult<bool> claimLanSyncItem(int64_t localId, int64_t ownerUserId);
    // Back to the state it was claimed from, nothing counted (no answer, 401...).
    DbStatus releaseLanSyncItem(int64_t localId, const QString& previousStatus);
    // A refusal by the back end: one attempt more, with its reason.
    DbStatus countLanSyncAttempt(int64_t localId, const QString& reason);
    // Items left "syncing" by a run that did not end return to "pending".
    DbStatus resetStuckLanSyncItems(int64_t businessId);
    DbResult<int64_t> getPendingLanSyncItemsCount(std::optional<int64_t> businessId = std::nullopt);
    // Every queued item, sent or not: only for a reset the person confirmed.
    DbStatus clearLanSyncQueue();
    // Failed after its attempts, with the back end's reason when it gave one.
    DbStatus updateLanSyncItemStatus(int64_t localId, const QString& reason = QString());
    // An item failed this many times by the back end is failed for good:
    // neither uploaded nor counted as owed again.
    static constexpr int kLanSyncAttemptLimit = 3;
    DbStatus markLanSyncItemSynced(int64_t localId);
    // A row that cannot be read: failed, with the reason.
    DbStatus markLanSyncItemUnreadable(int64_t localId, const QString& reason);
    // The records a paired till made, once the back end has them: no longer
    // listed as waiting nor sent by the offline upload.
    DbStatus markPendingOrderSyncedByProvisionalId(int64_t businessId, const QString& provisionalId);
    // The serving till's own copy of a sale the back end refused for good.
    DbStatus markPendingOrderRefusedByProvisionalId(int64_t businessId, const QString& provisionalId,
                                                   const QString& reason);
    DbStatus markHeldReceiptSyncedByProvisionalId(int64_t businessId, const QString& provisionalId,
                                                  std::optional<int64_t> serverId);

    // ---- Provisional identifiers (row maps) ----
    // 0 when the provisional id was mapped already (the first row stays).
    DbResult<int64_t> insertProvisionalIdMapping(int64_t businessId, const QString& entityType,
                                                 const QString& provisionalId);
    DbResult<std::optional<Json>> getProvisionalIdMapping(const QString& provisionalId);
    DbResult<JsonList> getAllProvisionalIdMappings(int64_t businessId);
    DbResult<std::optional<int64_t>> getServerIdForProvisional(const QString& provisionalId);
    DbStatus resolveProvisionalId(const QString& provisionalId, int64_t serverId);
    // Each writes the server id into the waiting records that refer to the
    // provisional id, and returns how many rows it rewrote.
    DbResult<int64_t> updateProvisionalBusinessPriceInOrderItems(int64_t businessId, const QString& provisionalId,
                                                                 int64_t serverId);
    DbResult<int64_t> updateProvisionalBusinessUserInOrders(int64_t businessId, const QString& provisionalId,
                                                            int64_t serverId);
    DbResult<int64_t> updateProvisionalOrderInPayments(int64_t businessId, const QString& provisionalId,
                                                       int64_t serverId);
    DbResult<int64_t> updateProvisionalBusinessUserInPayments(int64_t businessId, const QString& provisionalId,
                                                              int64_t serverId);

    // ---- Client tills (row maps) ----
    // A listed client keeps its local id, last sync and, when not given,
    // its name and platform.
    DbStatus upsertConnectedClient(const QString& deviceId, const QString& ipAddress,
                                   const std::optional<QString>& deviceName = std::nullopt,
                                   const std::optional<QString>& platform = std::nullopt);
    DbStatus updateClientLastSync(const QString& deviceId);
    DbResult<JsonList> getConnectedClients();
    DbResult<int64_t> getConnectedClientsCount();
    // Removes clients not seen for 1,800 seconds that hold no token (a
    // paired till stays until it is forgotten); the count removed.
    DbResult<int64_t> removeStaleClients();

    // ---- Local-network server: its own business's records only ----
    // One page of the business's listings in storage order.
    DbResult<JsonList> getBusinessPricesPage(int64_t businessId, int64_t offset, int64_t limit);
    // The same page as the stored JSON texts, appended to `out` with a comma
    // between them (a page handed on as it is stored, without decoding it or
    // copying it twice); the count appended. A text not in braces fails the
    // read.
    DbResult<int64_t> appendBusinessPricesPageTexts(int64_t businessId, int64_t offset, int64_t limit, QByteArray& out);
    // The page query of both: the page's range of row ids (kept from the
    // business index until the next write) read through the primary key.
    static const char* const kBusinessPricesPageSql;
    DbResult<std::optional<Json>> getBusinessPriceOfBusiness(int64_t businessId, int64_t listingId);
    // As getPendingOrderByProvisionalId, for the business's own orders.
    DbResult<std::optional<Json>> getPendingOrderByProvisionalIdOfBusiness(int64_t businessId,
                                                                           const QString& provisionalId);
    DbResult<bool> isLocalOrderNumberTaken(const QString& localOrderNumber);
    // The first record made under an idempotency key: the row map with "id",
    // "provisional_id", the record column and ("local_order_number"). Only
    // shop-floor orders count: this till's own sale on its way has the key
    // too, and is not an order made.
    DbResult<std::optional<Json>> getPendingOrderByIdempotencyKey(int64_t businessId, const QString& key);
    DbResult<std::optional<Json>> getHeldReceiptByIdempotencyKey(int64_t businessId, const QString& key);
    DbStatus setPendingOrderIdempotencyKey(int64_t localId, const QString& key);
    DbStatus setHeldReceiptIdempotencyKey(int64_t localId, const QString& key);
    // Deletes the business's held receipt (by local or provisional id) with
    // its upload queue items still waiting, in one transaction; the count of
    // receipts deleted.
    DbResult<int64_t> deleteHeldReceiptOfBusiness(int64_t businessId, int64_t localId);
    DbResult<int64_t> deleteHeldReceiptOfBusinessByProvisionalId(int64_t businessId, const QString& provisionalId);
    // Whether the queue already holds an item of that business, type and
    // provisional id, in any state.
    DbResult<bool> hasLanSyncItem(int64_t businessId, const QString& entityType, const QString& provisionalId);
    DbResult<bool> hasUnsentLanSyncItem(int64_t businessId, const QString& entityType, const QString& provisionalId);

    // Changes whenever anything is written through this helper (or another
    // file is opened), so a reader can keep a figure until it changes.
    QString writeStamp();

    // ---- Paired client tills ----
    // The client's row with its token hash and business; keeps its local id
    // and last sync.
    DbStatus registerConnectedClient(const QString& deviceId, const QString& ipAddress,
                                     const std::optional<QString>& deviceName, const std::optional<QString>& platform,
                                     const QString& tokenHash, int64_t businessId);
    // A request seen: address and last sighting only.
    DbStatus recordClientSighting(const QString& deviceId, const QString& ipAddress);
    // Rows holding a token: "device_id", "token_hash", "business_id".
    DbResult<JsonList> getClientTokens();
    DbStatus forgetConnectedClient(const QString& deviceId);

    // ---- Desk-mode settings (one row map) ----
    // Keys must be columns of desktop_config; "id" is ignored.
    DbResult<int64_t> saveDesktopConfig(const Json& settings);
    DbResult<std::optional<Json>> getDesktopConfig();
    DbStatus clearDesktopConfig();

    // ---- Till operators (row maps; keys must be columns of pos_operators) ----
    DbResult<int64_t> insertOrUpdatePosOperator(const Json& posOperator);
    DbStatus updatePosOperator(int64_t localId, const Json& changes);
    DbResult<JsonList> getPosOperators(int64_t businessId);
    DbResult<JsonList> getAllPosOperators(int64_t businessId);
    DbResult<std::optional<Json>> getPosOperatorById(int64_t localId);
    DbResult<std::optional<Json>> getPosOperatorByName(int64_t businessId, const QString& name);
    DbStatus deactivatePosOperator(int64_t localId);
    DbStatus deletePosOperator(int64_t localId);
    // Operators removed here whose removal the back end has not confirmed:
    // hidden from the lists above, inactive, sent again by the next upload.
    DbResult<JsonList> getDeletedPosOperators(int64_t businessId);
    DbStatus markPosOperatorDeleted(int64_t localId);

    // ---- Terminal identity (one row map) ----
    DbResult<QString> getOrCreateDeviceUuid();
    // "access_token" in clear text (null when it cannot be opened).
    DbResult<std::optional<Json>> getDeviceIdentity();
    // The token is stored only in protected form; without a key nothing is written.
    DbStatus updateDeviceIdentityAfterPairing(const QString& accessToken, const std::vector<int64_t>& assignedBusinessIds,
                                              const QString& deviceMode, const QString& deviceName,
                                              const QString& terminalUserEmail, int64_t terminalUserId);
    DbStatus clearDeviceIdentity();
    DbStatus clearAllPosTerminalData();

    // ---- Unsettled money actions (row maps) ----
    // One row per business and subject (what the action pays for): a new
    // action of the subject replaces it; the same key again keeps its time.
    // Columns: business_id, subject, route, body_json, action_digest,
    // idempotency_key, amount, currency, method, payment_id, sent_at (set
    // here when the key is new).
    DbStatus putUnsettledPayment(const Json& row);
    // Every row, or a business's, oldest first.
    DbResult<JsonList> getUnsettledPayments(std::optional<int64_t> businessId = std::nullopt);
    DbResult<int64_t> countUnsettledPayments(std::optional<int64_t> businessId = std::nullopt);
    // Both only touch the row while it still holds that key.
    DbStatus setUnsettledPaymentId(int64_t businessId, const QString& subject, const QString& key, int64_t paymentId);
    DbStatus deleteUnsettledPayment(int64_t businessId, const QString& subject, const QString& key);
    // The order the back end named for the action sent under that key.
    DbStatus setUnsettledOrderId(int64_t businessId, const QString& subject, const QString& key, int64_t orderId);
    // The subject of the business's unsettled action that named the order.
    DbResult<std::optional<QString>> getUnsettledSubjectOfOrder(int64_t businessId, int64_t orderId);
    // Told when a queue row's answer ended the unsettled action sent under
    // its key, so whoever keeps that key in memory lets it go too.
    using UnsettledEnded = std::function<void(int64_t businessId, const QString& key)>;
    void setUnsettledEndedListener(UnsettledEnded listener);

    // ---- The open sale of a business ----
    // The sale its cart holds, from the first line until the cart is
    // emptied; it outlives the program, so a sale cut off by a stop goes on
    // under its id.
    DbResult<std::optional<QString>> getOpenSale(int64_t businessId);
    DbStatus putOpenSale(int64_t businessId, const QString& saleId);
    // Ends it while it is still that sale; false when it was not. With
    // `nextId`, the same commit writes that down as the open sale where none
    // is left.
    DbResult<bool> endOpenSale(int64_t businessId, const QString& saleId, const QString& nextId = {});

    // ---- Stock take ----
    DbStatus insertOrUpdateStockTake(int64_t stockTakeId, int64_t businessId, const Json& stockTake);
    DbStatus deleteStockTakeProducts(int64_t stockTakeId);
    DbStatus insertStockTakeProductsBatch(int64_t stockTakeId, const JsonList& products);
    DbResult<std::optional<Json>> getStockTakeProductByBarcode(int64_t stockTakeId, const QString& code);
    DbResult<JsonList> searchStockTakeProducts(int64_t stockTakeId, const QString& query);
    DbResult<int64_t> insertStockTakeItem(const StockTakeItemInput& item);
    DbResult<std::optional<Json>> getNewProductItemByBarcode(int64_t stockTakeId, const QString& code);
    DbResult<JsonList> getPendingStockTakeItems(int64_t stockTakeId);
    DbResult<int64_t> getPendingStockTakeItemsCount(int64_t stockTakeId);
    DbStatus updateStockTakeItemSyncStatus(const QString& syncId, const QString& status,
                                           const std::optional<QString>& errorMessage = std::nullopt);
    DbStatus markStockTakeItemSynced(const QString& syncId, std::optional<int64_t> serverId = std::nullopt);
    DbStatus deleteStockTakeDataForBusiness(int64_t businessId);
    // Counts not yet held by the back end ("pending" or "failed"), of every stock take.
    DbResult<int64_t> getUnsyncedStockTakeItemsCount();
    // Everything but the waiting counts and the stock takes they belong to.
    DbStatus deleteStockTakeDataKeepingWaitingCounts();

    DatabaseHelper(const DatabaseHelper&) = delete;
    DatabaseHelper& operator=(const DatabaseHelper&) = delete;
    ~DatabaseHelper();

    struct Impl;

private:
    DatabaseHelper();
    std::unique_ptr<Impl> d;
};

}  // namespace app
