#pragma once
// The purchasing screens' pages: requests for quotation, purchase orders and
// goods received notes.

namespace app {

namespace pages {
inline constexpr const char* kSelectPurchaseOrderView = "SelectPurchaseOrderView";
inline constexpr const char* kSelectRfqView = "SelectRfqView";
}  // namespace pages

// Arguments: the details "id"; PurchaseOrdersListView "rfqId",
// "businessPriceId", "embedded"; RfqsListView "businessPriceId", "embedded";
// GrnsListView "purchaseOrderId", "businessPriceId", "embedded";
// SelectRfqView "supplierId"; the forms "document" (the record to edit),
// "businessPrice", PurchaseOrderFormView "rfq", GrnFormView "purchaseOrder".
void registerPurchasingPages();

}  // namespace app
