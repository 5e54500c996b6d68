/*
 * Reads the records that hang on a custom order (timeline entries, payments, expenses and files)
 * and sends the requests that list, record or upload them. Each fromJson first refuses a value
 * that is no object, then reads its fields through one RecordReader and asks that reader at the
 * end whether all went well. The three lists share one body and one post and differ in their path
 * only. Answers go to the caller's callback unread, so the caller runs fromJson on what they hold.
 */
#include "custom_orders/custom_order_records.h"

#include "images/image_services.h"
#include "services_and_utils/support/api_response.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>
#include <QUrl>

namespace app {

namespace {

// Turns the filled record into the result, or into nullopt with the reader's error behind the
// record's name. It has to come after the last field is read, since the reader is asked only here.
// The record must be passed with std::move: for a plain variable T would become a reference, which
// std::optional does not take.
template <typename T>
std::optional<T> customOrderRecordDone(const RecordReader& r, T&& record, const char* name, QString* error) {
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create %1 from JSON: ").arg(QLatin1String(name)) + r.error();
        return std::nullopt;
    }
    return std::move(record);
}

// Runs before a RecordReader is made, so a list or a bare number gets its own reason. error may be
// null; the reason is then dropped.
bool customOrderIsObject(const Json& json, const char* name, QString* error) {
    if (json.is_object()) return true;
    if (error) *error = QStringLiteral("Failed to create %1 from JSON: not an object").arg(QLatin1String(name));
    return false;
}

// A key the reader does not have gives nullopt. isoDateTime is not handed the reader, so a time it
// cannot make out does not fail the record.
std::optional<QDateTime> customOrderTime(const RecordReader& r, const char* key) {
    if (!r.has(key)) return std::nullopt;
    return isoDateTime(textForm(r.value(key)), true);
}

void customOrderListPost(QObject* context, const char* path, int64_t businessId, int64_t orderId, int page,
                         custom_order_lists::Done done) {
    ApiService(context).post(QString::fromLatin1(path), custom_order_lists::pageBody(businessId, orderId, page), std::move(done));
}

}  // namespace

// CustomOrderGather::kPerPage is 100 as well, and a page shorter than that ends a list there. The
// two have to stay equal: with 50 here, a full page would pass for the last one.
Json custom_order_lists::pageBody(int64_t businessId, int64_t orderId, int page) {
    return Json{{"custom_order_id", orderId}, {"business_id", businessId}, {"per_page", 100}, {"page", page}};
}

std::optional<CustomOrderUpdate> CustomOrderUpdate::fromJson(const Json& json, QString* error) {
    if (!customOrderIsObject(json, "CustomOrderUpdate", error)) return std::nullopt;
    RecordReader r(json);
    CustomOrderUpdate u;
    u.id = r.whole("id");
    u.type = r.text("type");
    u.title = r.text("title");
    u.description = r.text("description");
    u.amount = r.real("amount");
    u.creator = nestedRecord<UserModel>(r, "creator");
    u.createdAt = customOrderTime(r, "created_at");
    return customOrderRecordDone(r, std::move(u), "CustomOrderUpdate", error);
}

// A missing type is treated like an unknown one and gets the general icon. Types are compared
// exactly, capitals included.
QString CustomOrderUpdate::getIcon() const {
    const QString t = type.value_or(QString());
    if (t == QLatin1String("expense_created")) return QStringLiteral("receipt_long");
    if (t == QLatin1String("payment_received")) return QStringLiteral("payments");
    if (t == QLatin1String("file_uploaded")) return QStringLiteral("attach_file");
    if (t == QLatin1String("status_changed")) return QStringLiteral("flag");
    if (t == QLatin1String("custom_order_created")) return QStringLiteral("folder_star");
    return QStringLiteral("info");
}

// Goes through the same types as getIcon. A type added to only one of them would show its own icon
// in the fallback colour, or the reverse.
QColor CustomOrderUpdate::getColor() const {
    const QString t = type.value_or(QString());
    if (t == QLatin1String("expense_created")) return QColor(0xF4, 0x43, 0x36);
    if (t == QLatin1String("payment_received")) return QColor(0x4C, 0xAF, 0x50);
    if (t == QLatin1String("file_uploaded")) return QColor(0x21, 0x96, 0xF3);
    if (t == QLatin1String("status_changed")) return QColor(0xFF, 0x98, 0x00);
    if (t == QLatin1String("custom_order_created")) return QColor(0x3F, 0x51, 0xB5);
    return QColor(0x9E, 0x9E, 0x9E);
}

void CustomOrderUpdate::fetchUpdates(QObject* context, int64_t businessId, int64_t orderId, int page, custom_order_lists::Done done) {
    customOrderListPost(context, "custom_order_updates/list", businessId, orderId, page, std::move(done));
}

std::optional<CustomOrderPayment> CustomOrderPayment::fromJson(const Json& json, QString* error) {
    if (!customOrderIsObject(json, "CustomOrderPayment", error)) return std::nullopt;
    RecordReader r(json);
    CustomOrderPayment p;
    p.id = r.whole("id");
    p.payment = nestedRecord<PaymentModel>(r, "payment");
    return customOrderRecordDone(r, std::move(p), "CustomOrderPayment", error);
}

void CustomOrderPayment::fetchPayments(QObject* context, int64_t businessId, int64_t orderId, int page, custom_order_lists::Done done) {
    customOrderListPost(context, "custom_order_payments/list", businessId, orderId, page, std::move(done));
}

// Shared by recordPayment and by CustomOrderPaymentFlow, which posts the body itself, so a change
// here reaches both. Order, business, amount and method are written as given, without a check for
// 0.
Json CustomOrderPayment::recordBody(const Record& p) {
    Json body{{"custom_order_id", p.orderId},
              {"business_id", p.businessId},
              {"amount", p.amount},
              {"payment_method_id", p.paymentMethodId}};
    putIfSet(body, "currency_id", p.currencyId);
    putIfSet(body, "notes", p.notes);
    putIfSet(body, "payer_phone", p.payerPhone);
    putIfSet(body, "payer_name", p.payerName);
    return body;
}

// The idempotency key is the caller's: this makes none and keeps none, so a repeat of the same
// payment has to bring the same key again.
void CustomOrderPayment::recordPayment(QObject* context, const Record& record, const QString& idempotencyKey,
                                       custom_order_lists::Done done) {
    ApiService::PostOptions o;
    o.idempotencyKey = idempotencyKey;
    ApiService(context).post(QStringLiteral("custom_order_payments/record"), recordBody(record), std::move(done), o);
}

std::optional<CustomOrderExpense> CustomOrderExpense::fromJson(const Json& json, QString* error) {
    if (!customOrderIsObject(json, "CustomOrderExpense", error)) return std::nullopt;
    RecordReader r(json);
    CustomOrderExpense e;
    e.id = r.whole("id");
    e.expense = nestedRecord<Expense>(r, "expense");
    return customOrderRecordDone(r, std::move(e), "CustomOrderExpense", error);
}

void CustomOrderExpense::fetchExpenses(QObject* context, int64_t businessId, int64_t orderId, int page, custom_order_lists::Done done) {
    customOrderListPost(context, "custom_order_expenses/list", businessId, orderId, page, std::move(done));
}

std::optional<CustomOrderFile> CustomOrderFile::fromJson(const Json& json, QString* error) {
    if (!customOrderIsObject(json, "CustomOrderFile", error)) return std::nullopt;
    RecordReader r(json);
    CustomOrderFile f;
    f.id = r.whole("id");
    f.customOrderId = r.whole("custom_order_id");
    // A value containing "http" is kept as a finished link; a bare storage path such as
    // "orders/7/plan.pdf" is turned into one. toJson therefore writes the link and not the path
    // that was read.
    if (auto url = r.text("file_url"))
        f.fileUrl = url->contains(QLatin1String("http")) ? *url : ImageServices::getImageStorageLink(*url);
    f.fileType = r.text("file_type");
    f.fileName = r.text("file_name");
    f.description = r.text("description");
    f.createdAt = customOrderTime(r, "created_at");
    return customOrderRecordDone(r, std::move(f), "CustomOrderFile", error);
}

Json CustomOrderFile::toJson() const {
    // Starts as an empty object because a default Json is null, which is what a file without any
    // field would otherwise give.
    Json j = Json::object();
    putIfSet(j, "id", id);
    putIfSet(j, "custom_order_id", customOrderId);
    putIfSet(j, "file_url", fileUrl);
    putIfSet(j, "file_type", fileType);
    putIfSet(j, "file_name", fileName);
    putIfSet(j, "description", description);
    return j;
}

// Either sign is enough: a file typed "document" but named plan.png still counts as an image. The
// ending is compared in lower case only, so plan.PNG counts only when the type says "image".
bool CustomOrderFile::isImage() const {
    if (fileType && *fileType == QLatin1String("image")) return true;
    if (!fileName) return false;
    for (const char* ext : {".jpg", ".jpeg", ".png", ".gif"})
        if (fileName->endsWith(QLatin1String(ext), Qt::CaseSensitive)) return true;
    return false;
}

// The query is cut before splitting, as it may hold slashes of its own, and decoding waits until
// after the cut, so an encoded "?" in a name is not taken for a query.
// "files/orders%2F7%2Fplan%20a.pdf?v=2" loses "?v=2", leaves "orders%2F7%2Fplan%20a.pdf" as its
// last part, decodes to "orders/7/plan a.pdf" and gives "plan a.pdf". A link ending in a slash
// gives an empty name.
QString CustomOrderFile::nameFromLink(const QString& link) {
    QString path = link;
    const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0) path.truncate(cut);
    const QString last = path.section(QLatin1Char('/'), -1);
    // "%2F" inside a storage object name stands for a folder: the name is
    // what follows the last of them.
    return QUrl::fromPercentEncoding(last.toUtf8()).section(QLatin1Char('/'), -1);
}

// Two descriptions go to ActionKey::post: the body that is sent, and the action that goes with the
// key. With picked names the action lists those instead of files, so two tries with the same picks
// are the same action even when the entries in files differ.
void CustomOrderFile::uploadFiles(QObject* context, int64_t businessId, int64_t orderId, const Json& files, ActionKey& key,
                                  custom_order_lists::Done done, const QStringList& picked) {
    const Json body{{"custom_order_id", orderId}, {"business_id", businessId}, {"files", files}};
    Json action = body;
    if (!picked.isEmpty()) {
        // Replaces the list in the copy only; body still carries the full entries. Picking a.png
        // and b.png makes the action's files ["a.png","b.png"], in that order.
        action["files"] = Json::array();
        for (const QString& name : picked) action["files"].push_back(name.toStdString());
    }
    ActionKey::post(context, QStringLiteral("custom_order_files/create"), body, action, key, std::move(done));
}

}  // namespace app
