#include "desktop_mode_gate.h"

#include "pos_mode/services/desktop_mode_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"

#include <QVBoxLayout>

namespace app {

DesktopModeGate::DesktopModeGate(QWidget* page, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("desktopModeGate"));
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QWidget* child = page;
    if (DesktopModeService::instance().getMode() == DesktopMode::notConfigured &&
        PageFactory::isRegistered(pages::kModeSelectionView)) {
        delete page;
        child = PageFactory::create(pages::kModeSelectionView);
    }
    if (child) layout->addWidget(child);
    shown_ = child;
}

}  // namespace app
