/*
 * Reads transfer, line and batch records from JSON with small lookup helpers, and gives a
 * transfer's status its label and colour. The helpers treat a null key like a missing one but
 * differ on a wrong kind: integer, decimal and objects give none for it, while text throws. Each
 * fromJson does its reading inside guarded, which turns a throw into none plus an error text.
 * Nested records go through objects, which throws again when an element fails, so one bad batch
 * ends the reading of the whole transfer.
 */
#include "stock_transfer/stock_transfer.h"

#include <nlohmann/json.hpp>

namespace app {

namespace stock_transfer_cpp {

using Json = nlohmann::ordered_json;

// Thrown by text and objects and caught in guarded. It does not derive from std::exception, so it
// needs the catch clause of its own there.
struct ReadError {
    QString what;
};

// Folds a missing key and a null value into nullptr, so the callers need one test for both. The
// pointer leads into o and holds only while o lives unchanged.
const Json* find(const Json& o, const char* key) {
    const auto it = o.find(key);
    return it == o.end() || it->is_null() ? nullptr : &*it;
}

// Strings are taken directly because dump would wrap them in quotes. Other kinds give their JSON
// text: 12 becomes "12" and true becomes "true".
QString textForm(const Json& v) {
    if (v.is_string()) return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

// Takes whole numbers and texts that hold one: 42 and " 42 " both give 42. A JSON 4.0 is a
// floating-point number, so it gives none, as do "4.5" and "12abc".
std::optional<int64_t> integer(const Json& o, const char* key) {
    const Json* v = find(o, key);
    if (!v) return std::nullopt;
    if (v->is_number_integer()) return v->get<int64_t>();
    if (!v->is_string()) return std::nullopt;
    bool ok = false;
    const qlonglong n = textForm(*v).trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

std::optional<double> decimal(const Json& o, const char* key) {
    const Json* v = find(o, key);
    if (!v) return std::nullopt;
    if (v->is_number()) return v->get<double>();
    if (!v->is_string()) return std::nullopt;
    bool ok = false;
    const double d = textForm(*v).trimmed().toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// The strict one among the key readers: a number under a text key throws and so fails the record,
// where integer and decimal would only leave their field unset.
std::optional<QString> text(const Json& o, const char* key) {
    const Json* v = find(o, key);
    if (!v) return std::nullopt;
    if (!v->is_string()) throw ReadError{QStringLiteral("\"%1\" is not text").arg(QLatin1String(key))};
    return QString::fromStdString(v->get<std::string>());
}

// The list is complete or not given at all: a bad element throws, so a shortened list never passes
// for the full one.
template <typename T>
std::optional<QList<T>> objects(const Json& o, const char* key) {
    const Json* v = find(o, key);
    if (!v || !v->is_array()) return std::nullopt;
    QList<T> out;
    for (const Json& e : *v) {
        if (!e.is_object()) throw ReadError{QStringLiteral("an element of \"%1\" is not an object").arg(QLatin1String(key))};
        QString why;
        auto item = T::fromJson(e, &why);
        // The inner reason is passed on unchanged, so the error of a whole transfer can name a key
        // deep inside it, such as "batch_number" is not text.
        if (!item) throw ReadError{why};
        out.append(*item);
    }
    return out;
}

// The callback must return an optional, since the failure paths return nullopt as its type. It
// runs before guarded returns, so the lambdas below can capture json by reference.
template <typename F>
auto guarded(const Json& json, QString* error, F read) -> decltype(read()) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("a stock transfer record is not an object");
        return std::nullopt;
    }
    try {
        return read();
    } catch (const ReadError& e) {
        // Exceptions of the JSON library derive from std::exception and land in the second clause,
        // with their own text as the error.
        if (error) *error = e.what;
    } catch (const std::exception& e) {
        if (error) *error = QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

}  // namespace stock_transfer_cpp

using namespace stock_transfer_cpp;

std::optional<StockTransferBatch> StockTransferBatch::fromJson(const Json& json, QString* error) {
    return guarded(json, error, [&]() -> std::optional<StockTransferBatch> {
        StockTransferBatch b;
        b.id = integer(json, "id");
        b.quantity = decimal(json, "quantity");
        b.batchNumber = text(json, "batch_number");
        b.expiryDate = text(json, "expiry_date");
        // Called for its throw alone; the text is not kept.
        text(json, "manufacture_date");
        return b;
    });
}

std::optional<StockTransferProduct> StockTransferProduct::fromJson(const Json& json, QString* error) {
    return guarded(json, error, [&]() -> std::optional<StockTransferProduct> {
        StockTransferProduct p;
        p.id = integer(json, "id");
        p.quantity = decimal(json, "quantity");
        p.unitCost = decimal(json, "unit_cost");
        if (const Json* v = find(json, "uses_batch_tracking")) {
            if (v->is_boolean()) {
                p.usesBatchTracking = v->get<bool>();
            } else {
                const QString t = textForm(*v);
                p.usesBatchTracking = t == QLatin1String("1") || t == QLatin1String("true");
            }
        }
        // A product that is not an object, such as [], is passed over without failing the line,
        // and productName then gives its fallback.
        if (const Json* product = find(json, "product"); product && product->is_object())
            if (const Json* name = find(*product, "name")) p.productNameValue = textForm(*name);
        p.stockTransferBatches = objects<StockTransferBatch>(json, "stock_transfer_batches");
        return p;
    });
}

std::optional<StockTransfer> StockTransfer::fromJson(const Json& json, QString* error) {
    return guarded(json, error, [&]() -> std::optional<StockTransfer> {
        StockTransfer t;
        t.id = integer(json, "id");
        t.referenceNumber = text(json, "reference_number");
        t.recipientId = integer(json, "recipient_id");
        t.status = text(json, "status");
        t.notes = text(json, "notes");
        // This key, "submitted_at" and "pos_operator_name" are checked but not stored: a wrong
        // kind under them still fails the transfer.
        text(json, "rejection_reason");
        text(json, "submitted_at");
        t.createdAt = text(json, "created_at");
        t.senderName = text(json, "sender_name");
        t.recipientName = text(json, "recipient_name");
        t.productsCount = integer(json, "products_count");
        t.stockTransferProducts = objects<StockTransferProduct>(json, "stock_transfer_products");
        text(json, "pos_operator_name");
        for (const char* k : {"external_reference", "sender_type", "recipient_type", "actioned_at", "updated_at"}) text(json, k);
        return t;
    });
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

// Draft, unknown and missing statuses all end at the last grey.
QColor StockTransfer::statusColor() const {
    const QString s = status.value_or(QString());
    if (s == QLatin1String("pending")) return QColor(0xFF, 0x98, 0x00);
    if (s == QLatin1String("approved")) return QColor(0x4C, 0xAF, 0x50);
    if (s == QLatin1String("rejected")) return QColor(0xF4, 0x43, 0x36);
    if (s == QLatin1String("cancelled")) return QColor(0x75, 0x75, 0x75);
    return QColor(0x9E, 0x9E, 0x9E);
}

}  // namespace app
