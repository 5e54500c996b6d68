/*
 * Shows a centred notice that the local-network client mode is still to come, with one button that
 * leads out of it. The button clears the saved mode and then replaces this page with a fresh gate,
 * so the choice of mode can be made again.
 */
#include "lan_coming_soon_view.h"

#include "pos_mode/services/desktop_mode_service.h"
#include "pos_mode/ui/desktop_mode_gate.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "theming/app_theme.h"
#include "theming/icons.h"
#include "widgets/proceed_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

LanComingSoonView::LanComingSoonView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("lanComingSoonView"));
    auto outer = new QHBoxLayout(this);
    auto box = new QWidget(this);
    // The box is capped at 500 pixels and Qt centres it in a wider window; the stretches at the
    // top and bottom of the column do the same vertically.
    box->setMaximumWidth(500);
    outer->addWidget(box);
    auto column = new QVBoxLayout(box);
    column->addStretch();
    auto icon = new QLabel(box);
    icon->setPixmap(icons::pixmap(icons::Glyph::Wifi, AppTheme::brandGreen(), 96));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    auto title = new QLabel(QStringLiteral("LAN-Client Mode"), box);
    title->setStyleSheet(QStringLiteral("font-size:22pt;font-weight:bold;"));
    auto soon = new QLabel(QStringLiteral("Coming Soon"), box);
    soon->setStyleSheet(QStringLiteral("color:#00AD30;font-weight:600;"));
    auto text = new QLabel(QStringLiteral("This mode will allow fully offline operation with one server PC and multiple client PCs on a local network. Perfect for locations with no internet connectivity."), box);
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color:grey;"));
    for (QLabel* l : {title, soon, text}) {
        l->setAlignment(Qt::AlignCenter);
        column->addWidget(l);
    }
    // The lambda may hold this, because the button is a descendant of the view and is destroyed
    // with it.
    auto back = new ProceedButton({.label = QStringLiteral("← Choose Different Mode"),
                                   .onTap = [this] { chooseDifferentMode(); },
                                   .outlined = true},
                                  box);
    back->setObjectName(QStringLiteral("chooseDifferentMode"));
    column->addWidget(back);
    column->addStretch();
}

void LanComingSoonView::chooseDifferentMode() {
    // The mode is cleared before the gate is created. If the save fails, the page simply stays and
    // the button can be pressed again.
    if (!DesktopModeService::instance().setMode(DesktopMode::notConfigured).ok()) return;
    NavigationService::pushReplacement(this, new DesktopModeGate(PageFactory::create(pages::kAllMyBusinessesView)));
}

}  // namespace app
