#pragma once
// The delivery note and invoice screens in the page factory. Arguments:
// the details "id"; the forms "id" (the document to edit; a "document"
// record given with it is read again from the back end), the invoice form
// "businessPrice" (its first line); InvoicesListView "embedded",
// "customerId", "businessPriceId".

namespace app {
void registerInvoiceAndDeliveryNotePages();
}  // namespace app
