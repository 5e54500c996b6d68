/*
 * Ties page names to builders in the page factory. Builders that need a lead get it through
 * leadArg, which turns the "json" argument into a SalesLead or nothing. What nothing means depends
 * on the page: no page for details and engagements, a blank form for adding.
 */
#include "sales_leads/ui/sales_leads_pages.h"

#include "sales_leads/ui/add_edit_lead_view.h"
#include "sales_leads/ui/add_engagement_view.h"
#include "sales_leads/ui/lead_details_view.h"
#include "sales_leads/ui/sales_leads_dashboard_widget.h"
#include "sales_leads/ui/sales_leads_view.h"
#include "services_and_utils/ui/page_factory.h"

#include <nlohmann/json.hpp>

namespace app {

namespace sales_leads_pages_cpp {
// Parsing runs with exceptions off, so a missing argument or broken text gives a discarded value
// and then nullopt. Valid JSON that is not an object, such as "[]", ends the same way.
std::optional<SalesLead> leadArg(const PageArgs& args) {
    const auto j = nlohmann::ordered_json::parse(args.value(QStringLiteral("json")).toString().toStdString(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return SalesLead::fromJson(j);
}
}  // namespace sales_leads_pages_cpp

void registerSalesLeadsPages() {
    using namespace sales_leads_pages_cpp;
    PageFactory::registerPage(QStringLiteral("SalesLeadsView"), [](const PageArgs&) { return new SalesLeadsView; });
    // Without the module or the right there is no card at all.
    PageFactory::registerPage(QStringLiteral("SalesLeadsDashboardWidget"), [](const PageArgs&) -> QWidget* {
        // The explicit QWidget* return type is needed because this lambda returns both nullptr and
        // a widget pointer.
        if (!SalesLeadsDashboardWidget::allowedNow(nullptr)) return nullptr;
        return new SalesLeadsDashboardWidget;
    });
    PageFactory::registerPage(QStringLiteral("LeadDetailsView"), [](const PageArgs& args) -> QWidget* {
        auto lead = leadArg(args);
        return lead ? new LeadDetailsView(*lead) : nullptr;
    });
    PageFactory::registerPage(QStringLiteral("AddEditLeadView"), [](const PageArgs& args) -> QWidget* {
        // No lead is a valid case here: the form then opens as it does from
        // SalesLeadsView::addLead, which passes nullopt.
        return new AddEditLeadView(leadArg(args));
    });
    PageFactory::registerPage(QStringLiteral("AddEngagementView"), [](const PageArgs& args) -> QWidget* {
        auto lead = leadArg(args);
        return lead ? new AddEngagementView(*lead) : nullptr;
    });
}

}  // namespace app
