// Entry point of the application library.

#include "embedding/app_entry.h"
#include "embedding/engine_view.h"
#include "my_app.h"
#include "root_page.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "services_and_utils/platform_channels.h"
#include "services_and_utils/ui_services.h"

extern "C" __attribute__((visibility("default"))) bool tavu_app_main(const embedding::AppStartContext* context) {
    if (!context || !context->messenger || !context->view) return false;
    app::setPlatformMessenger(context->messenger);
    app::UIServices::setAssetsDir(QString::fromStdString(context->assetsDir));
    // The logo page stands in for the splash screen until that screen registers.
    if (!app::PageFactory::isRegistered(app::pages::kSplashScreenView))
        app::PageFactory::registerPage(app::pages::kSplashScreenView, [](const app::PageArgs&) { return new app::RootPage(); });
    context->view->setContent(new app::MyApp());
    return true;
}
