/*
 * Reads and writes delivery notes and their lines, with one key table for the document and another
 * for a line. Reading a document goes through DeliveryNoteItem for its lines instead of the
 * financial line other sales documents use. Line flags and sort order are written apart from the
 * other line fields.
 */
#include "procurement/models/procurement_delivery_note.h"

#include "procurement/models/procurement_fields.h"

namespace app {

using namespace procurement_fields;

namespace procurement_delivery_note_cpp {

using R = ProcurementDeliveryNote;

const Fields<R>& documentFields() {
    static const Fields<R> fields{
        {"customer_id", &R::customerId},
        {"sales_order_id", &R::salesOrderId},
        {"delivery_address", &R::deliveryAddress},
        {"shipping_date", &R::shippingDate},
        {"issue_date", &R::issueDate},
        {"customer_note", &R::customerNote},
        {"notes", &R::notes},
    };
    return fields;
}

// The section and note flags have no row because they are plain bools, not optionals; fromJson and
// toJson handle them separately.
const Fields<DeliveryNoteItem>& lineFields() {
    static const Fields<DeliveryNoteItem> fields{
        {"id", &DeliveryNoteItem::id},
        {"business_price_id", &DeliveryNoteItem::businessPriceId},
        {"product_name", &DeliveryNoteItem::productName},
        {"quantity", &DeliveryNoteItem::quantity},
        {"unit", &DeliveryNoteItem::unit},
        {"qty_delivered", &DeliveryNoteItem::qtyDelivered},
        {"lot_serial_number", &DeliveryNoteItem::lotSerialNumber},
        {"sort_order", &DeliveryNoteItem::sortOrder},
        {"description", &DeliveryNoteItem::description},
    };
    return fields;
}

}  // namespace procurement_delivery_note_cpp

std::optional<DeliveryNoteItem> DeliveryNoteItem::fromJson(const Json& json, QString* error) {
    FieldReader r(json);
    DeliveryNoteItem line;
    readFields(r, line, procurement_delivery_note_cpp::lineFields());
    // The flags are read before finish, while the same reader is still in use for this line.
    line.isSection = lineFlag(r.value("is_section"));
    line.isNote = lineFlag(r.value("is_note"));
    return finish(r, std::move(line), "DeliveryNoteItem", error);
}

Json DeliveryNoteItem::toJson() const {
    // "id" and "sort_order" are in the table for reading but not named here: the id is not sent,
    // and the sort order is added by the tail below.
    Json o = writeRecord(
        *this, procurement_delivery_note_cpp::lineFields(),
        {"business_price_id", "product_name", "description", "quantity", "unit", "qty_delivered", "lot_serial_number"});
    // The tail and flags are written even when unset, so a line without a sort order still sends 0
    // and both flags.
    writeLineTail(o, sortOrder);
    writeLineFlags(o, isSection, isNote);
    return o;
}

std::optional<ProcurementDeliveryNote> ProcurementDeliveryNote::fromJson(const Json& json, QString* error) {
    return readSalesDocument<ProcurementDeliveryNote, DeliveryNoteItem>(
        json, error, "ProcurementDeliveryNote", procurement_delivery_note_cpp::documentFields());
}

Json ProcurementDeliveryNote::toJson() const {
    // "business_id" and "assigned_to" are named here although the document table has no row for
    // them.
    return writeDocument(*this, procurement_delivery_note_cpp::documentFields(),
                         {"business_id", "customer_id", "sales_order_id", "delivery_address", "shipping_date",
                          "issue_date", "customer_note", "notes", "assigned_to"});
}

}  // namespace app
