#include "dashboard/ui/menu_pages.h"

#include "dashboard/ui/menu_page.h"
#include "language/ui/language_page.h"
#include "services_and_utils/support/communication_services.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

void registerMenuPages() {
    // Argument: "showBackButton" (the business was opened from the list).
    PageFactory::registerPage(pages::kMenuPage, [](const PageArgs& args) {
        return new MenuPage(args.value(QStringLiteral("showBackButton")).toBool());
    });
    if (!PageFactory::isRegistered(pages::kLanguagePage))
        PageFactory::registerPage(pages::kLanguagePage, [](const PageArgs&) {
            // The page stack closes it on its close request; its toast is shown here.
            auto page = new LanguagePage;
            QObject::connect(page, &LanguagePage::infoToastRequested, page,
                             [](const QString& text) { CommunicationServices::showInfoToast(text); });
            return page;
        });
}

}  // namespace app
