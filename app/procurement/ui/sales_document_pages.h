#pragma once
// The quotation, proforma invoice and sales order screens in the page
// factory: their lists, details, forms and the quotation picker.

namespace app {

void registerSalesDocumentPages();
// The three forms (sales_document_form_pages.cpp).
void registerSalesDocumentFormPages();

}  // namespace app
