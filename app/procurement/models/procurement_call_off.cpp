/*
 * Reads a call-off from JSON and writes it back through one table that ties each key to a member.
 * Reading takes the whole table, while writing names its own shorter list of keys, so some values
 * are read but not sent.
 */
#include "procurement/models/procurement_call_off.h"

#include "procurement/models/procurement_fields.h"

namespace app {

using namespace procurement_fields;

namespace procurement_call_off_cpp {

using R = ProcurementCallOff;

// Customer, totals and adjustments come from the base classes, yet they are listed as members of R
// so that one table covers them all.
const Fields<R>& documentFields() {
    static const Fields<R> fields{
        {"customer_id", &R::customerId},
        {"sales_order_id", &R::salesOrderId},
        {"currency", &R::currency},
        {"exchange_rate_to_ugx", &R::exchangeRateToUgx},
        {"subtotal", &R::subtotal},
        {"discount_type", &R::discountType},
        {"discount_value", &R::discountValue},
        {"shipping_cost", &R::shippingCost},
        {"tax_total", &R::taxTotal},
        {"grand_total", &R::grandTotal},
        {"parent_contract_reference", &R::parentContractReference},
        {"call_off_number", &R::callOffNumber},
        {"deadline", &R::deadline},
        {"release_date", &R::releaseDate},
        {"customer_note", &R::customerNote},
        {"notes", &R::notes},
    };
    return fields;
}

}  // namespace procurement_call_off_cpp

std::optional<ProcurementCallOff> ProcurementCallOff::fromJson(const Json& json, QString* error) {
    return readSalesDocument<ProcurementCallOff, FinancialLineItem>(json, error, "ProcurementCallOff",
                                                                    procurement_call_off_cpp::documentFields());
}

Json ProcurementCallOff::toJson() const {
    // "subtotal", "tax_total" and "grand_total" are in the table but not here, so they are read
    // and not sent back. A new key that clients may set needs adding in both places.
    return writeDocument(*this, procurement_call_off_cpp::documentFields(),
                         {"business_id", "customer_id", "sales_order_id", "currency", "exchange_rate_to_ugx",
                          "parent_contract_reference", "call_off_number", "deadline", "release_date", "customer_note",
                          "notes", "discount_type", "discount_value", "shipping_cost", "assigned_to"});
}

}  // namespace app
