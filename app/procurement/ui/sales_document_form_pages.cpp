#include "procurement/ui/sales_document_pages.h"

#include "procurement/proforma_invoices/proforma_invoice_form_view.h"
#include "procurement/quotations/quotation_form_view.h"
#include "procurement/sales_orders/sales_order_form_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

namespace sales_document_form_pages_cpp {

// The document to edit: "id", else the id of the record in "document".
std::optional<int64_t> editedId(const PageArgs& args) {
    bool ok = false;
    const qlonglong id = args.value(QStringLiteral("id")).toLongLong(&ok);
    if (ok && id > 0) return id;
    const auto record = args.value(QStringLiteral("document")).value<SharedProcurementDocument>();
    return record ? record->id : std::nullopt;
}

SharedBusinessPrice listingOf(const PageArgs& args) {
    return args.value(QStringLiteral("businessPrice")).value<SharedBusinessPrice>();
}

}  // namespace sales_document_form_pages_cpp

using namespace sales_document_form_pages_cpp;

// Arguments: "id" or "document" edits; otherwise "businessPrice" (quotation,
// sales order) gives the first line and "quotation" (proforma) the source.
void registerSalesDocumentFormPages() {
    PageFactory::registerPage(pages::kQuotationFormView,
                              [](const PageArgs& args) { return new QuotationFormView(editedId(args), listingOf(args)); });
    PageFactory::registerPage(pages::kProformaInvoiceFormView, [](const PageArgs& args) {
        return new ProformaInvoiceFormView(editedId(args), args.value(QStringLiteral("quotation")).value<SharedProcurementDocument>());
    });
    PageFactory::registerPage(pages::kSalesOrderFormView,
                              [](const PageArgs& args) { return new SalesOrderFormView(editedId(args), listingOf(args)); });
}

}  // namespace app
