#pragma once
// The purchasing screens' pages: requests for quotation, purchase orders and
// goods received notes.

#include "procurement/ui/shared/purchasing_page_names.h"

namespace app {

// Arguments: the details "id"; PurchaseOrdersListView "rfqId",
// "businessPriceId", "embedded"; RfqsListView "businessPriceId", "embedded";
// GrnsListView "purchaseOrderId", "businessPriceId", "embedded";
// SelectRfqView "supplierId"; the forms "document" (the record to edit),
// "businessPrice", PurchaseOrderFormView "rfq", GrnFormView "purchaseOrder".
void registerPurchasingPages();

}  // namespace app
