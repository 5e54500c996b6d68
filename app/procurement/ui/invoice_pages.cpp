/*
 * Registers the delivery note and invoice screens under their page names, with a function for each
 * that turns the untyped page arguments into constructor arguments. Detail pages need an id and
 * give null without one, while the forms take an optional id from editedId, since they can also
 * open without a document.
 */
#include "procurement/ui/invoice_pages.h"

#include "widgets/listing_context.h"
#include "procurement/delivery_notes/delivery_note_detail_view.h"
#include "procurement/delivery_notes/delivery_note_form_view.h"
#include "procurement/invoices/invoices_list_view.h"
#include "procurement/invoices/procurement_invoice_detail_view.h"
#include "procurement/invoices/procurement_invoice_form_view.h"
#include "procurement/widgets/sales_document_detail.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_args.h"

namespace app {

namespace invoice_pages_cpp {

// The document to edit: its "id", else the id of the record given.
std::optional<int64_t> editedId(const PageArgs& args) {
    // An explicit "id" wins over the record: "id" 5 with a document whose id is 8 edits 5.
    if (const auto id = page_args::recordId(args, "id")) return id;
    // A missing argument or one of another type converts to a null pointer, which the next line
    // tests before reading the id.
    const auto record = args.value(QStringLiteral("document")).value<SharedProcurementDocument>();
    return record ? record->id : std::nullopt;
}

}  // namespace invoice_pages_cpp

using namespace invoice_pages_cpp;

void registerInvoiceAndDeliveryNotePages() {
    PageFactory::registerPage(pages::kDeliveryNoteFormView,
                              [](const PageArgs& args) { return new DeliveryNoteFormView(editedId(args)); });
    PageFactory::registerPage(pages::kDeliveryNoteDetailView, [](const PageArgs& args) -> QWidget* {
        const auto id = page_args::recordId(args, "id");
        // With no id there is nothing to load, so no view is made; callers must allow for a null
        // page.
        return id ? new DeliveryNoteDetailView(*id) : nullptr;
    });
    PageFactory::registerPage(pages::kProcurementInvoiceFormView, [](const PageArgs& args) {
        // Without this argument the listing is a null pointer and the form opens without one.
        const auto listing = args.value(QStringLiteral("businessPrice")).value<SharedBusinessPrice>();
        return new ProcurementInvoiceFormView(editedId(args), listing);
    });
    PageFactory::registerPage(pages::kProcurementInvoiceDetailView, [](const PageArgs& args) -> QWidget* {
        const auto id = page_args::recordId(args, "id");
        return id ? new ProcurementInvoiceDetailView(*id) : nullptr;
    });
    PageFactory::registerPage(pages::kInvoicesListView, [](const PageArgs& args) {
        // A missing "embedded" reads as false, so the list is not embedded unless asked.
        return new InvoicesListView(args.value(QStringLiteral("embedded")).toBool(), page_args::recordId(args, "customerId"),
                                    page_args::recordId(args, "businessPriceId"));
    });
}

}  // namespace app
