/*
 * Reads an invoice from JSON, writes back the keys a client may set, and works out whether it is
 * overdue and what a payment entry amounts to. One field table drives both directions: fromJson
 * fills every member it names, toJson picks from it by key. The customer, the lines and the
 * payments are no table fields, so they are read separately and not written.
 */
#include "procurement/models/procurement_invoice.h"

#include "procurement/models/procurement_fields.h"
#include "services_and_utils/lenient_json.h"

namespace app {

using namespace procurement_fields;

namespace procurement_invoice_cpp {

using R = ProcurementInvoice;

// Also names values that are read but not sent back, such as "subtotal", "amount_paid" and
// "balance_due"; toJson's key list decides what is written. A new settable key therefore needs an
// entry both here and there.
const Fields<R>& documentFields() {
    static const Fields<R> fields{
        {"customer_id", &R::customerId},
        {"sales_order_id", &R::salesOrderId},
        {"market_category_id", &R::marketCategoryId},
        {"currency", &R::currency},
        {"exchange_rate_to_ugx", &R::exchangeRateToUgx},
        {"subtotal", &R::subtotal},
        {"discount_type", &R::discountType},
        {"discount_value", &R::discountValue},
        {"shipping_cost", &R::shippingCost},
        {"tax_total", &R::taxTotal},
        {"grand_total", &R::grandTotal},
        {"amount_paid", &R::amountPaid},
        {"balance_due", &R::balanceDue},
        {"payment_terms", &R::paymentTerms},
        {"payment_method_id", &R::paymentMethodId},
        {"due_date", &R::dueDate},
        {"invoice_date", &R::invoiceDate},
        {"customer_note", &R::customerNote},
        {"notes", &R::notes},
    };
    return fields;
}

}  // namespace procurement_invoice_cpp

bool ProcurementInvoice::isOverdue(const QDateTime& now) const {
    // An invoice without a status counts as neither paid nor cancelled, so it can be overdue; one
    // without a due date cannot.
    if (!dueDate || isPaid() || isCancelled()) return false;
    // Due on a day: payable through the whole of it, in local time.
    return dueDate->toLocalTime().date() < now.toLocalTime().date();
}

double ProcurementInvoice::paymentAmount(const Json& payment) {
    const Json& amount = lenient::at(payment, "amount");
    // "paid_amount" is consulted just when "amount" is null. An "amount" of 0 stays 0, and one
    // that cannot be read as a number gives 0 without trying the other key.
    return realNumber(amount.is_null() ? lenient::at(payment, "paid_amount") : amount).value_or(0.0);
}

std::optional<ProcurementInvoice> ProcurementInvoice::fromJson(const Json& json, QString* error) {
    return readDocument(json, error, "ProcurementInvoice", procurement_invoice_cpp::documentFields(),
                        [](RecordReader& r, ProcurementInvoice& d) {
                            d.customer = heldObject(r, "customer");
                            d.items = recordList<FinancialLineItem>(r, "items");
                            // Any other value than a list is no payments; the entries are looked at when shown.
                            const Json& payments = r.value("payments");
                            // An empty array gives a set but empty list, whereas a missing key
                            // leaves `payments` unset.
                            if (payments.is_array()) d.payments = QList<Json>(payments.begin(), payments.end());
                        });
}

Json ProcurementInvoice::toJson() const {
    // "business_id" and "assigned_to" are not in the invoice's table; writeDocument finds them in
    // settableHeader. A key in neither table would be skipped silently.
    return writeDocument(*this, procurement_invoice_cpp::documentFields(),
                         {"business_id", "customer_id", "sales_order_id", "market_category_id", "currency",
                          "exchange_rate_to_ugx", "payment_terms", "payment_method_id", "due_date", "invoice_date",
                          "customer_note", "notes", "discount_type", "discount_value", "shipping_cost", "assigned_to"});
}

}  // namespace app
