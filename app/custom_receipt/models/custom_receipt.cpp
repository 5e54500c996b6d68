/*
 * Turns custom receipt groups into JSON and back, and carries the back-end calls on them. Each
 * call builds a small body, posts it and reads the answer in a callback, so results arrive through
 * `done`. Creating and updating share one answer reader, which hands on either a parsed group or
 * the words to show. Listing turns its answer into rows, and deleting passes the raw response on
 * for the caller to judge.
 */
#include "custom_receipt/models/custom_receipt.h"

#include "services_and_utils/support/action_key.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

Json customReceiptIds(const QList<int64_t>& ids) {
    Json list = Json::array();
    for (int64_t id : ids) list.push_back(id);
    return list;
}

// The saved group from a successful answer, else none with the reason.
void customReceiptSaved(const ApiResponse& r, bool acceptCreated, const CustomReceipt::Saved& done) {
    const QString failed = acceptCreated ? QStringLiteral("Failed to create") : QStringLiteral("Failed to update");
    const AnswerReader answer = acceptCreated ? AnswerReader::createdRecord(r) : AnswerReader::record(r);
    // An answer that cannot be read shows the fixed words; other failures go through
    // `messageToShow`, which is given the same words.
    if (!answer.ok())
        return done(std::nullopt, answer.failure() == AnswerReader::Failure::unreadable ? failed : r.messageToShow(failed));
    // A successful answer may still hold a group that does not parse. `saved` is then empty and
    // the fixed words go with it, so from here `done` gets either a group or a reason.
    const auto saved = CustomReceipt::fromJson(answer.value());
    done(saved, saved ? QString() : failed);
}

}  // namespace

// Reads the fields through one RecordReader and asks it once, at the end, whether all went well,
// so one bad field rejects the whole group. `error` is written only on failure and may be null.
std::optional<CustomReceipt> CustomReceipt::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    CustomReceipt c;
    c.id = r.whole("id");
    c.name = r.text("name");
    c.businessId = r.whole("business_id");
    nestedRecordList<CustomReceiptBusinessPrice>(r, "custom_receipt_business_prices", c.entries);
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return c;
}

Json CustomReceipt::toJson() const {
    Json j = Json::object();
    putIfSet(j, "id", id);
    putIfSet(j, "name", name);
    putIfSet(j, "business_id", businessId);
    return j;
}

QList<int64_t> CustomReceipt::businessPriceIds() const {
    QList<int64_t> ids;
    // Entries without a listing id are passed over, so the result can be shorter than `entries`.
    for (const auto& e : entries)
        if (e.businessPriceId) ids.append(*e.businessPriceId);
    return ids;
}

void CustomReceipt::create(int64_t businessId, const QList<int64_t>& businessPriceIds, const QString& name, ActionKey& key,
                           Saved done, QObject* context) {
    // The name goes out as UTF-8, which `toStdString` gives. Unlike `update`, this call is posted
    // through ActionKey with the caller's own key object.
    Json body{{"business_id", businessId}, {"name", name.toStdString()}, {"business_price_ids", customReceiptIds(businessPriceIds)}};
    ActionKey::post(context, QStringLiteral("custom_receipts/create"), body, key,
                             [done](const ApiResponse& r) { customReceiptSaved(r, true, done); });
}

void CustomReceipt::update(int64_t id, const QList<int64_t>& businessPriceIds, const QString& name, Saved done,
                           QObject* context) {
    // The ids are sent as one full list, not as a difference from what was saved before.
    Json body{{"id", id}, {"name", name.toStdString()}, {"business_price_ids", customReceiptIds(businessPriceIds)}};
    ApiService(context).post(QStringLiteral("custom_receipts/update"), body,
                             [done](const ApiResponse& r) { customReceiptSaved(r, false, done); });
}

void CustomReceipt::list(int64_t businessId, Listed done, QObject* context) {
    ApiService(context).post(QStringLiteral("custom_receipts/list"), Json{{"business_id", businessId}},
                             [done](const ApiResponse& r) {
                                 const AnswerReader answer = AnswerReader::list(r);
                                 if (!answer.ok()) return done(false, {}, answer.errorText());
                                 done(true, readRows<CustomReceipt>(answer.value()), QString());
                             });
}

void CustomReceipt::remove(int64_t id, std::function<void(const ApiResponse&)> done, QObject* context) {
    ApiService(context).post(QStringLiteral("custom_receipts/delete"), Json{{"id", id}},
                             [done](const ApiResponse& r) { done(r); });
}

}  // namespace app
