/*
 * Ties each customer report page name to a function that builds the page from a map of named
 * arguments, turning absent entries into empty optionals or default values.
 */
#include "reports/ui/customer_report_pages.h"

#include "business_user/business_user.h"
#include "reports/ui/customers_report_view.h"
#include "reports/ui/user_payments_report_filter_bottom_sheet.h"
#include "reports/ui/user_payments_report_results_view.h"
#include "reports/ui/user_reports_tab.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

// Has to run before one of these pages is created by its name.
void registerCustomerReportPages() {
    PageFactory::registerPage(pages::kCustomersReportView, [](const PageArgs&) { return new CustomersReportView; });
    // The hub's page closes with its filter as the page's result.
    PageFactory::registerPage(pages::kUserPaymentsReportFilterBottomSheet, [](const PageArgs& args) {
        // Presence is tested on the variant itself, so an empty name that was passed stays
        // distinct from no name.
        const QVariant name = args.value(QStringLiteral("userName"));
        return new UserPaymentsReportFilterBottomSheet(name.isValid() ? std::optional<QString>(name.toString()) : std::nullopt);
    });
    PageFactory::registerPage(pages::kUserPaymentsReportResultsView, [](const PageArgs& args) {
        // An absent filter entry yields a default-built filter.
        const QVariant id = args.value(QStringLiteral("userId")), name = args.value(QStringLiteral("userName"));
        return new UserPaymentsReportResultsView(args.value(QStringLiteral("filter")).value<UserPaymentsReportFilter>(),
                                                 id.isValid() ? std::optional<int64_t>(id.toLongLong()) : std::nullopt,
                                                 name.isValid() ? std::optional<QString>(name.toString()) : std::nullopt);
    });
    PageFactory::registerPage(pages::kUserReportsTab, [](const PageArgs& args) {
        // No optional is used here: an absent id becomes 0, an absent name an empty string and an
        // absent member a null pointer.
        return new UserReportsTab(args.value(QStringLiteral("userId")).toLongLong(), args.value(QStringLiteral("name")).toString(),
                                  args.value(QStringLiteral("member")).value<std::shared_ptr<const BusinessUser>>());
    });
}

}  // namespace app
