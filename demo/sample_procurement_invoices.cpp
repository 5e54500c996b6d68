// Sample Supplies Ltd's invoices and delivery notes beyond the store's own:
// the invoices' payments and "invoices/<id>/record-payment", which adds a
// payment and lowers the balance (a repeat with the same Idempotency-Key is
// answered by the fake's replay and makes no second payment).

#include "sample_backend.h"
#include "sample_procurement_invoices.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>

namespace demo {

namespace sample_procurement_invoices_cpp {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// Positions in the documents and nextId arrays passed in. They must match the rows for invoices
// and delivery notes in the store's table of kinds, or the samples land among other documents.
constexpr int kInvoices = 6, kDeliveryNotes = 7;
constexpr int kIdRoutes = 60;  // the fake matches whole paths: one route per id

// Counts forwards, unlike the store's own day(): 18 is eighteen days ahead, -5 is five days ago.
std::string day(int fromToday) { return QDate::currentDate().addDays(fromToday).toString(Qt::ISODate).toStdString(); }
// hour is local time and is then converted, so 9 on a machine three hours ahead of UTC gives 06:00
// with a Z.
std::string stamp(int fromToday, int hour) {
    return QDateTime(QDate::currentDate().addDays(fromToday), QTime(hour, 0)).toUTC().toString(Qt::ISODate).toStdString();
}

Json customer(int id, const char* name, int businessId) {
    return {{"id", id}, {"business_id", businessId}, {"name", name}};
}

// Builds the same form as the store's add(), for example SMPL-INV-2026-0003 for id 3. The two must
// change together, or one list would show two styles.
std::string reference(const char* code, int64_t id) {
    return QStringLiteral("SMPL-%1-2026-%2").arg(QLatin1String(code)).arg(id, 4, 10, QLatin1Char('0')).toStdString();
}

// Takes 500 and "500" alike. Missing keys, other types and text that is no number count as 0,
// which the payment route then refuses as an amount.
double realOf(const Json& doc, const char* key) {
    const auto it = doc.find(key);
    if (it == doc.end()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return QString::fromStdString(it->get<std::string>()).toDouble();
    return 0;
}

// A priced line of an invoice.
Json line(int64_t id, int order, const char* name, double qty, const char* unit, double price, int listing) {
    // The tax rate is fixed at 0, which is why invoice() can use the sum of the lines as both
    // subtotal and grand total. A listing of 0 becomes null.
    return {{"id", id},
            {"business_price_id", listing ? Json(listing) : Json()},
            {"product_name", name},
            {"description", Json()},
            {"quantity", qty},
            {"unit", unit},
            {"unit_price", price},
            {"tax_rate", 0},
            {"line_total", qty * price},
            {"sort_order", order},
            {"is_section", false},
            {"is_note", false}};
}

Json invoice(int64_t id, const char* status, int customerId, const char* customerName, int businessId, Json items,
             int createdDaysAgo) {
    // Added up before items is moved into the result. Headings have no line_total and are skipped.
    double total = 0;
    for (const Json& i : items)
        if (i.contains("line_total")) total += i["line_total"].get<double>();
    // Starts unpaid, with the balance equal to the total. Payments are then put through
    // applyPayment(), so the list of payments and the two sums stay in step.
    return {{"id", id},
            {"business_id", businessId},
            {"reference_number", reference("INV", id)},
            {"status", status},
            {"customer_id", customerId},
            {"customer", customer(customerId, customerName, businessId)},
            {"currency", "UGX"},
            {"exchange_rate_to_ugx", 1},
            {"payment_terms", "Net 30"},
            {"invoice_date", day(-createdDaysAgo)},
            {"subtotal", total},
            {"discount_type", "percentage"},
            {"discount_value", 0},
            {"shipping_cost", 0},
            {"tax_total", 0},
            {"grand_total", total},
            {"amount_paid", 0},
            {"balance_due", total},
            {"created_at", stamp(-createdDaysAgo, 9)},
            {"items", std::move(items)},
            {"payments", Json::array()},
            {"library_items", Json::array()}};
}

// Null notes or reference become JSON null. Both texts are copied, so the pointers need to last no
// longer than the call.
Json payment(int64_t id, double amount, const char* notes, const char* ref, const std::string& at) {
    return {{"id", id},
            {"amount", amount},
            {"notes", notes ? Json(notes) : Json()},
            {"payment_reference", ref ? Json(ref) : Json()},
            {"created_at", at}};
}

void applyPayment(Json& inv, const Json& p) {
    // A store invoice made by add() has no payments key. operator[] then creates a null, which
    // push_back turns into an array.
    inv["payments"].push_back(p);
    const double paid = realOf(inv, "amount_paid") + realOf(p, "amount");
    // Paying more than is owed leaves the balance at 0, while amount_paid keeps the full sum.
    const double balance = std::max(0.0, realOf(inv, "grand_total") - paid);
    inv["amount_paid"] = paid;
    inv["balance_due"] = balance;
    // The small margin lets a rounding remainder below half a cent count as settled. A larger
    // balance leaves the status alone.
    if (balance <= 0.005) inv["status"] = "paid";
}

// One counter for seeded and recorded payments, raised before use, so the first payment is 9001.
int64_t nextPaymentId = 9000;

}  // namespace sample_procurement_invoices_cpp

using namespace sample_procurement_invoices_cpp;

void seedInvoicesAndDeliveryNotes(QList<Json>* documents, int* nextId, int businessId) {
    // Starting over here gives the seeded payments the same ids each time the store is seeded.
    nextPaymentId = 9000;
    // A sent invoice to Acacia Offices with two payments on it.
    {
        // Counts on from the caller's last id, so the arrays must already reflect the invoices
        // added before.
        const int64_t id = ++nextId[kInvoices];
        Json items = Json::array({Json{{"id", id * 100}, {"description", "Stationery"}, {"is_section", true},
                                       {"is_note", false}, {"sort_order", 0}},
                                  line(id * 100 + 1, 1, "A4 paper ream", 40, "reams", 28000, 300),
                                  line(id * 100 + 2, 2, "Toner cartridge", 6, "pcs", 185000, 301)});
        Json inv = invoice(id, "sent", 21, "Acacia Offices", businessId, std::move(items), 12);
        // Created 12 days ago and due in 18, which makes up the 30 days of its payment terms.
        inv["due_date"] = day(18);
        inv["customer_note"] = "Please quote the invoice number with your payment.";
        // The lines come to 1120000 + 1110000 = 2230000. This payment leaves 1730000 and the next
        // 1480000, so the invoice stays "sent" and can still take payments.
        applyPayment(inv, payment(++nextPaymentId, 500000, "First instalment", "MM-240311", stamp(-9, 10)));
        applyPayment(inv, payment(++nextPaymentId, 250000, nullptr, "CHQ-00412", stamp(-2, 15)));
        // Appended after the payments because the list receives a copy. Later changes to inv would
        // not reach it.
        documents[kInvoices].append(inv);
    }
    // A paid invoice to Lakeside Builders.
    {
        const int64_t id = ++nextId[kInvoices];
        Json items = Json::array({line(id * 100 + 1, 0, "Cement 50kg", 20, "bags", 34000, 302)});
        // Passed in as "sent": 20 bags at 34000 make 680000, the payment below brings the balance
        // to 0, and applyPayment() changes the status to "paid".
        Json inv = invoice(id, "sent", 23, "Lakeside Builders", businessId, std::move(items), 30);
        inv["due_date"] = day(-10);
        applyPayment(inv, payment(++nextPaymentId, 680000, "Paid in full", "EFT-7781", stamp(-12, 11)));
        documents[kInvoices].append(inv);
    }
    // A delivered note with a section, part of a line short and lot numbers.
    {
        const int64_t id = ++nextId[kDeliveryNotes];
        // Shows the row types side by side: a heading, a line delivered short at 9.5 of 10, a line
        // delivered in full, and a note that has text but no product or quantity.
        Json items = Json::array(
            {Json{{"id", id * 100}, {"description", "Clinic restock"}, {"is_section", true}, {"is_note", false}, {"sort_order", 0}},
             Json{{"id", id * 100 + 1}, {"business_price_id", 303}, {"product_name", "Surgical gloves"}, {"quantity", 10},
                  {"unit", "pcs"}, {"qty_delivered", 9.5}, {"lot_serial_number", "L-7"}, {"inventory_batch_id", 4001},
                  {"sort_order", 1}, {"is_section", false}, {"is_note", false}},
             Json{{"id", id * 100 + 2}, {"product_name", "Face masks"}, {"quantity", 30}, {"unit", "boxes"},
                  {"qty_delivered", 30}, {"lot_serial_number", "FM-2211"}, {"sort_order", 2}, {"is_section", false},
                  {"is_note", false}},
             Json{{"id", id * 100 + 3}, {"description", "Half a box of gloves follows next week."}, {"is_section", false},
                  {"is_note", true}, {"sort_order", 3}}});
        documents[kDeliveryNotes].append(Json{{"id", id},
                                              {"business_id", businessId},
                                              {"reference_number", reference("DN", id)},
                                              {"status", "delivered"},
                                              {"customer_id", 22},
                                              {"customer", customer(22, "Mulago Clinic", businessId)},
                                              {"issue_date", day(-6)},
                                              {"shipping_date", day(-5)},
                                              {"delivery_address", "Mulago Hill Road, Stores block B"},
                                              {"notes", "Signed for by the stores clerk."},
                                              {"created_at", stamp(-6, 8)},
                                              {"items", std::move(items)},
                                              {"library_items", Json::array()}});
    }
    // A draft note still to go out.
    {
        const int64_t id = ++nextId[kDeliveryNotes];
        // Has no qty_delivered, since nothing has gone out yet.
        Json items = Json::array({Json{{"id", id * 100 + 1}, {"business_price_id", 300}, {"product_name", "A4 paper ream"},
                                       {"quantity", 40}, {"unit", "reams"}, {"sort_order", 0}, {"is_section", false},
                                       {"is_note", false}}});
        documents[kDeliveryNotes].append(Json{{"id", id},
                                              {"business_id", businessId},
                                              {"reference_number", reference("DN", id)},
                                              {"status", "draft"},
                                              {"customer_id", 21},
                                              {"customer", customer(21, "Acacia Offices", businessId)},
                                              {"issue_date", day(0)},
                                              {"created_at", stamp(0, 8)},
                                              {"items", std::move(items)},
                                              {"library_items", Json::array()}});
    }
}

// Each handler holds its own copy of the shared pointer, so the list outlives this call. The
// caller decides what else that pointer keeps alive.
void SampleBackend::addInvoicePaymentRoutes(std::shared_ptr<QList<Json>> invoices) {
    for (int id = 1; id <= kIdRoutes; ++id) {
        onSignedIn("POST", QStringLiteral("invoices/%1/record-payment").arg(id), [invoices, id](const Account&, const Request& r) {
            // Searched on each request instead of keeping a pointer, because adding invoices may
            // move the list's elements.
            Json* inv = nullptr;
            for (Json& d : *invoices)
                if (d.value("id", int64_t(0)) == id) inv = &d;
            if (!inv) return CannedResponse::json({{"message", "Invoice not found"}}, 404);
            // Drafts and invoices awaiting approval are refused, and so is one that an earlier
            // payment has already turned to "paid".
            if (inv->value("status", std::string()) != "sent")
                return CannedResponse::json({{"message", "Only sent invoices can take payments"}}, 422);
            // A body that is not an object counts as an amount of 0 and is refused below.
            const double amount = r.json.is_object() ? realOf(r.json, "amount") : 0;
            // Written as !(amount > 0) so that NaN fails too, since comparisons with NaN are
            // false. The second test stops infinity, which realOf() can get from the text "inf".
            if (!(amount > 0) || !std::isfinite(amount))
                return CannedResponse::json({{"message", "The amount must be greater than 0."}}, 422);
            // Returns a pointer into the request's own string, or null if the key is missing or
            // not text. That is enough here because payment() copies it while the request is still
            // alive. The amount check has already ruled out a body that is no object.
            auto text = [&r](const char* key) -> const char* {
                return r.json.contains(key) && r.json[key].is_string() ? r.json[key].get_ref<const std::string&>().c_str() : nullptr;
            };
            // The id is taken after all the checks, so a refused request uses none up.
            const Json p = payment(++nextPaymentId, amount, text("notes"), text("payment_reference"),
                                   QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString());
            applyPayment(*inv, p);
            // Sends back the invoice after the payment, so the caller sees the new balance and
            // status without asking again.
            return CannedResponse::json({{"message", "Payment recorded"}, {"payment", p}, {"data", *inv}}, 201);
        });
    }
}

}  // namespace demo
