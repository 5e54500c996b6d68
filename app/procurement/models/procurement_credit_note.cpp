/*
 * Reads and writes a credit note through one key table, with lines read as FinancialLineItem.
 * Writing picks its keys from a separate list that is narrower than what is read.
 */
#include "procurement/models/procurement_credit_note.h"

#include "procurement/models/procurement_fields.h"

namespace app {

using namespace procurement_fields;

namespace procurement_credit_note_cpp {

using R = ProcurementCreditNote;

// There are no discount or shipping rows because the class does not inherit DocumentAdjustments,
// so it has no such members to point at.
const Fields<R>& documentFields() {
    static const Fields<R> fields{
        {"customer_id", &R::customerId},
        {"linked_invoice_id", &R::linkedInvoiceId},
        {"currency", &R::currency},
        {"exchange_rate_to_ugx", &R::exchangeRateToUgx},
        {"subtotal", &R::subtotal},
        {"tax_total", &R::taxTotal},
        {"grand_total", &R::grandTotal},
        {"reason", &R::reason},
        {"issue_date", &R::issueDate},
        {"customer_note", &R::customerNote},
        {"notes", &R::notes},
    };
    return fields;
}

}  // namespace procurement_credit_note_cpp

std::optional<ProcurementCreditNote> ProcurementCreditNote::fromJson(const Json& json, QString* error) {
    return readSalesDocument<ProcurementCreditNote, FinancialLineItem>(json, error, "ProcurementCreditNote",
                                                                       procurement_credit_note_cpp::documentFields());
}

Json ProcurementCreditNote::toJson() const {
    // The three totals are left out, so a note read with a "grand_total" of 500 is written without
    // it. The order here is the sending order.
    return writeDocument(*this, procurement_credit_note_cpp::documentFields(),
                         {"business_id", "customer_id", "linked_invoice_id", "currency", "exchange_rate_to_ugx",
                          "reason", "issue_date", "customer_note", "notes", "assigned_to"});
}

}  // namespace app
