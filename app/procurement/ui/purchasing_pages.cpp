/*
 * Registers the list, picker, detail and form pages for purchase orders, requests for quotation
 * and goods received notes. Each lambda translates loosely typed page arguments into constructor
 * parameters. Lists and pickers open with or without their filters, detail pages need a record id
 * and are null without one, and forms receive whole records through the arguments instead of ids.
 */
#include "procurement/ui/purchasing_pages.h"

#include "widgets/listing_context.h"
#include "procurement/grns/grn_detail_view.h"
#include "procurement/grns/grn_form_view.h"
#include "procurement/grns/grns_list_view.h"
#include "procurement/purchase_orders/purchase_order_detail_view.h"
#include "procurement/purchase_orders/purchase_order_form_view.h"
#include "procurement/purchase_orders/purchase_orders_list_view.h"
#include "procurement/rfqs/rfq_detail_view.h"
#include "procurement/rfqs/rfq_form_view.h"
#include "procurement/rfqs/rfqs_list_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_args.h"

namespace app {

namespace purchasing_pages_cpp {
// A missing argument is an invalid variant, whose toBool() is false, so a list counts as not
// embedded unless the caller says so.
bool embeddedArg(const PageArgs& args) { return args.value(QStringLiteral("embedded")).toBool(); }
}  // namespace purchasing_pages_cpp

using namespace purchasing_pages_cpp;

void registerPurchasingPages() {
    PageFactory::registerPage(pages::kPurchaseOrdersListView, [](const PageArgs& a) {
        // The record ids are passed on unchecked, so the list also opens when one or both are
        // missing. Their order matters: the request for quotation comes first, then the listing.
        return new PurchaseOrdersListView(page_args::recordId(a, "rfqId"), page_args::recordId(a, "businessPriceId"), embeddedArg(a));
    });
    PageFactory::registerPage(pages::kRfqsListView,
                              [](const PageArgs& a) { return new RfqsListView(page_args::recordId(a, "businessPriceId"), embeddedArg(a)); });
    PageFactory::registerPage(pages::kGrnsListView, [](const PageArgs& a) {
        return new GrnsListView(page_args::recordId(a, "purchaseOrderId"), page_args::recordId(a, "businessPriceId"), embeddedArg(a));
    });
    PageFactory::registerPage(pages::kSelectPurchaseOrderView, [](const PageArgs&) { return new SelectPurchaseOrderView; });
    PageFactory::registerPage(pages::kSelectRfqView, [](const PageArgs& a) { return new SelectRfqView(page_args::recordId(a, "supplierId")); });
    PageFactory::registerPage(pages::kPurchaseOrderDetailView, [](const PageArgs& a) -> QWidget* {
        const auto id = page_args::recordId(a, "id");
        // There is no detail screen without a record, so a missing id gives a null page and the id
        // is dereferenced only after this test.
        return id ? new PurchaseOrderDetailView(*id) : nullptr;
    });
    PageFactory::registerPage(pages::kRfqDetailView, [](const PageArgs& a) -> QWidget* {
        const auto id = page_args::recordId(a, "id");
        return id ? new RfqDetailView(*id) : nullptr;
    });
    PageFactory::registerPage(pages::kGrnFormView, [](const PageArgs& a) {
        GrnFormView::Inputs in;
        // value<T>() gives a default-constructed T when the argument is missing or cannot be
        // converted. The caller must therefore store exactly this shared type in the variant; a
        // record wrapped in another type arrives as if none had been passed.
        in.note = a.value(QStringLiteral("document")).value<SharedGrn>();
        in.order = a.value(QStringLiteral("purchaseOrder")).value<SharedPurchaseOrder>();
        in.listing = a.value(QStringLiteral("businessPrice")).value<SharedBusinessPrice>();
        return new GrnFormView(std::move(in));
    });
    PageFactory::registerPage(pages::kGrnDetailView, [](const PageArgs& a) -> QWidget* {
        const auto id = page_args::recordId(a, "id");
        return id ? new GrnDetailView(*id) : nullptr;
    });
    PageFactory::registerPage(pages::kPurchaseOrderFormView, [](const PageArgs& a) {
        PurchaseOrderFormView::Inputs in;
        // The three inputs are independent here: a document to edit, a request for quotation and a
        // listing are each read by name, and nothing is rejected when several or none are given.
        // Which one counts is left to the form.
        in.document = a.value(QStringLiteral("document")).value<SharedPurchaseOrder>();
        in.rfq = a.value(QStringLiteral("rfq")).value<SharedRfq>();
        in.listing = a.value(QStringLiteral("businessPrice")).value<SharedBusinessPrice>();
        return new PurchaseOrderFormView(std::move(in));
    });
    PageFactory::registerPage(pages::kRfqFormView, [](const PageArgs& a) {
        // Both arguments may be absent, in which case the form gets two default-constructed
        // values.
        return new RfqFormView(a.value(QStringLiteral("document")).value<SharedRfq>(),
                               a.value(QStringLiteral("businessPrice")).value<SharedBusinessPrice>());
    });
}

}  // namespace app
