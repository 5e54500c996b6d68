/*
 * Turns the typed texts and chosen days of a new batch into one message to show, or into the JSON
 * of the create request. The checks and the body read an amount by the same rules, so a quantity
 * that passed firstError() is sent as the same number. body() checks nothing itself and is meant
 * for a form whose firstError() gave nullopt.
 */
#include "inventory_batches/add_batch_form.h"

#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace app {

AmountRules AddBatchForm::quantityRules() {
    return AmountRules::quantity(3).positive().saying(QStringLiteral("Please enter the quantity"),
                                                      QStringLiteral("Please enter a valid quantity"));
}

AmountRules AddBatchForm::costRules(const QString& currencyCode) {
    return AmountRules::money(currencyCode).named(QStringLiteral("The cost price")).optional();
}

std::optional<QString> AddBatchForm::firstError() const {
    if (batchNumber.trimmed().isEmpty()) return QStringLiteral("Please enter a batch number");
    const AmountReading q = readAmount(quantity, quantityRules());
    // A blank quantity gets the message the rules carry, so this test has to come before the
    // general one below, which would replace it.
    if (quantity.trimmed().isEmpty()) return q.problem;
    // The field says why under it; the toast keeps the form's own words.
    if (!q.ok()) return QStringLiteral("Please enter a valid quantity");
    if (!expiryDate) return QStringLiteral("Please select an expiry date");
    const AmountReading cost = readAmount(costPrice, costRules(currencyCode));
    if (!cost.ok()) return cost.problem;
    return std::nullopt;
}

QString AddBatchForm::dayText(const QDate& day) {
    return QDateTime(day, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

Json AddBatchForm::body(std::optional<int64_t> businessPriceId) const {
    Json b = Json::object();
    b["business_price_id"] = jsonOf(businessPriceId);
    b["batch_number"] = jsonOf(batchNumber.trimmed());
    // Numbers as the fields read them, so the back end gets what was shown.
    b["quantity"] = jsonOf(readAmount(quantity, quantityRules()).value);
    b["expiry_date"] = expiryDate ? jsonOf(dayText(*expiryDate)) : Json(nullptr);
    if (manufactureDate) b["manufacture_date"] = jsonOf(dayText(*manufactureDate));
    // The test is on the optional, not on the number: a cost without a value leaves the key out,
    // while one read as 0 is still sent.
    if (const auto cost = readAmount(costPrice, costRules(currencyCode)).value) b["cost_price"] = *cost;
    if (supplier && supplier->id) b["supplier_id"] = *supplier->id;
    if (!notes.trimmed().isEmpty()) b["notes"] = jsonOf(notes.trimmed());
    return b;
}

namespace add_batch_form_cpp {
DateRange clamped(DateRange r) {
    if (r.initial < r.first) r.initial = r.first;
    if (r.initial > r.last) r.initial = r.last;
    return r;
}
}  // namespace add_batch_form_cpp

DateRange AddBatchForm::manufactureRange(const QDate& today) const {
    return add_batch_form_cpp::clamped({manufactureDate.value_or(today), QDate(2000, 1, 1), QDate(2100, 1, 1)});
}

// With today 1 June 2025 and no dates set, the picker opens on 1 July and allows 1 June onward.
// With a manufacture date of 1 August, 1 July lies before the first allowed day, so it opens on 1
// August.
DateRange AddBatchForm::expiryRange(const QDate& today) const {
    return add_batch_form_cpp::clamped(
        {expiryDate.value_or(today.addDays(30)), manufactureDate.value_or(today), QDate(2100, 1, 1)});
}

}  // namespace app
