#pragma once
// The serving till's answers from its own local database: the catalogue
// reads, orders and held receipts of its business. Its own diverted requests
// come through handleRequest; the HTTP routes of the paired tills call the
// same operations, so both keep the same records.
//
// A creation writes its identifier mapping, its record and its upload queue
// item in one transaction, so a failure leaves none of them.

#include "offline/database/db_result.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QString>

#include <functional>

#include <cstdint>
#include <optional>
#include <vector>

namespace app {

class DatabaseHelper;

struct LocalApiResponse {
    int statusCode = 200;
    std::optional<nlohmann::ordered_json> data;
    std::optional<QString> error;
};

// Who asked for a creation.
struct LanCreationOrigin {
    QString sourceType = QStringLiteral("local");  // "lan_client" for a paired till
    std::optional<QString> clientDeviceId;
    // A repeated key answers the first record and makes nothing.
    std::optional<QString> idempotencyKey;
};

class LocalApiService {
public:
    using Json = nlohmann::ordered_json;
    using JsonList = std::vector<Json>;

    explicit LocalApiService(int64_t businessId);
    LocalApiService(int64_t businessId, DatabaseHelper& db);

    int64_t businessId() const { return businessId_; }

    // method: "GET", "POST", "PUT" or "DELETE"; path as the REST client has
    // it ("orders", "/api/v1/orders"). Never throws.
    // A creation with an idempotency key answers the first record on a repeat.
    LocalApiResponse handleRequest(const QString& method, const QString& path, const std::optional<Json>& body,
                                   const std::optional<QString>& idempotencyKey = std::nullopt);

    // The operations, each for this business. A failure is the error text.
    // {"success": true, "data": {"local_id", "provisional_id", "local_order_number", "order"}}
    DbResult<Json> createOrder(Json body, const LanCreationOrigin& origin = {});
    DbResult<JsonList> getOrders();
    DbResult<JsonList> getOrdersPage(int64_t offset, int64_t limit);
    DbResult<int64_t> getOrdersCount();
    // The whole list without a page or without a per-page count.
    DbResult<JsonList> getBusinessPrices(std::optional<int64_t> page = std::nullopt,
                                         std::optional<int64_t> perPage = std::nullopt);
    // One page as the stored texts appended to `out`, comma-separated
    // (page from 1, perPage from 1); the count appended.
    DbResult<int64_t> appendBusinessPricesPageTexts(int64_t page, int64_t perPage, QByteArray& out);
    DbResult<int64_t> getBusinessPricesCount();
    DbResult<std::optional<Json>> getBusinessPriceByBarcode(const QString& code);
    DbResult<std::optional<Json>> getBusinessPrice(int64_t listingId);
    // Listings whose "name" (and, with the flag, the product's "name")
    // contains the query, case-folded; all matches.
    DbResult<JsonList> searchBusinessPricesByName(const QString& query, bool productNameToo);
    DbResult<JsonList> getCategories();
    // {"success": true, "data": {"local_id", "provisional_id", "receipt"}}, or
    // {"success": false, "error": ...} without a business user.
    DbResult<Json> createHeldReceipt(Json body, const LanCreationOrigin& origin = {});
    DbResult<JsonList> getHeldReceipts(int64_t businessUserId);
    // Deletes the business's receipt and its waiting upload; true also when
    // nothing matched.
    bool deleteHeldReceipt(const QString& id);
    // Methods of this business and those that name none.
    DbResult<JsonList> getPaymentMethods();
    // As above, for one business.
    static JsonList paymentMethodsOf(const JsonList& all, int64_t businessId);

    // A pending order of this business by local or provisional id, while it
    // waits for upload (a provisional id finds it in any state).
    DbResult<std::optional<Json>> getOrder(const QString& id);
    // The same order as the cloud's "orders/get_this_order" gives it, which
    // a paired till prints its receipt from: the lines it was sent with
    // ("products") also under "order_products", each with the product of
    // its listing in this till's catalogue. Only a provisional id finds one.
    DbResult<std::optional<Json>> getThisOrder(const QString& id);

    // Tests: the clock of order numbers and creation times.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

private:
    QString nextLocalOrderNumber(QString* error);
    QDateTime now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

    int64_t businessId_;
    DatabaseHelper& db_;
    std::function<QDateTime()> clock_;
    // Counting thousands of listings costs more than the rest of a page;
    // the figure stands until the database is written again.
    QString countStamp_;
    int64_t count_ = 0;
};

}  // namespace app
