/*
 * Maps a quotation to and from JSON with one shared key table, reading its lines as
 * FinancialLineItem and writing a narrower set of keys than it reads.
 */
#include "procurement/models/procurement_quotation.h"

#include "procurement/models/procurement_fields.h"

namespace app {

using namespace procurement_fields;

namespace procurement_quotation_cpp {

using R = ProcurementQuotation;

// No key here points to an earlier document, unlike quotation_id on a proforma invoice. The table
// is a function-local static, so it is built when first needed and not during program start.
const Fields<R>& documentFields() {
    static const Fields<R> fields{
        {"customer_id", &R::customerId},
        {"currency", &R::currency},
        {"exchange_rate_to_ugx", &R::exchangeRateToUgx},
        {"subtotal", &R::subtotal},
        {"discount_type", &R::discountType},
        {"discount_value", &R::discountValue},
        {"shipping_cost", &R::shippingCost},
        {"tax_total", &R::taxTotal},
        {"grand_total", &R::grandTotal},
        {"valid_until", &R::validUntil},
        {"issue_date", &R::issueDate},
        {"customer_note", &R::customerNote},
        {"notes", &R::notes},
    };
    return fields;
}

}  // namespace procurement_quotation_cpp

std::optional<ProcurementQuotation> ProcurementQuotation::fromJson(const Json& json, QString* error) {
    return readSalesDocument<ProcurementQuotation, FinancialLineItem>(json, error, "ProcurementQuotation",
                                                                      procurement_quotation_cpp::documentFields());
}

// The three computed-looking amounts, subtotal, tax_total and grand_total, are readable through
// the table but absent from this list; the discount and shipping inputs are present.
Json ProcurementQuotation::toJson() const {
    return writeDocument(*this, procurement_quotation_cpp::documentFields(),
                         {"business_id", "customer_id", "currency", "exchange_rate_to_ugx", "valid_until", "issue_date",
                          "customer_note", "notes", "discount_type", "discount_value", "shipping_cost", "assigned_to"});
}

}  // namespace app
