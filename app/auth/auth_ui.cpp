/*
 * Finds the current-business holder of the root a widget sits in, and registers the splash,
 * sign-in and business list pages so that the page factory can build them by name.
 */
#include "auth_ui.h"

#include "auth/login_page.h"
#include "business/ui/all_my_businesses_view.h"
#include "business/entity_management.h"
#include "services_and_utils/ui/my_app.h"
#include "onboarding/splash_screen_view.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

namespace app {

EntityManagement* entitiesOf(const QWidget* context) {
    // A widget outside a root gives null, which signOut() takes as having no business to empty.
    MyApp* root = MyApp::of(context);
    return root ? root->holder<EntityManagement>() : nullptr;
}

void registerOnboardingAndAuthPages() {
    PageFactory::registerPage(pages::kSplashScreenView, [](const PageArgs&) { return new SplashScreenView; });
    PageFactory::registerPage(pages::kLoginPage, [](const PageArgs& args) {
        LoginPage::Options o;
        o.closable = args.value(QStringLiteral("closable")).toBool();
        o.onSignedIn = args.value(QStringLiteral("onSignedIn")).value<PageAction>();
        return new LoginPage(o);
    });
    PageFactory::registerPage(pages::kAllMyBusinessesView, [](const PageArgs&) { return new AllMyBusinessesView; });
}

}  // namespace app
