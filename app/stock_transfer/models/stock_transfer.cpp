/*
 * Turns the back end's JSON into transfer, line and batch records, and derives the labels,
 * colours, names and dates shown from them. Each fromJson reads its keys through a RecordReader,
 * which gathers failures while reading goes on, and ends in finish, which gives out the record
 * only when the reader is still ok. Nested lists pass through records, which calls the element
 * type's own fromJson, so a broken batch fails its line and that line fails the whole transfer.
 */
#include "stock_transfer/models/stock_transfer.h"

#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

namespace stock_transfer_cpp {

// An object key: the value when it is an object, none for anything else
// (an empty map written as [] included).
const Json* objectOrNone(const RecordReader& r, const char* key) {
    // The result points at the value the reader handed out, not at a copy made here, so callers
    // use it at once and do not store it.
    const Json& v = r.value(key);
    return v.is_object() ? &v : nullptr;
}

// The alternative is tried whenever the first key is not an object: null under "created_by_user"
// with {"name": "Ana"} under "created_by" gives Ana, while a bare id such as 7 under both gives
// none. An object without a name still gives a person, so the name needs its own check.
std::optional<StockTransferPerson> person(const RecordReader& r, const char* key, const char* alternative) {
    const Json* o = objectOrNone(r, key);
    if (!o) o = objectOrNone(r, alternative);
    if (!o) return std::nullopt;
    StockTransferPerson p;
    if (auto it = o->find("name"); it != o->end() && !it->is_null()) p.name = textForm(*it);
    return p;
}

// Keeps "no list" apart from "empty list": [] gives an empty list, a non-array gives none.
// Elements are turned into text, not checked, so [12, "a.jpg"] becomes "12" and "a.jpg" and the
// reader is never failed from here.
std::optional<QStringList> textList(const RecordReader& r, const char* key) {
    const Json& v = r.value(key);
    if (!v.is_array()) return std::nullopt;
    QStringList out;
    for (const Json& e : v) out << textForm(e);
    return out;
}

// Each element must be an object that T reads.
template <typename T>
std::optional<QList<T>> records(RecordReader& r, const char* key) {
    // A value that is not an array only leaves the field unset; it is a bad element inside an
    // array that fails the reader.
    const Json& v = r.value(key);
    if (!v.is_array()) return std::nullopt;
    QList<T> out;
    for (const Json& e : v) {
        if (!e.is_object()) {
            r.fail(QStringLiteral("an element of \"%1\" is not an object").arg(QLatin1String(key)));
            return std::nullopt;
        }
        QString why;
        auto item = T::fromJson(e, &why);
        if (!item) {
            // Failing the outer reader is what carries the inner failure upwards. Returning none
            // alone would look the same as an absent list, and finish would accept the record.
            r.fail(nestedFailure(key, why));
            return std::nullopt;
        }
        out.append(*item);
    }
    return out;
}

// Has to run after the last key is read, since a failure recorded later would go unseen. The error
// text is written only on failure; on success the caller's string keeps what it held.
template <typename T>
std::optional<T> finish(const RecordReader& r, T record, QString* error) {
    if (r.ok()) return record;
    if (error) *error = r.error();
    return std::nullopt;
}

}  // namespace stock_transfer_cpp

using namespace stock_transfer_cpp;

std::optional<StockTransferBatch> StockTransferBatch::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    StockTransferBatch b;
    b.id = r.whole("id");
    b.quantity = r.real("quantity");
    b.batchNumber = r.text("batch_number");
    b.expiryDate = r.text("expiry_date");
    // The value is dropped; the read is there for its check on the kind.
    r.text("manufacture_date");
    return finish(r, b, error);
}

std::optional<StockTransferProduct> StockTransferProduct::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    StockTransferProduct p;
    p.id = r.whole("id");
    p.quantity = r.real("quantity");
    p.unitCost = r.real("unit_cost");
    // Null leaves the flag unset, which differs from false. The number 1 and the texts "1" and
    // "true" give true; other non-boolean values, such as 0, give false.
    if (const Json& v = r.value("uses_batch_tracking"); !v.is_null()) {
        if (v.is_boolean()) {
            p.usesBatchTracking = v.get<bool>();
        } else {
            const QString t = textForm(v);
            p.usesBatchTracking = t == QLatin1String("1") || t == QLatin1String("true");
        }
    }
    if (const Json* product = objectOrNone(r, "product")) {
        p.hasProduct = true;
        if (auto it = product->find("name"); it != product->end() && !it->is_null()) p.productNameValue = textForm(*it);
        // Stricter than the name above: a barcode sent as a number is left unset, not turned into
        // text.
        if (auto it = product->find("barcode"); it != product->end() && it->is_string())
            p.productBarcodeValue = QString::fromStdString(it->get<std::string>());
        p.productPhotoValues = textList(RecordReader(*product), "photos");
    }
    p.stockTransferBatches = records<StockTransferBatch>(r, "stock_transfer_batches");
    return finish(r, p, error);
}

// The texts the back end sent; a picture makes its link where it is drawn.
std::optional<QStringList> StockTransferProduct::productPhotos() const { return productPhotoValues; }

std::optional<StockTransfer> StockTransfer::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    StockTransfer t;
    t.id = r.whole("id");
    t.referenceNumber = r.text("reference_number");
    t.recipientId = r.whole("recipient_id");
    t.status = r.text("status");
    t.notes = r.text("notes");
    t.rejectionReason = r.text("rejection_reason");
    t.photos = textList(r, "photos");
    t.submittedAt = r.text("submitted_at");
    t.createdAt = r.text("created_at");
    t.senderName = r.text("sender_name");
    t.recipientName = r.text("recipient_name");
    t.productsCount = r.whole("products_count");
    // Both people follow the same fallback: the "_user" key wins when it holds an object.
    t.creator = person(r, "created_by_user", "created_by");
    t.processedBy = person(r, "actioned_by_user", "actioned_by");
    t.stockTransferProducts = records<StockTransferProduct>(r, "stock_transfer_products");
    t.posOperatorId = r.whole("pos_operator_id");
    t.posOperatorName = r.text("pos_operator_name");
    // Kept by nobody, but a wrong kind still marks the record as broken.
    for (const char* k : {"external_reference", "sender_type", "recipient_type", "actioned_at", "updated_at"}) r.text(k);
    return finish(r, t, error);
}

QString StockTransfer::statusLabel() const {
    if (!status) return {};
    if (*status == QLatin1String("draft")) return QStringLiteral("Draft");
    if (*status == QLatin1String("pending")) return QStringLiteral("Pending");
    if (*status == QLatin1String("approved")) return QStringLiteral("Approved");
    if (*status == QLatin1String("rejected")) return QStringLiteral("Rejected");
    if (*status == QLatin1String("cancelled")) return QStringLiteral("Cancelled");
    return *status;
}

// Draft, a missing status and an unknown one share the last grey, which is lighter than the grey
// of cancelled. The leading FF in each value is the alpha, fully opaque.
QColor StockTransfer::statusColor() const {
    const QString s = status.value_or(QString());
    if (s == QLatin1String("pending")) return QColor::fromRgba(0xFFFF9800);
    if (s == QLatin1String("approved")) return QColor::fromRgba(0xFF4CAF50);
    if (s == QLatin1String("rejected")) return QColor::fromRgba(0xFFF44336);
    if (s == QLatin1String("cancelled")) return QColor::fromRgba(0xFF757575);
    return QColor::fromRgba(0xFF9E9E9E);
}

// An empty operator name counts as none, so "" with a creator called Ana gives "Ana". A creator
// whose name is unset falls through to "Unknown".
QString StockTransfer::effectiveCreatorName() const {
    if (posOperatorName && !posOperatorName->isEmpty()) return *posOperatorName;
    if (creator && creator->name) return *creator->name;
    return QStringLiteral("Unknown");
}

std::optional<AvailableTransferBatch> AvailableTransferBatch::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    AvailableTransferBatch b;
    b.id = r.whole("id");
    b.batchNumber = r.text("batch_number");
    b.quantityRemaining = r.real("quantity_remaining");
    b.expiryDate = r.text("expiry_date");
    for (const char* k : {"manufacture_date", "notes", "created_at", "updated_at"}) r.text(k);
    return finish(r, b, error);
}

namespace stock_transfer_text {

// Day and month are not padded: "2024-03-05T09:07:00" gives "5/3/2024".
QString cardDate(const QString& text) {
    const auto dt = isoDateTime(text, true);
    return dt ? dt->toString(QStringLiteral("d/M/yyyy")) : text;
}

// Hours and minutes are padded, unlike the day and month: the same stamp gives "5/3/2024 09:07".
QString dateAndTime(const QString& text) {
    const auto dt = isoDateTime(text, true);
    return dt ? dt->toString(QStringLiteral("d/M/yyyy HH:mm")) : text;
}

}  // namespace stock_transfer_text

}  // namespace app
