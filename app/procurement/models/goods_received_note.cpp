/*
 * Converts goods received notes and their lines between JSON and their classes. Two tables tie
 * keys to members, one for lines and one for the note's own fields, and each toJson() names the
 * keys it sends. Shared document helpers do the common work, and a callback adds what a table
 * cannot express: the receiver's fallback name, the nested supplier and purchase order, and the
 * lines.
 */
#include "procurement/models/goods_received_note.h"

#include "procurement/models/procurement_fields.h"
#include "procurement/models/procurement_purchase_order.h"
#include "suppliers/supplier_model.h"

namespace app {

using namespace procurement_fields;

namespace goods_received_note_cpp {

using Grn = GoodsReceivedNote;

// Serves reading and writing alike. A new line field needs an entry here to be read and a place in
// the list of GrnItem::toJson() to be sent.
const Fields<GrnItem>& itemFields() {
    static const Fields<GrnItem> fields{
        {"id", &GrnItem::id},
        {"purchase_order_item_id", &GrnItem::purchaseOrderItemId},
        {"business_price_id", &GrnItem::businessPriceId},
        {"product_name", &GrnItem::productName},
        {"description", &GrnItem::description},
        {"unit", &GrnItem::unit},
        {"ordered_quantity", &GrnItem::orderedQuantity},
        {"received_quantity", &GrnItem::receivedQuantity},
        {"rejected_quantity", &GrnItem::rejectedQuantity},
        {"rejection_reason", &GrnItem::rejectionReason},
        {"batch_number", &GrnItem::batchNumber},
        {"expiry_date", &GrnItem::expiryDate},
        {"storage_location", &GrnItem::storageLocation},
        {"sort_order", &GrnItem::sortOrder},
    };
    return fields;
}

// Holds only what is particular to this kind. "business_id" and "assigned_to", which toJson() also
// lists, are not found here.
const Fields<Grn>& noteFields() {
    static const Fields<Grn> fields{
        {"purchase_order_id", &Grn::purchaseOrderId},
        {"supplier_id", &Grn::supplierId},
        {"received_date", &Grn::receivedDate},
        {"received_by_name", &Grn::receivedByName},
        {"inspected_by", &Grn::inspectedBy},
        {"delivery_note_number", &Grn::deliveryNoteNumber},
        {"vehicle_number", &Grn::vehicleNumber},
        {"driver_name", &Grn::driverName},
        {"warehouse_location", &Grn::warehouseLocation},
        {"notes", &Grn::notes},
    };
    return fields;
}

}  // namespace goods_received_note_cpp

std::optional<GrnItem> GrnItem::fromJson(const Json& json, QString* error) {
    FieldReader r(json);
    GrnItem line;
    readFields(r, line, goods_received_note_cpp::itemFields());
    // The flags bypass the table, since lineFlag() has to turn whatever value came into a bool.
    line.isSection = lineFlag(r.value("is_section"));
    line.isNote = lineFlag(r.value("is_note"));
    return finish(r, std::move(line), "GrnItem", error);
}

Json GrnItem::toJson() const {
    // "id" is read through the table but is not in this list, so it is not sent from here; the
    // order and the two flags are added by the helpers below.
    Json o = writeRecord(*this, goods_received_note_cpp::itemFields(),
                         {"purchase_order_item_id", "business_price_id", "product_name", "description", "unit",
                          "ordered_quantity", "received_quantity", "rejected_quantity", "rejection_reason",
                          "batch_number", "expiry_date", "storage_location"});
    writeLineTail(o, sortOrder);
    writeLineFlags(o, isSection, isNote);
    return o;
}

std::optional<GoodsReceivedNote> GoodsReceivedNote::fromJson(const Json& json, QString* error) {
    // The callback tests receivedByName, so it depends on the table's fields having been read
    // before it runs. Moving that fallback ahead of them would let "received_by" win over a proper
    // "received_by_name".
    return readDocument(json, error, "GoodsReceivedNote", goods_received_note_cpp::noteFields(),
                        [](RecordReader& r, GoodsReceivedNote& d) {
                            // Some answers name the receiver only under "received_by", which may
                            // also hold a member id: that is no name, and no reason to refuse the note.
                            if (!d.receivedByName && r.value("received_by").is_string())
                                d.receivedByName = r.text("received_by");
                            // The nested records are kept beside supplierId and purchaseOrderId,
                            // which come from their own keys; neither id is filled from the nested
                            // record here.
                            d.supplier = nestedDocument<SupplierModel>(r, "supplier");
                            d.purchaseOrder = nestedDocument<ProcurementPurchaseOrder>(r, "purchase_order");
                            d.items = recordList<GrnItem>(r, "items");
                        });
}

Json GoodsReceivedNote::toJson() const {
    // The list names the supplier and purchase order by id only, not as nested records. A
    // receiver's name that was read from "received_by" goes back under "received_by_name", because
    // both end up in the same member.
    return writeDocument(
        *this, goods_received_note_cpp::noteFields(),
        {"business_id", "purchase_order_id", "supplier_id", "received_date", "received_by_name", "inspected_by",
         "delivery_note_number", "vehicle_number", "driver_name", "warehouse_location", "notes", "assigned_to"});
}

}  // namespace app
