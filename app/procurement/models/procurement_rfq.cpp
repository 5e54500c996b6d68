/*
 * Reads and writes a request for quotation and its item lines. Document and line have separate key
 * tables, and the document's reader calls the line reader through recordList. Lines need extra
 * steps in both directions, because their sort order and their section and note flags are not
 * handled by the plain key list.
 */
#include "procurement/models/procurement_rfq.h"

#include "procurement/models/procurement_fields.h"
#include "suppliers/supplier_model.h"

namespace app {

using namespace procurement_fields;

namespace procurement_rfq_cpp {

// id and sort_order are here so that they are read; toJson leaves both out of its key list and
// deals with sort_order separately. The two flags are missing because they are plain bools, not
// optionals like the members listed.
const Fields<RfqItem>& itemFields() {
    static const Fields<RfqItem> fields{
        {"id", &RfqItem::id},
        {"business_price_id", &RfqItem::businessPriceId},
        {"product_name", &RfqItem::productName},
        {"description", &RfqItem::description},
        {"quantity", &RfqItem::quantity},
        {"unit", &RfqItem::unit},
        {"sort_order", &RfqItem::sortOrder},
    };
    return fields;
}

const Fields<ProcurementRfq>& rfqFields() {
    static const Fields<ProcurementRfq> fields{
        {"supplier_id", &ProcurementRfq::supplierId},
        {"currency", &ProcurementRfq::currency},
        {"request_date", &ProcurementRfq::requestDate},
        {"response_deadline", &ProcurementRfq::responseDeadline},
        {"supplier_response_notes", &ProcurementRfq::supplierResponseNotes},
        {"notes", &ProcurementRfq::notes},
    };
    return fields;
}

}  // namespace procurement_rfq_cpp

std::optional<RfqItem> RfqItem::fromJson(const Json& json, QString* error) {
    FieldReader r(json);
    RfqItem line;
    readFields(r, line, procurement_rfq_cpp::itemFields());
    // Read after the table pass and through lineFlag, so the members end up as a definite true or
    // false and have no unset state.
    line.isSection = lineFlag(r.value("is_section"));
    line.isNote = lineFlag(r.value("is_note"));
    // The reader goes along with the line so that the outcome of the reads above can decide the
    // result; line is moved from and must not be used afterwards.
    return finish(r, std::move(line), "RfqItem", error);
}

Json RfqItem::toJson() const {
    Json o = writeRecord(*this, procurement_rfq_cpp::itemFields(),
                         {"business_price_id", "product_name", "description", "quantity", "unit"});
    // Follows writeRecord because it adds to the object that call created. The line's id is not
    // among the keys sent.
    writeLineTail(o, sortOrder);
    writeLineFlags(o, isSection, isNote);
    return o;
}

std::optional<ProcurementRfq> ProcurementRfq::fromJson(const Json& json, QString* error) {
    return readDocument(json, error, "ProcurementRfq", procurement_rfq_cpp::rfqFields(),
                        [](RecordReader& r, ProcurementRfq& d) {
                            // SupplierModel is only forward-declared in the header, so this call
                            // depends on the supplier header included above.
                            d.supplier = nestedDocument<SupplierModel>(r, "supplier");
                            d.items = recordList<RfqItem>(r, "items");
                        });
}

Json ProcurementRfq::toJson() const {
    return writeDocument(*this, procurement_rfq_cpp::rfqFields(),
                         {"business_id", "supplier_id", "currency", "request_date", "response_deadline",
                          "supplier_response_notes", "notes", "assigned_to"});
}

}  // namespace app
