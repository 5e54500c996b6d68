// The stock take's REST operations: one POST each, answers read strictly.
#include "business_price/business_price.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"
#include "stock_take/stock_take_adjustment_model.h"
#include "stock_take/stock_take_item_model.h"
#include "stock_take/stock_take_model.h"

#include <nlohmann/json.hpp>

namespace app {

namespace stock_take_operations_cpp {

// Hands messageToShow a text built from the status, such as "Request failed (status 500)" for a
// 500.
QString failureText(const ApiResponse& r) {
    return r.messageToShow(QStringLiteral("Request failed (status %1)").arg(r.statusCode()));
}

// A good status is not enough: a body that says "success" false is a refusal all the same.
// `alsoCreated` picks which status test applies, created() or succeeded().
bool accepted(const ApiResponse& r, bool alsoCreated) {
    const bool status = (alsoCreated ? r.created() : r.succeeded());
    return status && !r.saysSuccessFalse();
}

// The ApiService is a temporary that is gone once this returns, so `done` has to carry all it
// needs by value; the callers' lambdas capture copies for that reason.
void post(const QString& path, const Json& body, QObject* context, std::function<void(const ApiResponse&)> done) {
    ApiService(context).post(path, body, std::move(done));
}

// The list rule: a list body, else "data", else "items"; anything else empty.
template <typename T>
StockTakeAnswer<QList<T>> readList(const ApiResponse& r) {
    using Answer = StockTakeAnswer<QList<T>>;
    // Tested before the body is looked at, so an error body that happens to hold a list is never
    // read as rows.
    if (!accepted(r, false)) return Answer::failure(failureText(r), r.statusCode());
    const Json& body = r.data();
    const Json* list = nullptr;
    if (body.is_array()) {
        list = &body;
    } else if (body.is_object()) {
        auto data = body.find("data");
        // A null "data" counts as missing: {"data": null, "items": [...]} is read from "items".
        const Json* found = (data != body.end() && !data->is_null()) ? &*data : nullptr;
        if (!found) {
            auto items = body.find("items");
            if (items != body.end() && !items->is_null()) found = &*items;
        }
        // The first key that is not null decides. {"data": {...}, "items": [...]} therefore fails
        // and does not fall through to "items".
        if (found && !found->is_array()) return Answer::failure(QStringLiteral("The list in the answer is not a list"), 200);
        list = found;
    }
    QList<T> out;
    // With no list found, `out` stays empty and the answer is still a success, so a caller cannot
    // tell a missing list from an empty one.
    if (list) {
        for (const auto& element : *list) {
            QString why;
            auto record = T::fromJson(element, &why);
            // One unreadable record fails the whole list, so the caller never gets a shortened
            // list that looks complete. The 200 says that the answer arrived and only its content
            // did not read.
            if (!record) return Answer::failure(why, 200);
            out.append(std::move(*record));
        }
    }
    return Answer::success(std::move(out));
}

// For operations whose answer carries nothing but yes or no. The value is true on success, and a
// refusal is a failure with a text, not a success holding false.
StockTakeAnswer<bool> readAction(const ApiResponse& r, bool alsoCreated) {
    if (accepted(r, alsoCreated)) return StockTakeAnswer<bool>::success(true, r.statusCode());
    return StockTakeAnswer<bool>::failure(failureText(r), r.statusCode());
}

// Works on its own copy of the body and adds the key only when there is an operator; without one
// the key is left out, not sent as null.
Json operatorEntry(Json body, std::optional<int64_t> operatorId) {
    if (operatorId) body["pos_operator_id"] = *operatorId;
    return body;
}

}  // namespace stock_take_operations_cpp

using namespace stock_take_operations_cpp;

// ---------------------------------------------------------------- stock takes

void StockTake::create(int64_t businessId, const QString& name, const std::optional<QString>& description,
                       std::optional<int64_t> operatorId, ActionKey& key,
                       StockTakeCallback<std::optional<StockTake>> done, QObject* context) {
    // A missing description is left out below, while an empty one is sent as "".
    Json body = {{"business_id", businessId}, {"name", name.toStdString()}};
    if (description) body["description"] = description->toStdString();
    body = operatorEntry(std::move(body), operatorId);
    // Goes through ActionKey::post and not the plain post() above, so that the creation is sent
    // under `key`. The caller keeps ownership, and the key must outlive the request; the header
    // has `context` own it for this.
    ActionKey::post(context, QStringLiteral("stock_takes/create"), body, key, [done](const ApiResponse& r) {
        using Answer = StockTakeAnswer<std::optional<StockTake>>;
        // Creation asks for created() itself, so a success of another kind is reported as a
        // failure.
        if (!r.created()) return done(Answer::failure(failureText(r), r.statusCode()));
        const Json& b = r.data();
        // A creation answered without a body is still a success. The value is then nullopt, and
        // the caller must not take that for a failed creation.
        if (b.is_null()) return done(Answer::success(std::nullopt, r.statusCode()));
        QString why;
        auto record = StockTake::fromJson(b, &why);
        if (!record) return done(Answer::failure(why, r.statusCode()));
        done(Answer::success(std::move(record), r.statusCode()));
    });
}

void StockTake::list(int64_t businessId, int page, int pageSize, const std::optional<QString>& status,
                     StockTakeCallback<QList<StockTake>> done, QObject* context) {
    // nlohmann reads a braced list of [string, value] pairs as an object, so even this single pair
    // gives {"business_id": ...} and not an array. The keys added below rely on that.
    Json body = {{"business_id", businessId}};
    // Without a status the key is left out, so no filter is asked for.
    if (status) body["status"] = status->toStdString();
    body["per_page"] = pageSize;
    body["page"] = page;
    post(QStringLiteral("stock_takes/list"), body, context,
         [done](const ApiResponse& r) { done(readList<StockTake>(r)); });
}

void StockTake::getDetails(int64_t stockTakeId, StockTakeCallback<StockTake> done, QObject* context) {
    post(QStringLiteral("stock_takes/details"), Json{{"stock_take_id", stockTakeId}}, context,
         [done](const ApiResponse& r) {
             using Answer = StockTakeAnswer<StockTake>;
             // Details need a body: an accepted answer without data is a failure here, whereas
             // readList takes it as an empty list.
             if (!accepted(r, false) || !r.hasData()) return done(Answer::failure(failureText(r), r.statusCode()));
             const Json& b = r.data();
             if (!b.is_object()) return done(Answer::failure(QStringLiteral("The answer is not an object"), 200));
             // Copied because the answer is const and the record may have to be put together from
             // two parts below.
             Json record = b;
             auto inner = b.find("stock_take");
             // Two shapes are read: the stock take itself, or a wrapper such as {"stock_take":
             // {...}, "statistics": {...}}. In the wrapper the statistics lie beside the record,
             // while fromJson looks for them inside it.
             if (inner != b.end() && inner->is_object()) {
                 record = *inner;
                 auto stats = b.find("statistics");
                 // Replaces a "statistics" within the inner record. When the wrapper has none,
                 // null is written, which fromJson takes as absent, so the counters come from the
                 // record's top-level keys.
                 record["statistics"] = stats != b.end() ? *stats : Json(nullptr);
             }
             QString why;
             auto st = StockTake::fromJson(record, &why);
             if (!st) return done(Answer::failure(why, 200));
             done(Answer::success(std::move(*st)));
         });
}

void StockTake::start(int64_t stockTakeId, std::optional<int64_t> operatorId, StockTakeCallback<bool> done,
                      QObject* context) {
    // The operator is optional, and operatorEntry adds "pos_operator_id" only when one is given.
    // Success says that the back end took the move; the caller's StockTake keeps its old status
    // until it is read again.
    post(QStringLiteral("stock_takes/start"), operatorEntry(Json{{"stock_take_id", stockTakeId}}, operatorId), context,
         [done](const ApiResponse& r) { done(readAction(r, false)); });
}

void StockTake::complete(int64_t stockTakeId, std::optional<int64_t> operatorId, StockTakeCallback<bool> done,
                         QObject* context) {
    // Same path as start(): the StockTake in the caller's hands is not changed by the answer.
    post(QStringLiteral("stock_takes/complete"), operatorEntry(Json{{"stock_take_id", stockTakeId}}, operatorId),
         context, [done](const ApiResponse& r) { done(readAction(r, false)); });
}

void StockTake::cancel(int64_t stockTakeId, StockTakeCallback<bool> done, QObject* context) {
    // No operator is sent for a cancellation, unlike start() and complete().
    post(QStringLiteral("stock_takes/cancel"), Json{{"stock_take_id", stockTakeId}}, context,
         [done](const ApiResponse& r) { done(readAction(r, false)); });
}

// ---------------------------------------------------------------- items

void StockTakeItem::list(int64_t stockTakeId, int page, int pageSize, StockTakeCallback<QList<StockTakeItem>> done,
                         QObject* context) {
    post(QStringLiteral("stock_take_items/list"),
         Json{{"stock_take_id", stockTakeId}, {"per_page", pageSize}, {"page", page}}, context,
         [done](const ApiResponse& r) { done(readList<StockTakeItem>(r)); });
}

// Sends a batch of counts and always reports through a SyncResult. There are three outcomes: no
// created answer leaves the counts waiting, a refusal or an unreadable answer marks each one
// failed, and a readable answer is passed on as it stands unless it names no count.
void StockTakeItem::syncItems(const QString& deviceId, const QList<StockTakeItem>& items, int64_t stockTakeId,
                              std::function<void(const stocktake::SyncResult&)> done, QObject* context) {
    Json list = Json::array();
    for (const auto& item : items) list.push_back(item.toSyncJson());
    const Json body = {{"stock_take_id", stockTakeId}, {"device_id", deviceId.toStdString()}, {"items", list}};
    // The count and the ids are taken now, because the callback runs when the answer comes and
    // `items` is only a reference that may be gone by then.
    const int64_t sent = items.size();
    QStringList syncIds;
    // A count without a sync id still takes a place, with an empty id, so that the ids match
    // `sent` in number.
    for (const auto& item : items) syncIds << item.syncId.value_or(QString());
    post(QStringLiteral("stock_take_items/sync"), body, context, [done, sent, syncIds](const ApiResponse& r) {
        // The result for a request that got no usable verdict: for 5 counts sent, waitingCount is
        // 5 and no item is listed as failed.
        stocktake::SyncResult unanswered;
        unanswered.waitingCount = sent;
        // Every count sent failed with the answer's reason; none is sent
        // again by itself.
        auto refusedWith = [&](const QString& why) {
            stocktake::SyncResult refused;
            refused.reached = true;
            for (const QString& syncId : syncIds) {
                stocktake::SyncItemResult failed;
                failed.syncId = syncId;
                failed.error = why;
                refused.items.append(failed);
            }
            refused.failedCount = sent;
            done(refused);
        };
        // Refused as a whole (422), or accepted with nothing said of the counts.
        if (r.statusCode() == 422 || (r.created() && !r.hasData()))
            return refusedWith(r.messageToShow(QStringLiteral("The server did not accept the counts")));
        // From here on the answer is a created one. Another status, 422 aside, leaves the counts
        // waiting.
        if (!r.created()) return done(unanswered);
        // An answer of the wrong shape (a list, a result that does not
        // read) is a failed sync, never counts left waiting for ever.
        const AnswerReader answer = AnswerReader::createdRecord(r);
        if (!answer.ok()) {
            qDebug().noquote() << "Error syncing batch: " + answer.errorText();
            return refusedWith(answer.errorText());
        }
        QString why;
        auto result = stocktake::SyncResult::fromJson(answer.value(), &why);
        if (!result) {
            qDebug().noquote() << "Error syncing batch: " + why;
            // The precise reason goes to the log only; the counts carry the general text.
            return refusedWith(AnswerReader::unreadableText());
        }
        if (result->items.isEmpty()) {
            // Counted, but nothing said of any count: they wait for the next run.
            result->waitingCount = sent;
            // Cleared although an answer came, so that the result looks like an unreached server
            // to the caller, in step with the waiting count just set. With 3 counts sent and no
            // items in the answer, waitingCount is 3.
            result->reached = false;
        }
        done(*result);
    });
}

void StockTakeItem::getProductsForSync(int64_t businessId, int64_t stockTakeId,
                                       StockTakeCallback<StockTakeProductsResponse> done, QObject* context) {
    post(QStringLiteral("stock_take_items/get_products_for_sync"),
         Json{{"business_id", businessId}, {"stock_take_id", stockTakeId}}, context, [done](const ApiResponse& r) {
             using Answer = StockTakeAnswer<StockTakeProductsResponse>;
             // An answer without data is a failure too, so an empty body is never taken as a stock
             // take with no products.
             if (!r.succeeded() || !r.hasData()) return done(Answer::failure(failureText(r), r.statusCode()));
             QString why;
             auto response = StockTakeProductsResponse::fromJson(r.data(), &why);
             if (!response) return done(Answer::failure(why, 200));
             done(Answer::success(std::move(*response)));
         });
}

// The caller has to tell three results apart: a price, a success with a null pointer (the code is
// unknown) and a failure (nothing is known about the code).
void StockTakeItem::identifyBarcode(const QString& barcode, int64_t businessId,
                                    StockTakeCallback<std::shared_ptr<const BusinessPrice>> done, QObject* context) {
    post(QStringLiteral("stock_take_items/identify_barcode"),
         Json{{"business_id", businessId}, {"barcode", barcode.toStdString()}}, context, [done](const ApiResponse& r) {
             using Answer = StockTakeAnswer<std::shared_ptr<const BusinessPrice>>;
             // Only a 404 says the code is unknown; a refusal or no answer
             // says nothing about it.
             const AnswerReader answer = AnswerReader::record(r);
             // Tested before ok(), so that a 404 ends as a success with a null price and not as an
             // error text.
             if (answer.notFound()) return done(Answer::success(nullptr, r.statusCode()));
             if (!answer.ok()) return done(Answer::failure(answer.errorText(), r.statusCode()));
             const Json& b = answer.value();
             RecordReader reader(b);
             // An answer that does not set "found", or sets it without a "business_price", gives
             // the same null price as a 404.
             if (!reader.flag("found") || !reader.has("business_price")) return done(Answer::success(nullptr));
             QString why;
             auto price = BusinessPrice::fromJson(reader.value("business_price"), &why);
             // The price was announced but does not read: a failure, not an unknown code.
             if (!price) return done(Answer::failure(why, 200));
             done(Answer::success(std::make_shared<const BusinessPrice>(std::move(*price))));
         });
}

// ---------------------------------------------------------------- participants

void StockTakeParticipant::add(int64_t stockTakeId, int64_t memberId, ActionKey& key, StockTakeCallback<bool> done,
                               QObject* context) {
    // The member's id travels as "user_id", not under the "business_user_id" that toJson writes.
    // Adding makes a link, hence `alsoCreated` is true here, while the other actions pass false.
    ActionKey::postLink(context, QStringLiteral("stock_take_participants/add"),
                    Json{{"stock_take_id", stockTakeId}, {"user_id", memberId}}, key,
                    [done](const ApiResponse& r) { done(readAction(r, true)); });
}

void StockTakeParticipant::list(int64_t stockTakeId, StockTakeCallback<QList<StockTakeParticipant>> done,
                                QObject* context) {
    post(QStringLiteral("stock_take_participants/list"), Json{{"stock_take_id", stockTakeId}}, context,
         [done](const ApiResponse& r) { done(readList<StockTakeParticipant>(r)); });
}

void StockTakeParticipant::remove(int64_t stockTakeId, int64_t memberId, StockTakeCallback<bool> done,
                                  QObject* context) {
    // Names the link by stock take and member, the same two keys add() sends, so the participant
    // record's own id is not needed.
    post(QStringLiteral("stock_take_participants/remove"), Json{{"stock_take_id", stockTakeId}, {"user_id", memberId}},
         context, [done](const ApiResponse& r) { done(readAction(r, false)); });
}

// ---------------------------------------------------------------- adjustments

void StockTakeAdjustment::list(int64_t stockTakeId, const std::optional<QString>& status, int page, int perPage,
                               StockTakeCallback<QList<StockTakeAdjustment>> done, QObject* context) {
    Json body = {{"stock_take_id", stockTakeId}};
    // Left out when no status is asked for, as in StockTake::list.
    if (status) body["status"] = status->toStdString();
    body["per_page"] = perPage;
    body["page"] = page;
    post(QStringLiteral("stock_take_adjustments/list"), body, context,
         [done](const ApiResponse& r) { done(readList<StockTakeAdjustment>(r)); });
}

void StockTakeAdjustment::approve(int64_t adjustmentId, const std::optional<QString>& reason,
                                  const std::optional<QString>& reasonCategory, StockTakeCallback<bool> done,
                                  QObject* context) {
    // Both reasons are optional and independent; one that is missing is left out, while an empty
    // text is sent as it is.
    Json body = {{"adjustment_id", adjustmentId}};
    if (reason) body["reason"] = reason->toStdString();
    if (reasonCategory) body["reason_category"] = reasonCategory->toStdString();
    post(QStringLiteral("stock_take_adjustments/approve"), body, context,
         [done](const ApiResponse& r) { done(readAction(r, false)); });
}

void StockTakeAdjustment::modify(int64_t adjustmentId, double newQuantity, const std::optional<QString>& reason,
                                 const std::optional<QString>& reasonCategory, StockTakeCallback<bool> done,
                                 QObject* context) {
    // The quantity is sent as the double it is, with no rounding, so a fractional quantity keeps
    // its fraction.
    Json body = {{"adjustment_id", adjustmentId}, {"new_quantity", newQuantity}};
    if (reason) body["reason"] = reason->toStdString();
    if (reasonCategory) body["reason_category"] = reasonCategory->toStdString();
    post(QStringLiteral("stock_take_adjustments/modify"), body, context,
         [done](const ApiResponse& r) { done(readAction(r, false)); });
}

void StockTakeAdjustment::reject(int64_t adjustmentId, const std::optional<QString>& managerNotes,
                                 StockTakeCallback<bool> done, QObject* context) {
    Json body = {{"adjustment_id", adjustmentId}};
    if (managerNotes) body["manager_notes"] = managerNotes->toStdString();
    post(QStringLiteral("stock_take_adjustments/reject"), body, context,
         [done](const ApiResponse& r) { done(readAction(r, false)); });
}

namespace stock_take_operations_cpp {
// Needs an R that can be default-built, has a `message` and has a fromJson returning R itself. A
// failure is an R with only `message` set, so the other fields keep R's defaults and the caller
// must go by those. This reopened namespace is covered by the using directive further up.
template <typename R>
R readResult(const ApiResponse& r) {
    if (!r.succeeded()) {
        R failed;
        failed.message = failureText(r);
        return failed;
    }
    // Checked here so that fromJson is only handed an object; a list or an empty body ends with a
    // message.
    if (!r.data().is_object()) {
        R failed;
        failed.message = QStringLiteral("The answer is not an object");
        return failed;
    }
    return R::fromJson(r.data());
}
}  // namespace stock_take_operations_cpp

// Both move stock on the back end: a resend after a lost answer goes under
// the same key, so the counts are applied once; their answers name no
// record, so any 2xx that does not say "success" false ends the action.
void StockTakeAdjustment::approveAll(int64_t stockTakeId, ActionKey& key,
                                     std::function<void(const ApproveAllResult&)> done, QObject* context) {
    ActionKey::postLink(context, QStringLiteral("stock_take_adjustments/approve_all"), Json{{"stock_take_id", stockTakeId}},
                        key, [done](const ApiResponse& r) { done(readResult<ApproveAllResult>(r)); });
}

void StockTakeAdjustment::apply(int64_t stockTakeId, ActionKey& key, std::function<void(const ApplyResult&)> done,
                                QObject* context) {
    ActionKey::postLink(context, QStringLiteral("stock_take_adjustments/apply"), Json{{"stock_take_id", stockTakeId}}, key,
                        [done](const ApiResponse& r) { done(readResult<ApplyResult>(r)); });
}

}  // namespace app
