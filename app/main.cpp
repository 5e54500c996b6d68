// Entry point of the application library.

#include "app_start.h"
#include "embedding/app_entry.h"
#include "embedding/engine_view.h"
#include "root_page.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "services_and_utils/platform_channels.h"

#include <QCoreApplication>
#include <QPointer>

extern "C" __attribute__((visibility("default"))) bool tavu_app_main(const embedding::AppStartContext* context) {
    if (!context || !context->messenger || !context->view) return false;
    app::setPlatformMessenger(context->messenger);
    // The logo page stands in for the splash screen until that screen registers.
    if (!app::PageFactory::isRegistered(app::pages::kSplashScreenView))
        app::PageFactory::registerPage(app::pages::kSplashScreenView, [](const app::PageArgs&) { return new app::RootPage(); });

    QPointer<embedding::EngineView> view(context->view);
    app::StartupContext start;
    start.assetsDir = QString::fromStdString(context->assetsDir);
    start.showRoot = [view](QWidget* root) {
        if (view) view->setContent(root);
        else delete root;
    };
    app::startApplication(start, QCoreApplication::instance());
    return true;
}
