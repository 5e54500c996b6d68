/*
 * Converts a sales return and its returned lines to and from JSON. Each of the two types has its
 * own key table, used for reading and again for writing. The document reader is told to use
 * SalesReturnItem for its lines, and those lines carry batch and condition data in place of
 * prices.
 */
#include "procurement/models/procurement_sales_return.h"

#include "procurement/models/procurement_fields.h"

namespace app {

using namespace procurement_fields;

namespace procurement_sales_return_cpp {

using R = ProcurementSalesReturn;

// reason occurs in this table and in lineFields: here it belongs to the whole return, there to a
// single line. All five keys are also written back, since a return has no totals to hold back.
const Fields<R>& documentFields() {
    static const Fields<R> fields{
        {"customer_id", &R::customerId},
        {"delivery_note_id", &R::deliveryNoteId},
        {"reason", &R::reason},
        {"return_date", &R::returnDate},
        {"notes", &R::notes},
    };
    return fields;
}

// id and sort_order are listed for reading only; toJson does not pass either in its key list.
const Fields<SalesReturnItem>& lineFields() {
    static const Fields<SalesReturnItem> fields{
        {"id", &SalesReturnItem::id},
        {"business_price_id", &SalesReturnItem::businessPriceId},
        {"delivery_note_item_id", &SalesReturnItem::deliveryNoteItemId},
        {"product_name", &SalesReturnItem::productName},
        {"quantity_returned", &SalesReturnItem::quantityReturned},
        {"unit", &SalesReturnItem::unit},
        {"inventory_batch_id", &SalesReturnItem::inventoryBatchId},
        {"condition", &SalesReturnItem::condition},
        {"reason", &SalesReturnItem::reason},
        {"sort_order", &SalesReturnItem::sortOrder},
    };
    return fields;
}

}  // namespace procurement_sales_return_cpp

std::optional<SalesReturnItem> SalesReturnItem::fromJson(const Json& json, QString* error) {
    FieldReader r(json);
    SalesReturnItem line;
    // Fills the whole line from the table. Unlike an RfqItem, a returned line has no section or
    // note flag, so no further step is needed before finish.
    readFields(r, line, procurement_sales_return_cpp::lineFields());
    return finish(r, std::move(line), "SalesReturnItem", error);
}

Json SalesReturnItem::toJson() const {
    Json o = writeRecord(*this, procurement_sales_return_cpp::lineFields(),
                         {"business_price_id", "delivery_note_item_id", "product_name", "quantity_returned", "unit",
                          "inventory_batch_id", "condition", "reason"});
    // sort_order is added last, after the listed keys. A line with quantity_returned 2 and no sort
    // order yields that quantity followed by a sort_order of 0.
    writeLineTail(o, sortOrder);
    return o;
}

std::optional<ProcurementSalesReturn> ProcurementSalesReturn::fromJson(const Json& json, QString* error) {
    return readSalesDocument<ProcurementSalesReturn, SalesReturnItem>(json, error, "ProcurementSalesReturn",
                                                                      procurement_sales_return_cpp::documentFields());
}

Json ProcurementSalesReturn::toJson() const {
    return writeDocument(
        *this, procurement_sales_return_cpp::documentFields(),
        {"business_id", "customer_id", "delivery_note_id", "reason", "return_date", "notes", "assigned_to"});
}

}  // namespace app
