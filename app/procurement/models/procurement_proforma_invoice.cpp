/*
 * Maps a proforma invoice to and from JSON through one table that pairs wire keys with members:
 * reading hands over the whole table, while writing adds a shorter list of the keys that may go
 * out.
 */
#include "procurement/models/procurement_proforma_invoice.h"

#include "procurement/models/procurement_fields.h"

namespace app {

using namespace procurement_fields;

namespace procurement_proforma_invoice_cpp {

using R = ProcurementProformaInvoice;

// Built on the first call and shared by fromJson and toJson afterwards, so a renamed key changes
// both directions at once. Members such as customerId and currency are inherited, yet are still
// named through R.
const Fields<R>& documentFields() {
    static const Fields<R> fields{
        {"customer_id", &R::customerId},
        {"quotation_id", &R::quotationId},
        {"currency", &R::currency},
        {"exchange_rate_to_ugx", &R::exchangeRateToUgx},
        {"subtotal", &R::subtotal},
        {"discount_type", &R::discountType},
        {"discount_value", &R::discountValue},
        {"shipping_cost", &R::shippingCost},
        {"tax_total", &R::taxTotal},
        {"grand_total", &R::grandTotal},
        {"valid_until", &R::validUntil},
        {"payment_terms", &R::paymentTerms},
        {"payment_method_id", &R::paymentMethodId},
        {"issue_date", &R::issueDate},
        {"customer_note", &R::customerNote},
        {"notes", &R::notes},
    };
    return fields;
}

}  // namespace procurement_proforma_invoice_cpp

std::optional<ProcurementProformaInvoice> ProcurementProformaInvoice::fromJson(const Json& json, QString* error) {
    return readSalesDocument<ProcurementProformaInvoice, FinancialLineItem>(
        json, error, "ProcurementProformaInvoice", procurement_proforma_invoice_cpp::documentFields());
}

// subtotal, tax_total and grand_total are in the table but not in this list, so they are read and
// not sent back. A new client-settable field needs an entry in both places.
Json ProcurementProformaInvoice::toJson() const {
    return writeDocument(*this, procurement_proforma_invoice_cpp::documentFields(),
                         {"business_id", "customer_id", "quotation_id", "currency", "exchange_rate_to_ugx",
                          "valid_until", "payment_terms", "payment_method_id", "issue_date", "customer_note", "notes",
                          "discount_type", "discount_value", "shipping_cost", "assigned_to"});
}

}  // namespace app
