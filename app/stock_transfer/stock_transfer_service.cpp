/*
 * Builds the request bodies for the stock transfer calls, posts them, and reads the answers into
 * records, lists or error texts. Reads such as getAvailableBatches hand the caller a parsed
 * result, with the list calls adding an error text beside it; the writes hand over the raw
 * response, to be judged with succeeded, received and failureText. Most calls go through the local
 * post, which ties the callback to the life of the asking object, while quickReceive goes through
 * ActionKey. The service itself holds no state, so calls need no set order.
 */
#include "stock_transfer/stock_transfer_service.h"

#include "services_and_utils/support/action_key.h"

#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/answer_reader.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace app {

namespace stock_transfer_service_cpp {
using Json = nlohmann::ordered_json;

// Drops the answer when the asker has gone.
StockTransferService::Done guarded(QObject* context, StockTransferService::Done done) {
    // QPointer turns null when its object is destroyed, but it is also null when no context was
    // given. The flag tells the two apart: without a context the answer is always delivered, with
    // a destroyed one it is dropped.
    QPointer<QObject> alive(context);
    const bool had = context != nullptr;
    return [alive, had, done = std::move(done)](const ApiResponse& r) {
        if (had && !alive) return;
        done(r);
    };
}

// Wrapping done here covers the lambdas of the calls below too, so their parsing is also skipped
// once the context has gone.
void post(QObject* context, const char* path, const Json& body, StockTransferService::Done done,
          const QString& idempotencyKey = {}) {
    ApiService::PostOptions o;
    o.idempotencyKey = idempotencyKey;
    ApiService(context).post(QString::fromLatin1(path), body, guarded(context, std::move(done)), o);
}
}  // namespace stock_transfer_service_cpp

using namespace stock_transfer_service_cpp;

// Made on first use and never deleted, so the reference stays valid even while other static
// objects are being destroyed at exit.
StockTransferService& StockTransferService::instance() {
    static StockTransferService* one = new StockTransferService;
    return *one;
}

// The approve and reject bodies start from this one. ordered_json keeps insertion order, so the id
// stays their first key.
Json StockTransferService::idBody(int64_t transferId) {
    Json b = Json::object();
    b["stock_transfer_id"] = transferId;
    return b;
}

// Without an operator the key is left out, not sent as null.
Json StockTransferService::approveBody(int64_t transferId, std::optional<int64_t> posOperatorId) {
    Json b = idBody(transferId);
    if (posOperatorId) b["pos_operator_id"] = *posOperatorId;
    return b;
}

Json StockTransferService::rejectBody(int64_t transferId, const QString& reason) {
    Json b = idBody(transferId);
    b["reason"] = reason.toStdString();
    return b;
}

// The optional values are treated differently: sender_id is always present and null when there is
// none, while notes is left out when unset or empty. Products that are not an array are sent as
// [], so the key always holds a list.
Json StockTransferService::quickReceiveBody(const std::optional<QString>& notes, const Json& products,
                                            int64_t recipientBusinessId, std::optional<int64_t> senderId,
                                            const QString& senderType) {
    Json b = Json::object();
    b["sender_type"] = senderType.toStdString();
    b["sender_id"] = senderId ? Json(*senderId) : Json(nullptr);
    b["recipient_business_id"] = recipientBusinessId;
    b["products"] = products.is_array() ? products : Json::array();
    if (notes && !notes->isEmpty()) b["notes"] = notes->toStdString();
    return b;
}

ReadRecord<StockTransfer> StockTransferService::readDetails(const ApiResponse& r) { return readRecord<StockTransfer>(r); }

// An empty result can mean no batches, a failed request or an unreadable batch. Only batchesError
// on the same answer tells these apart, so the two are used together.
QList<AvailableTransferBatch> StockTransferService::readBatches(const ApiResponse& r) {
    QList<AvailableTransferBatch> out;
    const AnswerReader a = AnswerReader::list(r);
    if (!a.ok()) return out;
    for (const Json& e : a.value()) {
        auto b = AvailableTransferBatch::fromJson(e);
        // One unreadable batch fails the reading as a whole.
        if (!b) return {};
        out.append(*b);
    }
    return out;
}

// Walks the answer with the same tests as readBatches, and the two must change together. If only
// readBatches grew stricter, a rejected answer would reach the screen as an empty list with no
// error text.
QString StockTransferService::batchesError(const ApiResponse& r) {
    const AnswerReader a = AnswerReader::list(r);
    if (!a.ok()) return a.errorText();
    for (const Json& e : a.value())
        if (!AvailableTransferBatch::fromJson(e)) return AnswerReader::unreadableText();
    return {};
}

// Parties stay raw JSON and are checked only for being objects, so whoever uses one still has to
// check its fields. A single element of another kind empties the whole result: [{...}, 5] gives no
// parties.
std::vector<Json> StockTransferService::readParties(const ApiResponse& r) {
    std::vector<Json> out;
    const AnswerReader a = AnswerReader::list(r);
    if (!a.ok()) return out;
    for (const Json& e : a.value()) {
        if (!e.is_object()) return {};
        out.push_back(e);
    }
    return out;
}

// The counterpart of readParties, bound to it by the same element test.
QString StockTransferService::partiesError(const ApiResponse& r) {
    const AnswerReader a = AnswerReader::list(r);
    if (!a.ok()) return a.errorText();
    for (const Json& e : a.value())
        if (!e.is_object()) return AnswerReader::unreadableText();
    return {};
}

bool StockTransferService::succeeded(const ApiResponse& r) { return r.succeeded(); }

bool StockTransferService::received(const ApiResponse& r) { return r.created(); }

// value_or takes a finished argument, so messageToShow is worked out even when the answer has an
// "error" text and its result is then not used.
QString StockTransferService::failureText(const ApiResponse& r, const QString& fallback) {
    return AnswerReader::failureSaid(r, "error").value_or(r.messageToShow(fallback));
}

// The record is read inside the callback, so done receives a ReadRecord and not the response.
void StockTransferService::getTransferDetails(QObject* context, int64_t transferId,
                                              std::function<void(const ReadRecord<StockTransfer>&)> done) {
    post(context, kDetailsPath, idBody(transferId), [done = std::move(done)](const ApiResponse& r) { done(readDetails(r)); });
}

void StockTransferService::approveTransfer(QObject* context, int64_t transferId, std::optional<int64_t> posOperatorId,
                                           Done done) {
    post(context, kApprovePath, approveBody(transferId, posOperatorId), std::move(done));
}

void StockTransferService::rejectTransfer(QObject* context, int64_t transferId, const QString& reason, Done done) {
    post(context, kRejectPath, rejectBody(transferId, reason), std::move(done));
}

void StockTransferService::cancelTransfer(QObject* context, int64_t transferId, Done done) {
    post(context, kCancelPath, idBody(transferId), std::move(done));
}

// Sent through ActionKey::post because the receipt goes out under a key that must survive a
// resend. The key is taken by reference and stays with the caller, who has to pass the same one
// again when repeating the same receipt.
void StockTransferService::quickReceive(QObject* context, const std::optional<QString>& notes, const Json& products,
                                        int64_t recipientBusinessId, std::optional<int64_t> senderId,
                                        const QString& senderType, ActionKey& key, Done done) {
    ActionKey::post(context, QString::fromLatin1(kQuickReceivePath),
                    quickReceiveBody(notes, products, recipientBusinessId, senderId, senderType), key, std::move(done));
}

// Both arguments of done come from the same answer, which keeps the list and its error text in
// step.
void StockTransferService::getAvailableBatches(QObject* context, int64_t businessPriceId, BatchesDone done) {
    Json b = Json::object();
    b["business_price_id"] = businessPriceId;
    post(context, kAvailableBatchesPath, b,
         [done = std::move(done)](const ApiResponse& r) { done(readBatches(r), batchesError(r)); });
}

void StockTransferService::getSuppliers(QObject* context, int64_t businessId, PartiesDone done) {
    Json b = Json::object();
    b["business_id"] = businessId;
    post(context, kSuppliersPath, b, [done = std::move(done)](const ApiResponse& r) { done(readParties(r), partiesError(r)); });
}

// Differs from getSuppliers only in the path; both answers go through the same pair of party
// readers.
void StockTransferService::getFranchiseBusinesses(QObject* context, int64_t businessId, PartiesDone done) {
    Json b = Json::object();
    b["business_id"] = businessId;
    post(context, kFranchisePath, b, [done = std::move(done)](const ApiResponse& r) { done(readParties(r), partiesError(r)); });
}

}  // namespace app
