/*
 * Registers two creators with PageFactory, so that other code gets the notifications list or the
 * bell by page name alone; the list takes no notice of its arguments, the bell reads one.
 */
#include "notifications/ui/notification_pages.h"

#include "notifications/ui/notifications_button.h"
#include "notifications/ui/notifications_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerNotificationPages() {
    PageFactory::registerPage(pages::kNotificationsView, [](const PageArgs&) { return new NotificationsView; });
    // Argument: "onDark" (true on a coloured header).
    PageFactory::registerPage(pages::kNotificationsButton, [](const PageArgs& args) {
        return new NotificationsButton(nullptr, args.value(QStringLiteral("onDark")).toBool());
    });
}

}  // namespace app
