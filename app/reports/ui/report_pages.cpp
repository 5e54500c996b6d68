/*
 * Ties report page names to functions that build the pages, so that navigation can open them by
 * name. The two pages made here ignore their arguments; the expenses and customer reports register
 * their own.
 */
#include "reports/ui/report_pages.h"

#include "reports/ui/customer_report_pages.h"
#include "reports/ui/expenses_report_results_view.h"
#include "reports/ui/reports_dashboard_view.h"
#include "reports/ui/stock_report_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerReportPages() {
    PageFactory::registerPage(pages::kReportsDashboardView, [](const PageArgs&) { return new ReportsDashboardView; });
    PageFactory::registerPage(pages::kStockReportView, [](const PageArgs&) { return new StockReportView; });
    registerExpensesReportPages();
    registerCustomerReportPages();
}

}  // namespace app
