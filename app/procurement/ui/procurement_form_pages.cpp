/*
 * Registers the customer screens and the form and detail pages of call-offs, credit notes and
 * sales returns. The functions capture nothing, so what a page needs comes from its arguments or,
 * for the customer picker, from the current listing context. Details return null without an id,
 * while forms pass the optional id on.
 */
#include "procurement/ui/procurement_form_pages.h"

#include "widgets/listing_context.h"
#include "procurement/call_offs/call_off_views.h"
#include "procurement/credit_notes/credit_note_views.h"
#include "procurement/customers/add_edit_procurement_customer_view.h"
#include "procurement/customers/procurement_customer_detail_view.h"
#include "procurement/customers/procurement_customer_picker_view.h"
#include "procurement/sales_returns/sales_return_views.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_args.h"

#include <nlohmann/json.hpp>

namespace app {

void registerProcurementFormPages() {
    PageFactory::registerPage(pages::kProcurementCustomerPickerView, [](const PageArgs& args) {
        bool ok = false;
        // ok tells a real number from a missing or unreadable argument, which would both convert
        // to 0. The value "42" opens business 42; otherwise the current business is used, and 0
        // when there is none. The context is asked with null because no widget exists yet.
        const qlonglong id = args.value(QStringLiteral("businessId")).toLongLong(&ok);
        return new ProcurementCustomerPickerView(ok ? id : ListingContext::of(nullptr).businessId().value_or(0));
    });
    PageFactory::registerPage(pages::kAddEditProcurementCustomerView, [](const PageArgs& args) -> QWidget* {
        const QString text = args.value(QStringLiteral("json")).toString();
        // Missing and empty text are treated alike: the form opens with no customer.
        if (text.isEmpty()) return new AddEditProcurementCustomerView(std::nullopt);
        // The final false turns exceptions off, so malformed text gives a discarded value instead
        // of throwing out of the page function.
        const auto j = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
        auto customer = j.is_discarded() ? std::nullopt : ProcurementCustomer::fromJson(j);
        // Text that is not JSON and JSON that fromJson refuses both end here. Returning null keeps
        // a given but unreadable customer from opening as the empty form above.
        if (!customer) return nullptr;
        return new AddEditProcurementCustomerView(std::move(*customer));
    });
    // Argument "id": the customer.
    PageFactory::registerPage(pages::kProcurementCustomerDetailView, [](const PageArgs& args) -> QWidget* {
        const auto id = page_args::recordId(args, "id");
        // The id is tested before it is dereferenced, so a request without a customer gives null
        // instead of a view.
        return id ? new ProcurementCustomerDetailView(*id) : nullptr;
    });
    // The three forms: no "id" creates, an "id" edits that document.
    PageFactory::registerPage(pages::kCallOffFormView,
                              [](const PageArgs& args) { return new CallOffFormView(page_args::recordId(args, "id")); });
    PageFactory::registerPage(pages::kCreditNoteFormView,
                              [](const PageArgs& args) { return new CreditNoteFormView(page_args::recordId(args, "id")); });
    PageFactory::registerPage(pages::kSalesReturnFormView,
                              [](const PageArgs& args) { return new SalesReturnFormView(page_args::recordId(args, "id")); });
    // Their details: argument "id".
    PageFactory::registerPage(pages::kCallOffDetailView, [](const PageArgs& args) -> QWidget* {
        const auto id = page_args::recordId(args, "id");
        // Unlike the forms above, a detail has no meaning without a document, so a missing id
        // gives null; the two pages below follow the same rule.
        return id ? new CallOffDetailView(*id) : nullptr;
    });
    PageFactory::registerPage(pages::kCreditNoteDetailView, [](const PageArgs& args) -> QWidget* {
        const auto id = page_args::recordId(args, "id");
        return id ? new CreditNoteDetailView(*id) : nullptr;
    });
    PageFactory::registerPage(pages::kSalesReturnDetailView, [](const PageArgs& args) -> QWidget* {
        const auto id = page_args::recordId(args, "id");
        return id ? new SalesReturnDetailView(*id) : nullptr;
    });
}

}  // namespace app
