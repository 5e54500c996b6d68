/*
 * Ties the page names of the business area to functions that build the pages, so other code can
 * open them through PageFactory by name alone. It has to run before one of these names is asked
 * for.
 */
#include "business_pages.h"

#include "business/business.h"
#include "business/setup/ui/new_no_businesses_page.h"
#include "business/setup/ui/step1_business_details.h"
#include "business/ui/business_details_page.h"
#include "business/ui/business_settings_view.h"
#include "business/ui/edit_business_view.h"
#include "l10n/app_localizations.h"
#include "language/locale_controller.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "widgets/back_bar.h"
#include "widgets/proceed_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

void registerBusinessPages() {
    PageFactory::registerPage(pages::kNewNoBusinessesPage, [](const PageArgs&) { return new NewNoBusinessesPage; });
    PageFactory::registerPage(pages::kStep1BusinessDetails, [](const PageArgs&) { return new Step1BusinessDetails; });
    PageFactory::registerPage(pages::kBusinessSettingsView, [](const PageArgs&) { return new BusinessSettingsView; });
    // Argument: "business" (std::shared_ptr<const Business>, may be empty).
    PageFactory::registerPage(pages::kBusinessDetailsPage, [](const PageArgs& args) {
        // A missing argument, or one of another type, converts to an empty pointer, which is
        // passed on to the page.
        return new BusinessDetailsPage(args.value(QStringLiteral("business")).value<std::shared_ptr<const Business>>());
    });
    // Editing needs a business, so without one the builder returns null instead of a page. The two
    // different return types are why the lambda spells out QWidget*.
    PageFactory::registerPage(pages::kEditBusinessView, [](const PageArgs& args) -> QWidget* {
        auto business = args.value(QStringLiteral("business")).value<std::shared_ptr<const Business>>();
        if (!business) return nullptr;
        return new EditBusinessView(business);
    });
}

}  // namespace app
