/*
 * Converts a purchase order between JSON and its members. The flat keys go through a single table
 * used in both directions, while the supplier, the request for quotation, the market category and
 * the item lines are read by a callback given to readDocument. Writing names only flat keys, so a
 * nested record is represented by its id, for example supplier_id instead of supplier.
 */
#include "procurement/models/procurement_purchase_order.h"

#include "procurement/models/market_category.h"
#include "procurement/models/procurement_fields.h"
#include "procurement/models/procurement_rfq.h"
#include "suppliers/supplier_model.h"

namespace app {

using namespace procurement_fields;

namespace procurement_purchase_order_cpp {

using PO = ProcurementPurchaseOrder;

// Holds flat values only; the nested records and lines have types that need their own readers and
// are handled in fromJson. The static local is constructed once, on first use, and the returned
// reference stays valid for the rest of the run.
const Fields<PO>& orderFields() {
    static const Fields<PO> fields{
        {"supplier_id", &PO::supplierId},
        {"rfq_id", &PO::rfqId},
        {"market_category_id", &PO::marketCategoryId},
        {"currency", &PO::currency},
        {"exchange_rate_to_ugx", &PO::exchangeRateToUgx},
        {"subtotal", &PO::subtotal},
        {"discount_type", &PO::discountType},
        {"discount_value", &PO::discountValue},
        {"shipping_cost", &PO::shippingCost},
        {"tax_total", &PO::taxTotal},
        {"grand_total", &PO::grandTotal},
        {"contract_reference_no", &PO::contractReferenceNo},
        {"pfi_reference", &PO::pfiReference},
        {"supplier_reference", &PO::supplierReference},
        {"ship_to_address", &PO::shipToAddress},
        {"ship_via", &PO::shipVia},
        {"expected_manufacturing_days", &PO::expectedManufacturingDays},
        {"expected_shipping_days", &PO::expectedShippingDays},
        {"expected_arrival", &PO::expectedArrival},
        {"deliver_to", &PO::deliverTo},
        {"order_date", &PO::orderDate},
        {"due_date", &PO::dueDate},
        {"origin_country", &PO::originCountry},
        {"incoterm", &PO::incoterm},
        {"notes", &PO::notes},
    };
    return fields;
}

}  // namespace procurement_purchase_order_cpp

// The callback receives the same kind of reader the table is applied to, together with the order
// being filled, so nested parts can be added to it.
std::optional<ProcurementPurchaseOrder> ProcurementPurchaseOrder::fromJson(const Json& json, QString* error) {
    return readDocument(json, error, "ProcurementPurchaseOrder", procurement_purchase_order_cpp::orderFields(),
                        [](RecordReader& r, ProcurementPurchaseOrder& d) {
                            // Building these three records needs their complete types. The header
                            // only forward-declares them, which is why their own headers are
                            // included here.
                            d.supplier = nestedDocument<SupplierModel>(r, "supplier");
                            d.rfq = nestedDocument<ProcurementRfq>(r, "rfq");
                            d.marketCategory = nestedDocument<MarketCategory>(r, "market_category");
                            // Lines are read as PurchaseOrderItem, not the FinancialLineItem that
                            // the sales documents use.
                            d.items = recordList<PurchaseOrderItem>(r, "items");
                        });
}

// The key list leaves out subtotal, tax_total and grand_total although the table reads them. It
// adds business_id and assigned_to, which have no entry in orderFields.
Json ProcurementPurchaseOrder::toJson() const {
    return writeDocument(*this, procurement_purchase_order_cpp::orderFields(),
                         {"business_id",
                          "supplier_id",
                          "rfq_id",
                          "market_category_id",
                          "currency",
                          "exchange_rate_to_ugx",
                          "contract_reference_no",
                          "pfi_reference",
                          "supplier_reference",
                          "ship_to_address",
                          "ship_via",
                          "expected_manufacturing_days",
                          "expected_shipping_days",
                          "expected_arrival",
                          "deliver_to",
                          "order_date",
                          "due_date",
                          "origin_country",
                          "incoterm",
                          "notes",
                          "discount_type",
                          "discount_value",
                          "shipping_cost",
                          "assigned_to"});
}

}  // namespace app
