/*
 * Holds two separate lists: the usable batches loaded so far and the person's choice among them.
 * fetch() asks for a page and onAnswer() filters it, adds it and works out whether more follow;
 * fetchSaved() fills the same list from the local database instead. Clearing the batches leaves
 * the choice alone, because each chosen entry carries its own copy of the details that result()
 * writes. Changes are announced through changed(), after the state is complete.
 */
#include "inventory_batches/batch_selection.h"

#include "offline/database/database_helper.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/lenient_json.h"
#include "suppliers/supplier_model.h"

#include <QPointer>

#include <algorithm>
#include <memory>

namespace app {

// The needed quantity is at least 1, so a line of 0 still asks for one. Any array counts as an
// earlier choice, even an empty one, and then nothing is pre-filled. Entries without a readable
// batch id are skipped.
BatchSelection::BatchSelection(int64_t listingId, int lineQuantity, const Json& previous, QObject* parent)
    : QObject(parent), listingId_(listingId), quantity_(std::max(1, lineQuantity)), hadPrevious_(previous.is_array()) {
    if (previous.is_array())
        for (const Json& e : previous) {
            const auto id = lenient::optIntAt(e, "inventory_batch_id");
            if (!id) continue;
            Json d = Json::object();
            for (const char* k : {"batch_number", "expiry_date", "cost_price", "supplier_name", "notes"})
                d[k] = lenient::at(e, k);
            selection_.append({*id, lenient::doubleAt(e, "quantity"), d});
        }
}

// A missing value is written as null, so the five keys are present whatever the batch lacks.
BatchSelection::Json BatchSelection::detailsOf(const InventoryBatchModel& b) {
    Json d = Json::object();
    d["batch_number"] = b.batchNumber ? Json(b.batchNumber->toStdString()) : Json(nullptr);
    d["expiry_date"] = b.expiryDate ? Json(b.expiryDate->toString(Qt::ISODateWithMs).toStdString()) : Json(nullptr);
    d["cost_price"] = b.costPrice ? Json(*b.costPrice) : Json(nullptr);
    d["supplier_name"] = b.supplier ? Json(b.supplier->name.toStdString()) : Json(nullptr);
    d["notes"] = b.notes ? Json(b.notes->toStdString()) : Json(nullptr);
    return d;
}

void BatchSelection::fetch(bool refresh) {
    // Once the saved batches are in use, each later fetch reads them again and the back end is no
    // longer asked.
    if (saved_) return fetchSaved();
    if (refresh) {
        page_ = 1;
        batches_.clear();
        hasMore_ = true;
        ++generation_;  // answers asked before this refresh no longer count
    }
    loading_ = true;
    error_ = false;
    Q_EMIT changed();
    // Copied into the callback, because the members may have moved on by the time the answer
    // comes. The QPointer covers the case where this object is gone by then.
    const quint64 gen = generation_;
    const int page = page_;
    QPointer<BatchSelection> self(this);
    ApiService(this).get(
        QStringLiteral("inventory_batches?business_price_id=%1&page=%2").arg(listingId_).arg(page),
        [self, gen, page, refresh](const ApiResponse& r) {
            if (self) self->onAnswer(gen, page, refresh, r);
        },
        ApiService::GetOptions{});
}

void BatchSelection::fetchSaved() {
    saved_ = true;
    ++generation_;  // an answer still on its way no longer counts
    loading_ = false;
    error_ = false;
    noAnswer_ = false;
    errorMessage_.clear();
    hasMore_ = false;
    page_ = 1;
    batches_.clear();
    const auto row = DatabaseHelper::instance().getBusinessPrice(listingId_);
    // A null for the reference below to bind to when the listing has no saved row; the loop is
    // then skipped.
    static const Json none;
    const Json& list = row && row.value ? lenient::at(*row.value, DatabaseHelper::kSavedBatchesKey) : none;
    if (list.is_array())
        for (const Json& b : list) {
            auto batch = InventoryBatchModel::fromJson(b);
            // A saved batch that does not read is passed over, whereas in an answer from the back
            // end it fails the whole page.
            if (batch && batch->quantityRemaining.value_or(0) > 0 && !batch->isExpired()) batches_ << *batch;
        }
    if (!hadPrevious_ && selection_.isEmpty()) autoFillFEFO();
    Q_EMIT changed();
}

void BatchSelection::fetchMore() {
    // The loading test keeps two quick scrolls from moving page_ on twice and skipping a page.
    // loading_ starts out true, so nothing happens before the first fetch either.
    if (!hasMore_ || loading_) return;
    ++page_;
    fetch(false);
}

void BatchSelection::onAnswer(quint64 generation, int page, bool refresh, const ApiResponse& r) {
    // Leaves before loading_ is touched, since a newer request may still be running.
    if (generation != generation_) return;
    loading_ = false;
    // The batches are the list under "data", or the body itself; a batch
    // that does not read fails the page rather than go missing from it.
    const AnswerReader answer = AnswerReader::listMaybeUnder(r, "data");
    const auto rows = readRows<InventoryBatchModel>(answer.value());
    QString why = answer.errorTextOr(QStringLiteral("Failed to load batches"));
    for (const auto& row : rows)
        if (why.isEmpty() && !row.readable()) why = row.unreadable;
    if (!why.isEmpty()) {
        error_ = true;
        noAnswer_ = r.gotNoAnswer();
        errorMessage_ = why;
        // The page is asked for again at the next scroll to the end.
        if (page > 1 && page_ == page) --page_;
        Q_EMIT changed();
        return;
    }
    // Counted before the filter: 16 rows of which 12 are expired still make a full page, so paging
    // goes on.
    const int raw = int(rows.size());
    QList<InventoryBatchModel> usable;
    for (const auto& row : rows)
        if (row.record->quantityRemaining.value_or(0) > 0 && !row.record->isExpired()) usable << *row.record;
    if (refresh) batches_.clear();
    for (const InventoryBatchModel& b : usable) {
        // Pages can overlap when records shift between two requests, so an id already listed is
        // not added twice. Batches without an id cannot be compared and are added as they come.
        const bool known = b.id && std::any_of(batches_.begin(), batches_.end(), [&](const InventoryBatchModel& x) { return x.id == b.id; });
        if (!known) batches_ << b;
    }
    // Paging data, when the answer has any, decides; else a full page does.
    const Json& meta = AnswerReader::beside(r, "meta");
    auto paging = [&](const char* key) { return lenient::optInt(meta.is_null() ? AnswerReader::beside(r, key) : lenient::at(meta, key)); };
    const auto last = paging("last_page");
    const auto current = paging("current_page");
    // With last_page 3 and current_page 2 more follows, with 3 and 3 it does not. Without
    // current_page the page asked for stands in.
    if (last)
        hasMore_ = current.value_or(page) < *last;
    else
        hasMore_ = raw >= kFullPage;
    if (!hadPrevious_ && selection_.isEmpty() && !refresh) autoFillFEFO();
    Q_EMIT changed();
}

// Takes from the earliest expiry onward; batches without a date come last, and equal ones keep
// their listed order. For a line of 10, with 4 expiring in June and 9 in July, it takes 4 and then
// 6. If the loaded batches fall short, the choice stays below the line quantity and isValid() is
// false. It appends without looking for entries already there, so the selection must be empty
// beforehand.
void BatchSelection::autoFillFEFO() {
    QList<InventoryBatchModel> order = batches_;
    std::stable_sort(order.begin(), order.end(), [](const InventoryBatchModel& a, const InventoryBatchModel& b) {
        if (a.expiryDate && b.expiryDate) return *a.expiryDate < *b.expiryDate;
        return bool(a.expiryDate) && !b.expiryDate;
    });
    double remaining = quantity_;
    bool took = false;
    for (const InventoryBatchModel& b : order) {
        if (remaining <= 0) break;
        if (!b.id) continue;
        const double available = b.quantityRemaining.value_or(0);
        if (available <= 0) continue;
        const double take = std::min(available, remaining);
        selection_.append({*b.id, take, detailsOf(b)});
        remaining -= take;
        took = true;
    }
    if (took) Q_EMIT changed();
}

double BatchSelection::selectedQuantity(int64_t batchId) const {
    for (const Chosen& c : selection_)
        if (c.id == batchId) return c.quantity;
    return 0;
}

void BatchSelection::plus(const InventoryBatchModel& b) {
    if (!b.id) return;
    const double now = selectedQuantity(*b.id);
    if (now >= b.quantityRemaining.value_or(0)) return;
    for (Chosen& c : selection_)
        if (c.id == *b.id) {
            c.quantity += 1;
            // An entry from an earlier choice may carry older details, so they are renewed from
            // the batch as listed now.
            c.details = detailsOf(b);
            Q_EMIT changed();
            return;
        }
    selection_.append({*b.id, 1, detailsOf(b)});
    Q_EMIT changed();
}

void BatchSelection::minus(const InventoryBatchModel& b) {
    if (!b.id) return;
    for (int i = 0; i < selection_.size(); ++i)
        if (selection_[i].id == *b.id) {
            // A quantity of 2.5 goes to 1.5, then 0.5, and then the entry is removed, so a step
            // down never leaves a negative amount.
            if (selection_[i].quantity > 1)
                selection_[i].quantity -= 1;
            else if (selection_[i].quantity > 0)
                selection_.removeAt(i);
            Q_EMIT changed();
            return;
        }
}

double BatchSelection::totalSelected() const {
    double t = 0;
    for (const Chosen& c : selection_) t += c.quantity;
    return t;
}

// Writes the same keys the constructor reads, so the result can be passed back later as
// `previous`.
BatchSelection::Json BatchSelection::result() const {
    Json list = Json::array();
    for (const Chosen& c : selection_) {
        Json e = Json::object();
        e["inventory_batch_id"] = c.id;
        e["quantity"] = c.quantity;
        for (const char* k : {"batch_number", "expiry_date", "cost_price", "supplier_name", "notes"})
            e[k] = lenient::at(c.details, k);
        list.push_back(e);
    }
    return list;
}

}  // namespace app
