/*
 * Gives the page factory a maker for each of the four LAN screens, which reads what the screen
 * needs from the page arguments when it is opened.
 */
#include "lan/ui/lan_pages.h"

#include "lan/ui/lan_client_setup_view.h"
#include "lan/ui/lan_server_setup_view.h"
#include "lan/ui/lan_settings_view.h"
#include "lan/ui/lan_sync_progress_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerLanPages() {
    // A missing or non-numeric businessId becomes 0, as toLongLong gives. The makers copy this
    // lambda, since they outlive this function.
    auto business = [](const PageArgs& args) { return args.value(QStringLiteral("businessId")).toLongLong(); };
    PageFactory::registerPage(pages::kLanSettingsView, [business](const PageArgs& args) -> QWidget* {
        // An absent or empty name falls back to "Business".
        const QString name = args.value(QStringLiteral("businessName")).toString();
        return new LanSettingsView(business(args), name.isEmpty() ? QStringLiteral("Business") : name);
    });
    PageFactory::registerPage(pages::kLanServerSetupView,
                              [business](const PageArgs& args) -> QWidget* { return new LanServerSetupView(business(args)); });
    PageFactory::registerPage(pages::kLanClientSetupView,
                              [business](const PageArgs& args) -> QWidget* { return new LanClientSetupView(business(args)); });
    PageFactory::registerPage(pages::kLanSyncProgressView, [business](const PageArgs& args) -> QWidget* {
        return new LanSyncProgressView(business(args));
    });
}

}  // namespace app
