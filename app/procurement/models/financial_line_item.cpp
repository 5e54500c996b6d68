/*
 * Converts priced document lines between JSON and their classes. One table ties keys to members
 * and serves both directions; toJson() names the subset to send. Purchase order lines go through
 * the same readLine() and then add their received quantity.
 */
#include "procurement/models/financial_line_item.h"

#include "procurement/models/procurement_fields.h"

namespace app {

using namespace procurement_fields;

namespace financial_line_item_cpp {

// Built on first use and shared afterwards. A key added here is read at once, but is sent only
// when toJson() lists it too.
const Fields<FinancialLineItem>& lineFields() {
    static const Fields<FinancialLineItem> fields{
        {"id", &FinancialLineItem::id},
        {"business_price_id", &FinancialLineItem::businessPriceId},
        {"product_name", &FinancialLineItem::productName},
        {"description", &FinancialLineItem::description},
        {"quantity", &FinancialLineItem::quantity},
        {"unit", &FinancialLineItem::unit},
        {"unit_price", &FinancialLineItem::unitPrice},
        {"discount_type", &FinancialLineItem::discountType},
        {"discount_value", &FinancialLineItem::discountValue},
        {"tax_rate", &FinancialLineItem::taxRate},
        {"line_total", &FinancialLineItem::lineTotal},
        {"sort_order", &FinancialLineItem::sortOrder},
    };
    return fields;
}

// Takes the base class, so it fills a PurchaseOrderItem as well. The two flags stay out of the
// table because lineFlag() turns their raw values into plain bools.
void readLine(FieldReader& r, FinancialLineItem& line) {
    readFields(r, line, lineFields());
    line.isSection = lineFlag(r.value("is_section"));
    line.isNote = lineFlag(r.value("is_note"));
}

}  // namespace financial_line_item_cpp

std::optional<FinancialLineItem> FinancialLineItem::fromJson(const Json& json, QString* error) {
    FieldReader r(json);
    FinancialLineItem line;
    financial_line_item_cpp::readLine(r, line);
    return finish(r, std::move(line), "FinancialLineItem", error);
}

Json FinancialLineItem::toJson() const {
    Json o = Json::object();
    // "id" and "line_total" are in the table for reading and are left out here on purpose of the
    // list; "sort_order" follows through writeLineTail().
    writeFields(o, *this, financial_line_item_cpp::lineFields(),
                {"business_price_id", "product_name", "description", "quantity", "unit", "unit_price", "discount_type",
                 "discount_value", "tax_rate"});
    writeLineTail(o, sortOrder);
    writeLineFlags(o, isSection, isNote);
    return o;
}

std::optional<PurchaseOrderItem> PurchaseOrderItem::fromJson(const Json& json, QString* error) {
    FieldReader r(json);
    PurchaseOrderItem line;
    financial_line_item_cpp::readLine(r, line);
    // Read outside the shared table, which the inherited toJson() writes from, so the received
    // quantity cannot slip into a request.
    line.qtyReceived = r.real("qty_received");
    r.text("lot_serial_number");  // read by the text rule, not kept
    return finish(r, std::move(line), "PurchaseOrderItem", error);
}

}  // namespace app
