/*
 * Ties three page names to functions that build the matching widgets.
 */
#include "end_of_day_report/ui/eod_report_pages.h"

#include "end_of_day_report/ui/eod_report_dashboard_widget.h"
#include "end_of_day_report/ui/eod_report_settings_view.h"
#include "end_of_day_report/ui/eod_report_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "end_of_day_report/ui/shared/eod_page_names.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerEndOfDayReportPages() {
    // The page arguments are ignored, and each call makes a new widget without a parent, so
    // whoever asks for the page has to give it an owner.
    PageFactory::registerPage(pages::kEODReportDashboardWidget, [](const PageArgs&) { return new EODReportDashboardWidget; });
    PageFactory::registerPage(eod_pages::kEODReportView, [](const PageArgs&) { return new EODReportView; });
    PageFactory::registerPage(eod_pages::kEODReportSettingsView, [](const PageArgs&) { return new EODReportSettingsView; });
}

}  // namespace app
