/*
 * Maps a sales order to and from JSON, using one key table for both directions and a separate list
 * that limits and orders what is written.
 */
#include "procurement/models/procurement_sales_order.h"

#include "procurement/models/procurement_fields.h"

namespace app {

using namespace procurement_fields;

namespace procurement_sales_order_cpp {

using R = ProcurementSalesOrder;

// proforma_invoice_id is the optional link to the document the order was made from. Keys and
// members are paired by hand, so a wrong member of a fitting type would still compile and silently
// swap two values, such as delivery_date and order_date.
const Fields<R>& documentFields() {
    static const Fields<R> fields{
        {"customer_id", &R::customerId},
        {"proforma_invoice_id", &R::proformaInvoiceId},
        {"currency", &R::currency},
        {"exchange_rate_to_ugx", &R::exchangeRateToUgx},
        {"subtotal", &R::subtotal},
        {"discount_type", &R::discountType},
        {"discount_value", &R::discountValue},
        {"shipping_cost", &R::shippingCost},
        {"tax_total", &R::taxTotal},
        {"grand_total", &R::grandTotal},
        {"payment_terms", &R::paymentTerms},
        {"delivery_date", &R::deliveryDate},
        {"order_date", &R::orderDate},
        {"customer_note", &R::customerNote},
        {"notes", &R::notes},
    };
    return fields;
}

}  // namespace procurement_sales_order_cpp

// The second template argument picks the line type, which has to agree with the element type of
// the items member.
std::optional<ProcurementSalesOrder> ProcurementSalesOrder::fromJson(const Json& json, QString* error) {
    return readSalesDocument<ProcurementSalesOrder, FinancialLineItem>(json, error, "ProcurementSalesOrder",
                                                                       procurement_sales_order_cpp::documentFields());
}

// Totals are read but not listed for writing. The order of this list is separate from the table's:
// discount_type comes after notes here.
Json ProcurementSalesOrder::toJson() const {
    return writeDocument(*this, procurement_sales_order_cpp::documentFields(),
                         {"business_id", "customer_id", "proforma_invoice_id", "currency", "exchange_rate_to_ugx",
                          "payment_terms", "delivery_date", "order_date", "customer_note", "notes", "discount_type",
                          "discount_value", "shipping_cost", "assigned_to"});
}

}  // namespace app
