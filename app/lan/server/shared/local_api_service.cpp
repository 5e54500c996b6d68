/*
 * Answers catalogue, order, held-receipt and payment-method requests for one business out of the
 * local database. handleRequest matches path and method, checks the input, calls the public method
 * behind the route and turns its DbResult into a status with data or an error. The two create
 * methods first look for an earlier row under the same idempotency key; otherwise they write the
 * record, its provisional id and its upload queue item in one transaction, and signal the sync
 * service only afterwards. The listing count is the one result kept between calls, tied to the
 * database's write stamp.
 */
#include "lan/server/shared/local_api_service.h"

#include "auth/auth_service.h"

#include "lan/models/lan_time.h"
#include "lan/models/provisional_id_service.h"
#include "lan/server/shared/lan_http.h"
#include "lan/server/shared/lan_request_log.h"
#include "offline/database/database_helper.h"
#include "offline/sync_service.h"
#include "services_and_utils/support/lenient_json.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QUrl>
#include <QUrlQuery>

namespace app {

// Defined beside the local API, the lower of its two users.
Q_LOGGING_CATEGORY(lcLanRequests, "tavu.lan.requests", QtInfoMsg)

namespace local_api_service {

using Json = nlohmann::ordered_json;

void log(const QString& text) { qDebug().noquote() << "LocalApiService: " + text; }


// Both sides of a name search are lower-cased, which makes the match case-insensitive.
QString folded(const Json& v) { return lenient::toText(v).toLower(); }

// ok fills only the data and failed only the error text. The create and delete routes build their
// answer by hand, because theirs carries data even with a status other than 200.
LocalApiResponse ok(Json data) { return {200, std::move(data), std::nullopt}; }
LocalApiResponse failed(int status, const QString& error) { return {status, std::nullopt, error}; }

Json listOf(const std::vector<Json>& items) {
    // An explicit array, so that no items gives [] and not null.
    Json out = Json::array();
    for (const auto& i : items) out.push_back(i);
    return out;
}

}  // namespace local_api_service

// Without a given database the service works on the shared DatabaseHelper instance.
LocalApiService::LocalApiService(int64_t businessId) : LocalApiService(businessId, DatabaseHelper::instance()) {}

LocalApiService::LocalApiService(int64_t businessId, DatabaseHelper& db) : businessId_(businessId), db_(db) {}

// ---------------------------------------------------------------- catalogue

DbResult<LocalApiService::JsonList> LocalApiService::getBusinessPrices(std::optional<int64_t> page,
                                                                       std::optional<int64_t> perPage) {
    // Paging needs both numbers. With only one of them the whole list is returned and the other is
    // ignored, without a range check.
    if (!page || !perPage) return db_.getBusinessPrices(businessId_);
    if (*page < 1) return DbResult<JsonList>::failure(QStringLiteral("page must be 1 or more"));
    if (*perPage < 0) return DbResult<JsonList>::failure(QStringLiteral("per_page must not be negative"));
    // Pages count from 1 and offsets from 0: page 3 at 50 per page skips (3 - 1) * 50 = 100 rows.
    // Page 0 would give an offset of -50, hence the check above.
    return db_.getBusinessPricesPage(businessId_, (*page - 1) * *perPage, *perPage);
}

DbResult<int64_t> LocalApiService::appendBusinessPricesPageTexts(int64_t page, int64_t perPage, QByteArray& out) {
    if (page < 1) return DbResult<int64_t>::failure(QStringLiteral("page must be 1 or more"));
    // Stricter than getBusinessPrices, which lets a page size of 0 through.
    if (perPage < 1) return DbResult<int64_t>::failure(QStringLiteral("per_page must be 1 or more"));
    return db_.appendBusinessPricesPageTexts(businessId_, (page - 1) * perPage, perPage, out);
}

DbResult<int64_t> LocalApiService::getBusinessPricesCount() {
    // The stamp is read before the count. If a write lands between the two, the newer count is
    // kept under the older stamp and the next call simply counts again; read the other way round,
    // an outdated count could be kept under a current stamp.
    const QString stamp = db_.writeStamp();
    // An empty stamp never matches, so without a stamp each call counts afresh.
    if (!stamp.isEmpty() && stamp == countStamp_) return DbResult<int64_t>::of(count_);
    auto n = db_.getBusinessPricesCount(businessId_);
    // A failed count leaves the kept stamp and count as they were.
    if (!n) return n;
    countStamp_ = stamp;
    count_ = n.value;
    return n;
}

DbResult<std::optional<LocalApiService::Json>> LocalApiService::getBusinessPriceByBarcode(const QString& code) {
    return db_.getBusinessPriceByBarcode(businessId_, code);
}

DbResult<std::optional<LocalApiService::Json>> LocalApiService::getBusinessPrice(int64_t listingId) {
    return db_.getBusinessPriceOfBusiness(businessId_, listingId);
}

DbResult<LocalApiService::JsonList> LocalApiService::searchBusinessPricesByName(const QString& query,
                                                                                bool productNameToo) {
    auto all = db_.getBusinessPrices(businessId_);
    // An empty query is no filter: the full list goes back unchanged, as does a failed read.
    if (!all || query.isEmpty()) return all;
    const QString q = query.toLower();
    JsonList out;
    for (auto& price : all.value) {
        // The whole catalogue is filtered in memory by substring, so "COLA" finds "Coca-Cola Can".
        bool match = local_api_service::folded(lenient::at(price, "name")).contains(q);
        if (!match && productNameToo)
            match = local_api_service::folded(lenient::at(lenient::at(price, "product"), "name")).contains(q);
        // The product name is tried only when the listing's own name did not match, and the push
        // comes after both tests, so a listing is added once even if both names fit. Moving it out
        // is fine because all is local and each entry is visited once.
        if (match) out.push_back(std::move(price));
    }
    return DbResult<JsonList>::of(std::move(out));
}

DbResult<LocalApiService::JsonList> LocalApiService::getCategories() {
    auto catalogs = db_.getCatalogs(businessId_);
    if (!catalogs) return catalogs;
    for (auto& catalog : catalogs.value) {
        const auto id = strict::integer(lenient::at(catalog, "id"));
        // A catalog without a usable integer id stays in the answer, but gets no business_prices
        // from here.
        if (!id.value) continue;
        auto prices = db_.getBusinessPricesForCategory(*id.value);
        // One failed lookup fails the whole call, so a caller never gets a list in which some
        // categories were silently left unfilled.
        if (!prices) return DbResult<JsonList>::failure(prices.error);
        catalog["business_prices"] = local_api_service::listOf(prices.value);
    }
    return catalogs;
}

LocalApiService::JsonList LocalApiService::paymentMethodsOf(const JsonList& all, int64_t businessId) {
    JsonList out;
    for (const auto& method : all) {
        const auto owner = lenient::optIntAt(method, "business_id");
        // A method without a readable business_id belongs to nobody in particular and is offered
        // to every business. For business 7, methods owned by none, 7 and 9 come out as the first
        // two.
        if (!owner || *owner == businessId) out.push_back(method);
    }
    return out;
}

DbResult<LocalApiService::JsonList> LocalApiService::getPaymentMethods() {
    auto all = db_.getPaymentMethods();
    if (!all) return all;
    return DbResult<JsonList>::of(paymentMethodsOf(all.value, businessId_));
}

// ---------------------------------------------------------------- orders

DbResult<LocalApiService::JsonList> LocalApiService::getOrders() { return db_.getPendingOrdersForBusiness(businessId_); }

DbResult<LocalApiService::JsonList> LocalApiService::getOrdersPage(int64_t offset, int64_t limit) {
    return db_.getPendingOrdersPageForBusiness(businessId_, offset, limit);
}

DbResult<int64_t> LocalApiService::getOrdersCount() { return db_.getPendingOrdersCountForBusiness(businessId_); }

DbResult<std::optional<LocalApiService::Json>> LocalApiService::getOrder(const QString& id) {
    using R = DbResult<std::optional<Json>>;
    // A provisional id has its own lookup in the database. Other ids are compared as text with the
    // local_id of each pending order, which loads them all.
    if (ProvisionalIdService::isProvisional(id)) return db_.getPendingOrderByProvisionalIdOfBusiness(businessId_, id);
    auto orders = getOrders();
    if (!orders) return R::failure(orders.error);
    for (auto& order : orders.value)
        if (lenient::textAt(order, "local_id") == id) return R::of(std::move(order));
    return R::of(std::nullopt);
}

DbResult<std::optional<LocalApiService::Json>> LocalApiService::getThisOrder(const QString& id) {
    using R = DbResult<std::optional<Json>>;
    // The cloud's ids are not this till's row numbers: only a sale made here
    // (named by its provisional id) is answered.
    if (!ProvisionalIdService::isProvisional(id)) return R::of(std::nullopt);
    auto found = getOrder(id);
    // A database error and "no such order" both go back as they are; the caller tells them apart
    // by testing found first and found.value second.
    if (!found || !found.value) return found;
    // A reference into found, so what is added to order below is part of the returned result.
    Json& order = *found.value;
    const Json& sent = lenient::at(order, "products");
    // An order that already has order_products needs no conversion, and one without a products
    // list has nothing to convert. Both are returned untouched.
    if (!lenient::at(order, "order_products").is_null() || !sent.is_array()) return found;
    Json lines = Json::array();
    for (const Json& entry : sent) {
        // Entries that are not objects are dropped, so order_products can be shorter than
        // products.
        if (!entry.is_object()) continue;
        Json line = Json::object();
        // Only keys with a value are copied; a null bundle_id leaves no bundle_id in the line.
        for (const char* key : {"business_price_id", "quantity", "price", "bundle_id"})
            if (!lenient::at(entry, key).is_null()) line[key] = lenient::at(entry, key);
        const auto quantity = lenient::optDoubleAt(entry, "quantity");
        const auto price = lenient::optDoubleAt(entry, "price");
        // The total is worked out here, 3 at 2.50 giving 7.50, and left out when either number
        // does not read.
        if (quantity && price) line["total"] = *quantity * *price;
        // A listing gone from the catalogue prints as a nameless product.
        if (const auto listingId = lenient::optIntAt(entry, "business_price_id")) {
            auto listing = db_.getBusinessPriceOfBusiness(businessId_, *listingId);
            // A listing that is not found is tolerated, but a failed query ends the call, so a
            // database error does not pass for a missing product.
            if (!listing) return R::failure(listing.error);
            if (listing.value) {
                const Json& product = lenient::at(*listing.value, "product");
                const QString name = lenient::textAt(*listing.value, "name");
                // The full product object is preferred. Failing that, the listing's own name is
                // wrapped as {"name": ...} to give the line something to show.
                if (product.is_object()) line["product"] = product;
                else if (!name.isEmpty()) line["product"] = Json{{"name", name.toStdString()}};
            }
        }
        lines.push_back(std::move(line));
    }
    // Added only after the loop: a new key can move the members of an ordered_json object, and
    // sent refers to one of them.
    order["order_products"] = std::move(lines);
    return found;
}

// An empty return means failure, with the reason in *error; callers test the returned text for
// emptiness.
QString LocalApiService::nextLocalOrderNumber(QString* error) {
    // Two orders in one millisecond: the second gets a suffix.
    const QString base = QStringLiteral("LAN-") + QString::number(now().toMSecsSinceEpoch());
    QString candidate = base;
    for (int n = 2;; ++n) {
        // The database is asked about each candidate in turn, so numbers taken earlier are skipped
        // too, not just those from this run.
        auto taken = db_.isLocalOrderNumberTaken(candidate);
        if (!taken) {
            *error = taken.error;
            return {};
        }
        if (!taken.value) return candidate;
        // The suffix goes on base and not on the last candidate: LAN-1700000000123 is followed by
        // LAN-1700000000123-2 and then LAN-1700000000123-3.
        candidate = base + QLatin1Char('-') + QString::number(n);
    }
}

// Only the outer shape of the body is checked here. Lines, prices and totals are the caller's
// duty, which handleRequest meets by running lanOrderBody first.
DbResult<LocalApiService::Json> LocalApiService::createOrder(Json body, const LanCreationOrigin& origin) {
    using R = DbResult<Json>;
    if (body.is_null()) body = Json::object();
    if (!body.is_object()) return R::failure(QStringLiteral("the order is not a JSON object"));

    // A till that got no answer may send the same sale again under the same key. The repeat is
    // answered from the stored row and returns before anything is written, so one sale stays one
    // order.
    if (origin.idempotencyKey) {
        auto first = db_.getPendingOrderByIdempotencyKey(businessId_, *origin.idempotencyKey);
        if (!first) return R::failure(first.error);
        if (first.value) {
            const Json& row = *first.value;
            // The order is kept as text in the row. Parsing without exceptions lets a damaged text
            // come back as an ordinary failure.
            Json order = Json::parse(lenient::textAt(row, "order_data").toStdString(), nullptr, false);
            if (order.is_discarded()) return R::failure(QStringLiteral("the stored order does not decode"));
            Json data = Json::object();
            data["local_id"] = lenient::at(row, "id");
            data["provisional_id"] = lenient::at(row, "provisional_id");
            data["local_order_number"] = lenient::at(row, "local_order_number");
            data["order"] = std::move(order);
            // Same shape as the answer to a first request, so the caller need not know which of
            // the two it got.
            return R::of(Json{{"success", true}, {"data", std::move(data)}});
        }
    }

    const QString provisionalId = ProvisionalIdService::generate(businessId_, QStringLiteral("order"));
    QString error;
    const QString number = nextLocalOrderNumber(&error);
    if (number.isEmpty()) return R::failure(error);
    // These four fields overwrite whatever the caller sent under the same names. They are set
    // before the transaction because the order row and the queue item both store this body and
    // must agree.
    body["provisional_id"] = provisionalId.toStdString();
    body["local_order_number"] = number.toStdString();
    body["is_synced"] = false;
    body["created_at"] = lanTimeText(now()).toStdString();

    int64_t localId = 0;
    // The lambda returns the status of the first step that fails and skips the rest. Sharing one
    // transaction ties the order to its queue item: an order stored alone would not be uploaded,
    // and a queue item alone would have no order behind it.
    const DbStatus written = db_.inTransaction([&]() -> DbStatus {
        if (auto m = db_.insertProvisionalIdMapping(businessId_, QStringLiteral("order"), provisionalId); !m)
            return m.status();
        auto row = db_.insertPendingOrderWithProvisionalId(businessId_, number, body, provisionalId,
                                                           origin.sourceType, origin.clientDeviceId);
        if (!row) return row.status();
        // Handed out of the lambda by reference; it is meaningful only once written has been found
        // good.
        localId = row.value;
        // The key is stored on the row in the same transaction, because the lookup at the top of
        // this method relies on it to recognise a repeat.
        if (origin.idempotencyKey) {
            if (auto s = db_.setPendingOrderIdempotencyKey(localId, *origin.idempotencyKey); !s) return s;
            // This till's own sale on its way is held by the shop floor's
            // queue now; kept too, it would be uploaded a second time.
            if (auto s = db_.dropOrderInFlightWithKey(businessId_, *origin.idempotencyKey); !s) return s;
        }
        // Uploaded under the key of the till that made the sale: that till's
        // own saved copy of it goes up under the same one.
        return db_
            .insertLanSyncQueueItem(businessId_, QString::fromStdString(body.dump()), QStringLiteral("order"),
                                    provisionalId, origin.clientDeviceId, AuthService::signedInUserId(),
                                    origin.idempotencyKey)
            .status();
    });
    // The signal further down must wait for this check: a listener woken earlier could look at the
    // queue before the new item is in it.
    if (!written) return R::failure(written.error);
    local_api_service::log("Created order with provisional ID: " + provisionalId);
    // Something waits now: the upload is armed at once.
    Q_EMIT SyncService::instance().queueChanged();

    Json data = Json::object();
    data["local_id"] = localId;
    data["provisional_id"] = provisionalId.toStdString();
    data["local_order_number"] = number.toStdString();
    // The last use of body, which the transaction needed intact for both the row and the queue
    // text.
    data["order"] = std::move(body);
    return R::of(Json{{"success", true}, {"data", std::move(data)}});
}

// ---------------------------------------------------------------- held receipts

DbResult<LocalApiService::JsonList> LocalApiService::getHeldReceipts(int64_t businessUserId) {
    return db_.getHeldReceipts(businessId_, businessUserId);
}

// Works like createOrder, with two differences: the receipt belongs to a member, and it has
// neither a local order number nor an in-flight order to drop.
DbResult<LocalApiService::Json> LocalApiService::createHeldReceipt(Json body, const LanCreationOrigin& origin) {
    using R = DbResult<Json>;
    if (body.is_null()) body = Json::object();
    if (!body.is_object()) return R::failure(QStringLiteral("the receipt is not a JSON object"));
    auto member = lanIntegerValue(body, "business_user_id");
    // A fault in business_user_id is returned as a good DbResult holding success: false.
    // handleRequest turns that into a 400, whereas a failed DbResult becomes a 500.
    if (!member) return R::of(Json{{"success", false}, {"error", member.fault.toStdString()}});
    if (!member.value) return R::of(Json{{"success", false}, {"error", "business_user_id is required"}});

    // The member check comes first, so a repeated request must carry a valid business_user_id as
    // well, even though the stored receipt is what gets returned.
    if (origin.idempotencyKey) {
        auto first = db_.getHeldReceiptByIdempotencyKey(businessId_, *origin.idempotencyKey);
        if (!first) return R::failure(first.error);
        if (first.value) {
            const Json& row = *first.value;
            Json receipt = Json::parse(lenient::textAt(row, "receipt_data").toStdString(), nullptr, false);
            if (receipt.is_discarded()) return R::failure(QStringLiteral("the stored receipt does not decode"));
            Json data = Json::object();
            data["local_id"] = lenient::at(row, "id");
            data["provisional_id"] = lenient::at(row, "provisional_id");
            data["receipt"] = std::move(receipt);
            return R::of(Json{{"success", true}, {"data", std::move(data)}});
        }
    }

    const QString provisionalId = ProvisionalIdService::generate(businessId_, QStringLiteral("held_receipt"));
    // Set before the transaction, since the receipt row and the queue item store the same body.
    body["provisional_id"] = provisionalId.toStdString();
    body["created_at"] = lanTimeText(now()).toStdString();

    int64_t localId = 0;
    // Mapping, receipt, key and queue item are written together, and the first failing step ends
    // the lambda with its status.
    const DbStatus written = db_.inTransaction([&]() -> DbStatus {
        if (auto m = db_.insertProvisionalIdMapping(businessId_, QStringLiteral("held_receipt"), provisionalId); !m)
            return m.status();
        auto row = db_.insertHeldReceiptWithProvisionalId(businessId_, *member.value, provisionalId, body);
        if (!row) return row.status();
        localId = row.value;
        if (origin.idempotencyKey)
            if (auto s = db_.setHeldReceiptIdempotencyKey(localId, *origin.idempotencyKey); !s) return s;
        return db_
            .insertLanSyncQueueItem(businessId_, QString::fromStdString(body.dump()), QStringLiteral("held_receipt"),
                                    provisionalId, origin.clientDeviceId, AuthService::signedInUserId(),
                                    origin.idempotencyKey)
            .status();
    });
    if (!written) return R::failure(written.error);
    local_api_service::log("Created held receipt with provisional ID: " + provisionalId);
    // Sent after the transaction has succeeded, so that the queue item is there when the sync
    // service looks.
    Q_EMIT SyncService::instance().queueChanged();

    Json data = Json::object();
    data["local_id"] = localId;
    data["provisional_id"] = provisionalId.toStdString();
    data["receipt"] = std::move(body);
    return R::of(Json{{"success", true}, {"data", std::move(data)}});
}

bool LocalApiService::deleteHeldReceipt(const QString& id) {
    DbResult<int64_t> deleted = DbResult<int64_t>::of(0);
    if (ProvisionalIdService::isProvisional(id)) {
        // Both forms of id are looked up together with the business id, which keeps the deletion
        // within this business.
        deleted = db_.deleteHeldReceiptOfBusinessByProvisionalId(businessId_, id);
    } else {
        bool isNumber = false;
        // The flag is needed because toLongLong also returns 0 for text that is not a number.
        const qlonglong localId = id.toLongLong(&isNumber);
        if (isNumber) deleted = db_.deleteHeldReceiptOfBusiness(businessId_, localId);
    }
    if (!deleted) {
        local_api_service::log("Error deleting held receipt: " + deleted.error);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- the request road

LocalApiResponse LocalApiService::handleRequest(const QString& method, const QString& rawPath,
                                                const std::optional<Json>& body,
                                                const std::optional<QString>& idempotencyKey) {
    using namespace local_api_service;
    // Reduces the request to a bare route: "/api/v1/orders/get_this_order?order_id=5" becomes
    // "orders/get_this_order". The leading slash must go before the prefix test below, which
    // expects none.
    QString path = rawPath.section(QLatin1Char('?'), 0, 0);
    if (path.startsWith(QLatin1Char('/'))) path.remove(0, 1);
    LanCreationOrigin origin;
    // Only the key is filled in; the source type and client device keep the defaults of
    // LanCreationOrigin.
    origin.idempotencyKey = idempotencyKey;
    if (path.startsWith(QLatin1String("api/v1/"))) path.remove(0, 7);
    qCDebug(lcLanRequests).noquote() << "LocalApiService: Handling " + method + " " + path;

    // A named object because in is a reference and may be bound to it for the rest of the call. A
    // missing or null body then reads as {}.
    const Json empty = Json::object();
    const Json& in = body && !body->is_null() ? *body : empty;
    auto failure = [](const QString& error) {
        log("Error handling request - " + error);
        return failed(500, error);
    };
    // A fault in what the caller sent is refused, not counted as a failure.
    auto refused = [](const QString& fault) { return failed(400, fault); };

    // Anything derived from std::exception and thrown by a route, by the JSON library for one,
    // ends up as a logged 500 and does not leave this method.
    try {
        if (path == QLatin1String("orders/create") && method == QLatin1String("POST")) {
            // The check takes its own copy of the body; the checked copy is then moved on into
            // createOrder.
            auto order = lanOrderBody(in);
            if (!order) return refused(order.fault);
            auto result = createOrder(std::move(order.value), origin);
            if (!result) return failure(result.error);
            // Read before the next line moves result.value into the answer.
            const bool success = lenient::boolAt(result.value, "success");
            return {success ? 200 : 400, std::move(result.value), std::nullopt};
        }
        // The receipt step's fetch of a sale made here: the order this till
        // holds under its provisional id, in the cloud's form.
        if (path == QLatin1String("orders/get_this_order") && method == QLatin1String("GET")) {
            // Taken from rawPath, since path has already lost its query. Full decoding gives the
            // id in plain form, for example with %2D turned back into a hyphen.
            const QString id = QUrlQuery(rawPath.section(QLatin1Char('?'), 1))
                                   .queryItemValue(QStringLiteral("order_id"), QUrl::FullyDecoded);
            if (id.isEmpty()) return failed(400, QStringLiteral("Order ID required"));
            auto found = getThisOrder(id);
            // Three outcomes: a failed read is 500, an order not held here is 404, and a found one
            // is sent as the data itself without a "data" wrapper.
            if (!found) return failure(found.error);
            if (!found.value) return failed(404, QStringLiteral("Order not found"));
            return ok(std::move(*found.value));
        }
        if (path == QLatin1String("orders") && method == QLatin1String("GET")) {
            auto orders = getOrders();
            if (!orders) return failure(orders.error);
            return ok(Json{{"data", listOf(orders.value)}});
        }
        if (path == QLatin1String("business_prices/list") && method == QLatin1String("POST")) {
            auto page = lanIntegerValue(in, "page");
            if (!page) return refused(page.fault);
            auto perPage = lanIntegerValue(in, "per_page");
            if (!perPage) return refused(perPage.fault);
            // getBusinessPrices checks the same ranges, but its failure would be answered with
            // 500. Testing here first makes it a 400. Both values must be present, because a lone
            // one is ignored there.
            if (page.value && perPage.value && *page.value < 1) return refused(QStringLiteral("page must be 1 or more"));
            if (page.value && perPage.value && *perPage.value < 0)
                return refused(QStringLiteral("per_page must not be negative"));
            auto prices = getBusinessPrices(page.value, perPage.value);
            if (!prices) return failure(prices.error);
            auto total = getBusinessPricesCount();
            if (!total) return failure(total.error);
            Json meta = Json::object();
            meta["current_page"] = page.value.value_or(1);
            // Without per_page the size of the returned list stands in: an unpaged list of 120
            // listings reports current_page 1 and per_page 120.
            meta["per_page"] = perPage.value.value_or(int64_t(prices.value.size()));
            meta["total"] = total.value;
            return ok(Json{{"data", listOf(prices.value)}, {"meta", std::move(meta)}});
        }
        if (path == QLatin1String("business_prices/search") && method == QLatin1String("POST")) {
            auto barcode = lanTextValue(in, "barcode");
            if (!barcode) return refused(barcode.fault);
            auto query = lanTextValue(in, "query");
            if (!query) return refused(query.fault);
            // A barcode wins over a query when both are sent; an empty one counts as not sent and
            // falls through to the name search.
            if (barcode.value && !barcode.value->isEmpty()) {
                auto found = getBusinessPriceByBarcode(*barcode.value);
                if (!found) return failure(found.error);
                // An unknown barcode is no error here: the answer is 200 with an empty list, and a
                // hit is a list of one.
                Json list = Json::array();
                if (found.value) list.push_back(std::move(*found.value));
                return ok(Json{{"data", std::move(list)}});
            }
            // Without a query the text is empty, which returns the full list. The false limits
            // matching to the listing's own name.
            auto prices = searchBusinessPricesByName(query.value.value_or(QString()), false);
            if (!prices) return failure(prices.error);
            return ok(Json{{"data", listOf(prices.value)}});
        }
        if (path == QLatin1String("categories/get_my_categories") && method == QLatin1String("POST")) {
            auto categories = getCategories();
            if (!categories) return failure(categories.error);
            return ok(Json{{"data", listOf(categories.value)}});
        }
        if (path == QLatin1String("held_receipts/create") && method == QLatin1String("POST")) {
            auto result = createHeldReceipt(in, origin);
            if (!result) return failure(result.error);
            // A refused receipt still has a result, with success: false and the reason in its
            // data, so only the status changes to 400.
            const bool success = lenient::boolAt(result.value, "success");
            return {success ? 200 : 400, std::move(result.value), std::nullopt};
        }
        if (path == QLatin1String("held_receipts/list") && method == QLatin1String("POST")) {
            auto member = lanIntegerValue(in, "business_user_id");
            if (!member) return refused(member.fault);
            // lanIntegerValue accepts an absent value, so the requirement is enforced separately
            // here.
            if (!member.value) return failed(400, QStringLiteral("business_user_id is required"));
            auto receipts = getHeldReceipts(*member.value);
            if (!receipts) return failure(receipts.error);
            return ok(Json{{"data", listOf(receipts.value)}});
        }
        if (path.startsWith(QLatin1String("held_receipts/")) && method == QLatin1String("DELETE")) {
            // The id is whatever follows the last slash, so "held_receipts/42" gives "42";
            // deleteHeldReceipt decides which kind of id it is.
            const bool done = deleteHeldReceipt(path.mid(path.lastIndexOf(QLatin1Char('/')) + 1));
            return {done ? 200 : 404, Json{{"success", done}}, std::nullopt};
        }
        if (path == QLatin1String("payment_methods/list") && method == QLatin1String("POST")) {
            auto methods = getPaymentMethods();
            if (!methods) return failure(methods.error);
            return ok(Json{{"data", listOf(methods.value)}});
        }
    } catch (const std::exception& e) {
        return failure(QString::fromUtf8(e.what()));
    }

    // Reached when no pair of path and method matched, so a known path with another method, such
    // as GET on orders/create, is a 404 as well.
    qCDebug(lcLanRequests).noquote() << "LocalApiService: Endpoint not found - " + method + " " + path;
    return failed(404, QStringLiteral("Endpoint not found: ") + path);
}

}  // namespace app
