// Entry point of the application library.

#include "embedding/app_entry.h"
#include "embedding/engine_view.h"
#include "root_page.h"
#include "services_and_utils/platform_channels.h"

#include <QLabel>
#include <QPixmap>

extern "C" __attribute__((visibility("default"))) bool tavu_app_main(const embedding::AppStartContext* context) {
    if (!context || !context->messenger || !context->view) return false;
    app::setPlatformMessenger(context->messenger);
    auto page = new app::RootPage();
    if (auto logo = qobject_cast<QLabel*>(page->property("logoLabel").value<QObject*>())) {
        QPixmap pix(QString::fromStdString(context->assetsDir) + "/images/korvo_logo.png");
        if (!pix.isNull()) logo->setPixmap(pix.scaled(160, 160, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    context->view->setContent(page);
    return true;
}
