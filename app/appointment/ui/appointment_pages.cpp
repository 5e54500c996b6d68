/*
 * Hands PageFactory two makers, each of which ignores its arguments and creates a new widget per
 * call; registerAppointmentPages() has to run before either page is asked for by name.
 */
#include "appointment/ui/appointment_pages.h"

#include "appointment/ui/appointments_dashboard_widget.h"
#include "appointment/ui/appointments_list_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerAppointmentPages() {
    PageFactory::registerPage(pages::kAppointmentsDashboardWidget, [](const PageArgs&) { return new AppointmentsDashboardWidget; });
    PageFactory::registerPage(QStringLiteral("AppointmentsListView"), [](const PageArgs&) { return new AppointmentsListView; });
}

}  // namespace app
