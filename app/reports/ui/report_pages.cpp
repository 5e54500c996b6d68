#include "reports/ui/report_pages.h"

#include "reports/ui/customer_report_pages.h"
#include "reports/ui/expenses_report_results_view.h"
#include "reports/ui/reports_dashboard_view.h"
#include "reports/ui/stock_report_view.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/screen_context.h"

#include <QPointer>
#include <QTimer>

namespace app {

bool mayGenerateReports(const QWidget* context) {
    const PermissionChecker rights = actingRights(context);
    return rights.isManager() || rights.isRole(QStringLiteral("director")) ||
           rights.hasPermission(QStringLiteral("can_generate_reports"));
}

bool openReportPage(QWidget* from, const char* pageName) {
    if (!mayGenerateReports(from)) {
        CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to generate reports"));
        return false;
    }
    NavigationService::push(from, PageFactory::create(QString::fromLatin1(pageName)));
    return true;
}

bool admitReportPage(QWidget* page) {
    if (mayGenerateReports(page)) return true;
    CommunicationServices::showErrorToast(QStringLiteral("You don't have permission to generate reports"));
    QPointer<QWidget> guard(page);
    QTimer::singleShot(0, page, [guard] {
        if (guard) NavigationService::pop(guard);
    });
    return false;
}

void registerReportPages() {
    PageFactory::registerPage(pages::kReportsDashboardView, [](const PageArgs&) { return new ReportsDashboardView; });
    PageFactory::registerPage(pages::kStockReportView, [](const PageArgs&) { return new StockReportView; });
    registerExpensesReportPages();
    registerCustomerReportPages();
}

}  // namespace app
