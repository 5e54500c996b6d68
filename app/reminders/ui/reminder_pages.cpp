#include "reminders/ui/reminder_pages.h"

#include "reminders/ui/add_edit_reminder_view.h"
#include "reminders/ui/reminder_details_view.h"
#include "reminders/ui/reminders_dashboard_widget.h"
#include "reminders/ui/reminders_view.h"
#include "services_and_utils/ui/page_factory.h"

#include <nlohmann/json.hpp>

namespace app {

namespace reminder_pages_cpp {
std::optional<Reminder> reminderArg(const PageArgs& args) {
    const auto j = nlohmann::ordered_json::parse(args.value(QStringLiteral("json")).toString().toStdString(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    return Reminder::fromJson(j);
}
}  // namespace reminder_pages_cpp

void registerReminderPages() {
    using namespace reminder_pages_cpp;
    PageFactory::registerPage(QStringLiteral("RemindersView"), [](const PageArgs&) { return new RemindersView; });
    // Without the module or "can_view_reminders" there is no card at all.
    PageFactory::registerPage(QStringLiteral("RemindersDashboardWidget"), [](const PageArgs&) -> QWidget* {
        if (!RemindersDashboardWidget::allowedNow(nullptr)) return nullptr;
        return new RemindersDashboardWidget;
    });
    PageFactory::registerPage(QStringLiteral("AddEditReminderView"), [](const PageArgs& args) -> QWidget* {
        return new AddEditReminderView(reminderArg(args));
    });
    PageFactory::registerPage(QStringLiteral("ReminderDetailsView"), [](const PageArgs& args) -> QWidget* {
        auto r = reminderArg(args);
        return r ? new ReminderDetailsView(*r) : nullptr;
    });
}

}  // namespace app
