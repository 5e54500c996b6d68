/*
 * Keeps two kinds of per-business records in the local database: payments sent but not yet
 * settled, and the sale currently open. An unsettled payment is stored under its business and
 * subject, and its idempotency key tells one attempt from the next. Later updates and deletes by
 * subject must name that key too, so an answer to a replaced attempt cannot touch the newer one.
 * Removal by queue row works from the key alone and hands back what a listener needs to be told.
 * Open sales hold one row per business, replaced outright or ended by sale id.
 */
#include "offline/database/database_helper_p.h"

namespace app {

namespace {

// A column missing from the map is bound as SQL NULL, not treated as an error. In a WHERE clause,
// NULL equals nothing, so a row without business_id or subject finds no earlier attempt.
SqlValue jsonValue(const Json& row, const char* name) {
    const auto it = row.find(name);
    return it == row.end() ? sqlNull() : sqlFromJson(*it);
}

}  // namespace

// Stores one row per business and subject, which relies on a unique constraint over that pair for
// ON CONFLICT. Unqualified columns in the CASE expressions mean the stored row, excluded means the
// new one. With key A and payment id 7 stored, a resend under A keeps 7 and the first sent_at,
// while key B takes the payment id from the new row and the current time.
DbStatus DatabaseHelper::putUnsettledPayment(const Json& row) {
    if (!row.is_object()) return DbStatus::failure(QStringLiteral("an unsettled payment is a column map"));
    // The queue delete and the upsert share one transaction, so a failed write cannot drop the
    // queued copy while the old record stays.
    return inTransaction([&]() -> DbStatus {
        // A new key for the same subject is the person's choice to send it
        // anew: the earlier attempt's copy still waiting in the queue goes
        // with its record, or its upload could make a second order.
        auto earlier = d->firstRow("SELECT idempotency_key FROM unsettled_payments WHERE business_id = ? AND subject = ?",
                                   {jsonValue(row, "business_id"), jsonValue(row, "subject")});
        // A failed query and an absent row are different results: the first stops here, the second
        // leaves the value empty and goes on to a plain insert.
        if (!earlier) return earlier.status();
        if (earlier.value) {
            const QString was = lenient::textAt(*earlier.value, "idempotency_key");
            // Only a changed key clears the queue, and only rows still pending with no
            // provisional_id. Rows in another sync status or already carrying a provisional id
            // stay.
            if (!was.isEmpty() && was != lenient::textAt(row, "idempotency_key"))
                if (auto s = d->exec("DELETE FROM pending_orders WHERE business_id = ? AND idempotency_key = ? AND "
                                     "sync_status = ? AND (provisional_id IS NULL OR provisional_id = '')",
                                     {jsonValue(row, "business_id"), was, QString("pending")});
                    !s)
                    return s;
        }
        // A resend under the same key keeps the time of the first send.
        return d->exec(
            "INSERT INTO unsettled_payments (business_id, subject, route, body_json, action_digest, idempotency_key, "
            "amount, currency, method, payment_id, sent_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
            "ON CONFLICT (business_id, subject) DO UPDATE SET route = excluded.route, body_json = excluded.body_json, "
            "action_digest = excluded.action_digest, amount = excluded.amount, currency = excluded.currency, "
            "method = excluded.method, "
            "payment_id = CASE WHEN idempotency_key = excluded.idempotency_key THEN payment_id ELSE excluded.payment_id "
            "END, "
            "sent_at = CASE WHEN idempotency_key = excluded.idempotency_key THEN sent_at ELSE excluded.sent_at END, "
            "idempotency_key = excluded.idempotency_key",
            {jsonValue(row, "business_id"), jsonValue(row, "subject"), jsonValue(row, "route"),
             jsonValue(row, "body_json"), jsonValue(row, "action_digest"), jsonValue(row, "idempotency_key"),
             jsonValue(row, "amount"), jsonValue(row, "currency"), jsonValue(row, "method"),
             jsonValue(row, "payment_id"), d->now()});
    });
}

DbResult<JsonList> DatabaseHelper::getUnsettledPayments(std::optional<int64_t> businessId) {
    if (businessId) return d->rows("SELECT * FROM unsettled_payments WHERE business_id = ? ORDER BY id", {*businessId});
    return d->rows("SELECT * FROM unsettled_payments ORDER BY id");
}

DbResult<int64_t> DatabaseHelper::countUnsettledPayments(std::optional<int64_t> businessId) {
    if (businessId) return d->count("SELECT COUNT(*) AS count FROM unsettled_payments WHERE business_id = ?", {*businessId});
    return d->count("SELECT COUNT(*) AS count FROM unsettled_payments");
}

// Matches on the key as well as the subject. If key A was replaced by B while A's answer was on
// its way, this update finds no row and B keeps its own payment id.
DbStatus DatabaseHelper::setUnsettledPaymentId(int64_t businessId, const QString& subject, const QString& key,
                                               int64_t paymentId) {
    return d->exec("UPDATE unsettled_payments SET payment_id = ? WHERE business_id = ? AND subject = ? AND "
                   "idempotency_key = ?",
                   {paymentId, businessId, subject, key});
}

DbStatus DatabaseHelper::deleteUnsettledPayment(int64_t businessId, const QString& subject, const QString& key) {
    return d->exec("DELETE FROM unsettled_payments WHERE business_id = ? AND subject = ? AND idempotency_key = ?",
                   {businessId, subject, key});
}

DbStatus DatabaseHelper::setUnsettledOrderId(int64_t businessId, const QString& subject, const QString& key,
                                              int64_t orderId) {
    return d->exec("UPDATE unsettled_payments SET order_id = ? WHERE business_id = ? AND subject = ? AND "
                   "idempotency_key = ?",
                   {orderId, businessId, subject, key});
}

DbResult<std::optional<QString>> DatabaseHelper::getUnsettledSubjectOfOrder(int64_t businessId, int64_t orderId) {
    using R = DbResult<std::optional<QString>>;
    // Nothing in this query assumes order_id is unique, so the lowest id decides and the result
    // stays stable.
    auto row = d->firstRow("SELECT subject FROM unsettled_payments WHERE business_id = ? AND order_id = ? ORDER BY id "
                           "LIMIT 1",
                           {businessId, orderId});
    if (!row) return R::failure(row.error);
    // No match is a success holding nullopt, so callers can tell it from a database failure.
    if (!row.value) return R::of(std::nullopt);
    return R::of(lenient::textAt(*row.value, "subject"));
}

void DatabaseHelper::setUnsettledEndedListener(UnsettledEnded listener) { d->unsettledEnded = std::move(listener); }

// Sets ended only when a record was really deleted; otherwise the caller's value is left as it
// was. The listener is not called here, and the pair matches the arguments of tellUnsettledEnded.
DbStatus DatabaseHelper::Impl::endUnsettledOfRow(const Json& row, EndedAction& ended) {
    const int64_t businessId = lenient::intAt(row, "business_id");
    const QString key = lenient::textAt(row, "idempotency_key");
    // A row without a key cannot be tied to a payment, so it counts as success with nothing ended.
    if (key.isEmpty()) return DbStatus::success();
    auto gone = run("DELETE FROM unsettled_payments WHERE business_id = ? AND idempotency_key = ?", {businessId, key});
    if (!gone) return DbStatus::failure(gone.error);
    if (gone.value > 0) ended = std::make_pair(businessId, key);
    return DbStatus::success();
}

// Does nothing until a listener has been set.
void DatabaseHelper::Impl::tellUnsettledEnded(int64_t businessId, const QString& key) const {
    if (unsettledEnded) unsettledEnded(businessId, key);
}

// ---------------------------------------------------------------- open sales

DbResult<std::optional<QString>> DatabaseHelper::getOpenSale(int64_t businessId) {
    using R = DbResult<std::optional<QString>>;
    auto row = d->firstRow("SELECT sale_id FROM open_sales WHERE business_id = ?", {businessId});
    if (!row) return R::failure(row.error);
    if (!row.value) return R::of(std::nullopt);
    return R::of(lenient::textAt(*row.value, "sale_id"));
}

// Replaces whatever sale the business had open and restarts started_at, even when the sale id is
// the same.
DbStatus DatabaseHelper::putOpenSale(int64_t businessId, const QString& saleId) {
    return d->exec("INSERT INTO open_sales (business_id, sale_id, started_at) VALUES (?, ?, ?) "
                   "ON CONFLICT (business_id) DO UPDATE SET sale_id = excluded.sale_id, started_at = excluded.started_at",
                   {businessId, saleId, d->now()});
}

// Returns true only if saleId was the open sale. With A open, ending A with next B deletes A,
// opens B and returns true. Repeating the call finds no A, leaves B and its started_at alone
// through DO NOTHING, and returns false. An empty nextId opens nothing.
DbResult<bool> DatabaseHelper::endOpenSale(int64_t businessId, const QString& saleId, const QString& nextId) {
    bool ended = false;
    const DbStatus s = inTransaction([&]() -> DbStatus {
        auto changed = d->run("DELETE FROM open_sales WHERE business_id = ? AND sale_id = ?", {businessId, saleId});
        if (!changed) return DbStatus::failure(changed.error);
        ended = changed.value == 1;
        if (nextId.isEmpty()) return DbStatus::success();
        return d->exec("INSERT INTO open_sales (business_id, sale_id, started_at) VALUES (?, ?, ?) "
                       "ON CONFLICT (business_id) DO NOTHING",
                       {businessId, nextId, d->now()});
    });
    // The flag may already be true when the insert fails, so the transaction's status is checked
    // before it is reported.
    if (!s) return DbResult<bool>::failure(s.error);
    return DbResult<bool>::of(ended);
}

}  // namespace app
