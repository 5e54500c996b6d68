/*
 * Reads a batch record from JSON, writes it back and answers the questions about its expiry. The
 * expiry tests take the moment as an argument, and their short forms pass now(), which goes
 * through one replaceable clock for the whole program. They compare local calendar days, not
 * hours.
 */
#include "inventory_batches/inventory_batch_model.h"

#include "services_and_utils/support/date_service.h"
#include "services_and_utils/support/number_text.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

namespace inventory_batch_model_cpp {
// Made on first use, so it is ready even when called while other statics are still being set up.
// It starts empty.
InventoryBatchModel::Clock& clock() {
    static InventoryBatchModel::Clock c;
    return c;
}
// Expiry and manufacture are days: held as the local start of the day written.
std::optional<QDateTime> day(const RecordReader& r, const char* key) {
    // An absent date is no error: the field stays empty and the record still reads.
    if (!r.has(key)) return std::nullopt;
    return DateService::calendarDay(textForm(r.value(key)));
}
QString orNull(const std::optional<QString>& v) { return v.value_or(QStringLiteral("null")); }
Json dateJson(const std::optional<QDateTime>& d) { return d ? jsonOf(isoText(*d)) : Json(nullptr); }
}  // namespace inventory_batch_model_cpp

std::optional<InventoryBatchModel> InventoryBatchModel::fromJson(const Json& json, QString* error) {
    using namespace inventory_batch_model_cpp;
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("Failed to create InventoryBatchModel from JSON: not an object");
        return std::nullopt;
    }
    // The reader remembers a field that does not read, so the fields are taken in one go and ok()
    // is asked once at the end. No half-filled batch is returned.
    RecordReader r(json);
    InventoryBatchModel b;
    b.id = r.whole("id");
    b.businessPriceId = r.whole("business_price_id");
    b.batchNumber = r.text("batch_number");
    b.quantity = r.real("quantity");
    b.quantityRemaining = r.real("quantity_remaining");
    b.expiryDate = day(r, "expiry_date");
    b.manufactureDate = day(r, "manufacture_date");
    b.supplierId = r.whole("supplier_id");
    b.costPrice = r.real("cost_price");
    b.notes = r.text("notes");
    b.supplier = nestedRecord<SupplierModel>(r, "supplier");
    if (!r.ok()) {
        if (error) *error = QStringLiteral("Failed to create InventoryBatchModel from JSON: ") + r.error();
        return std::nullopt;
    }
    return b;
}

// Only supplier_id is written, not the supplier itself, so a batch read back from this JSON has no
// supplier object.
Json InventoryBatchModel::toJson() const {
    using namespace inventory_batch_model_cpp;
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["business_price_id"] = jsonOf(businessPriceId);
    j["batch_number"] = jsonOf(batchNumber);
    j["quantity"] = jsonOf(quantity);
    j["quantity_remaining"] = jsonOf(quantityRemaining);
    j["expiry_date"] = dateJson(expiryDate);
    j["manufacture_date"] = dateJson(manufactureDate);
    j["supplier_id"] = jsonOf(supplierId);
    j["cost_price"] = jsonOf(costPrice);
    j["notes"] = jsonOf(notes);
    return j;
}

QString InventoryBatchModel::toString() const {
    using namespace inventory_batch_model_cpp;
    return QStringLiteral("InventoryBatchModel(id: %1, batchNumber: %2, quantityRemaining: %3, expiryDate: %4)")
        .arg(id ? QString::number(*id) : QStringLiteral("null"), orNull(batchNumber),
             quantityRemaining ? realToText(*quantityRemaining) : QStringLiteral("null"),
             expiryDate ? isoText(*expiryDate) : QStringLiteral("null"));
}

void InventoryBatchModel::setClock(Clock clock) { inventory_batch_model_cpp::clock() = std::move(clock); }

QDateTime InventoryBatchModel::now() {
    const auto& c = inventory_batch_model_cpp::clock();
    return c ? c() : QDateTime::currentDateTime();
}

// Usable through the whole of its expiry day, in local time.
bool InventoryBatchModel::isExpired(const QDateTime& at) const {
    // A batch without an expiry date does not expire.
    return expiryDate && expiryDate->toLocalTime().date() < at.toLocalTime().date();
}

// Whole calendar days from today to the expiry day, in local time: a day
// has no hours left to cut, so tomorrow is 1 whatever the clock says.
int64_t InventoryBatchModel::daysToExpiry(const QDateTime& at) const {
    // The 0 for a missing date looks the same as expiring today, so a caller that must tell them
    // apart checks expiryDate first.
    return expiryDate ? calendarDaysTo(*expiryDate, at) : 0;
}

// Both moments become local before their day is taken. From 28 June 23:50 to an expiry on 30 June
// gives 2, and to one on 26 June gives -2.
int64_t InventoryBatchModel::calendarDaysTo(const QDateTime& expiry, const QDateTime& at) {
    return at.toLocalTime().date().daysTo(expiry.toLocalTime().date());
}

bool InventoryBatchModel::isNearExpiry(const QDateTime& at) const {
    // Must come first: without a date daysToExpiry() gives 0, which would pass as near. Both ends
    // count, so today and the 30th day are near, while a passed expiry is not.
    if (!expiryDate) return false;
    const int64_t days = daysToExpiry(at);
    return days >= 0 && days <= 30;
}

QString InventoryBatchModel::dayMonthYear(const QDateTime& date) { return dayMonthYear(date.date()); }

QString InventoryBatchModel::dayMonthYear(const QDate& d) {
    return QStringLiteral("%1/%2/%3").arg(d.day()).arg(d.month()).arg(d.year());
}

}  // namespace app
