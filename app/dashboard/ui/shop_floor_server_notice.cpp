/*
 * Shows a warning line while the LAN configuration makes this till the server of its business and
 * no server is running or starting for it. refresh() works that out from the configuration and the
 * server manager, once at construction and again at each changed signal.
 */
#include "dashboard/ui/shop_floor_server_notice.h"

#include "lan/lan_server_manager.h"
#include "lan/models/lan_config_service.h"
#include "theming/palette.h"

#include <QLabel>
#include <QVBoxLayout>

namespace app {

ShopFloorServerNotice::ShopFloorServerNotice(int64_t businessId, QWidget* parent)
    : QWidget(parent), businessId_(businessId) {
    setObjectName(QStringLiteral("shopFloorServerNotice"));
    auto column = new QVBoxLayout(this);
    column->setContentsMargins(10, 8, 10, 0);
    auto text = new QLabel(QStringLiteral("The shop floor has no server: this till serves it, but its server is "
                                          "stopped, so the other tills cannot sell through it. Start it in LAN "
                                          "settings; with Auto-start server ticked it starts whenever the program "
                                          "opens."),
                           this);
    text->setObjectName(QStringLiteral("shopFloorServerNoticeText"));
    text->setWordWrap(true);
    text->setStyleSheet(palette::noticeStyle());
    column->addWidget(text);
    connect(&LanServerManager::instance(), &LanServerManager::changed, this, &ShopFloorServerNotice::refresh);
    // The signal reports changes only, so the state at opening has to be read here.
    refresh();
}

void ShopFloorServerNotice::refresh() {
    const LanServerManager& manager = LanServerManager::instance();
    const bool serving = LanConfigService::instance().getConfig(businessId_).role == LanRole::server;
    // Starting counts as having one: the start's own outcome is said where it was asked.
    const bool up = manager.isStarting() || (manager.isRunning() && manager.currentBusinessId() == businessId_);
    // Kept apart from isVisible(), which is also false while the page around the notice is hidden.
    says_ = serving && !up;
    setVisible(says_);
}

}  // namespace app
