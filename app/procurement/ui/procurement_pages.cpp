/*
 * Fills the page factory with the procurement pages: each page name gets a lambda that builds the
 * widget from the arguments it is given. The market category, dashboard and task pages are
 * registered here, while library, sales document, purchasing, form and invoice pages come from
 * their own registering functions, called from the same place. The lambdas read their arguments
 * and the current business when they are called, not at registration.
 */
#include "procurement/ui/procurement_pages.h"
#include "procurement/ui/purchasing_pages.h"
#include "procurement/ui/procurement_form_pages.h"
#include "procurement/ui/invoice_pages.h"

#include "widgets/listing_context.h"
#include "procurement/market_categories/ui/add_edit_market_category_view.h"
#include "procurement/market_categories/ui/market_categories_list_view.h"
#include "procurement/market_categories/ui/select_market_category_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "procurement/dashboard/procurement_dashboard.h"
#include "procurement/library/ui/library_pages.h"
#include "procurement/ui/sales_document_pages.h"
#include "procurement/tasks/procurement_tasks_list_view.h"

#include <nlohmann/json.hpp>

namespace app {

namespace procurement_pages_cpp {
// Argument "businessId"; the current business without one.
int64_t businessOf(const PageArgs& args) {
    // A missing argument or text that is not a number leaves ok false, and the current business is
    // used. A readable 0 is returned as 0, the same value that results when there is no current
    // business.
    bool ok = false;
    const qlonglong id = args.value(QStringLiteral("businessId")).toLongLong(&ok);
    return ok ? id : ListingContext::of(nullptr).businessId().value_or(0);
}

}  // namespace procurement_pages_cpp

using namespace procurement_pages_cpp;

void registerProcurementPages() {
    registerLibraryPages();
    PageFactory::registerPage(pages::kMarketCategoriesListView,
                              [](const PageArgs& args) { return new MarketCategoriesListView(businessOf(args)); });
    // Argument "json": the category to edit (its JSON text); none adds one.
    PageFactory::registerPage(pages::kAddEditMarketCategoryView, [](const PageArgs& args) -> QWidget* {
        const QString text = args.value(QStringLiteral("json")).toString();
        if (text.isEmpty()) return new AddEditMarketCategoryView(businessOf(args));
        // With exceptions turned off, malformed text gives a discarded value instead of throwing,
        // and the page is then null.
        const auto j = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
        if (j.is_discarded()) return nullptr;
        // Well-formed JSON can still fail to make a category. That also gives a null page, so a
        // broken edit request never opens as an empty add form.
        auto category = MarketCategory::fromJson(j);
        if (!category) return nullptr;
        return new AddEditMarketCategoryView(businessOf(args), std::move(*category));
    });
    PageFactory::registerPage(pages::kProcurementDashboard, [](const PageArgs& args) {
        return new ProcurementDashboard(args.value(QStringLiteral("showBackButton")).toBool());
    });
    PageFactory::registerPage(pages::kProcurementTasksListView, [](const PageArgs&) { return new ProcurementTasksListView; });
    registerSalesDocumentPages();
    PageFactory::registerPage(pages::kSelectMarketCategoryView,
                              [](const PageArgs& args) { return new SelectMarketCategoryView(businessOf(args)); });
    registerPurchasingPages();
    registerProcurementFormPages();
    registerInvoiceAndDeliveryNotePages();
}

}  // namespace app
