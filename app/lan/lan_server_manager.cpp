#include "lan/lan_server_manager.h"

namespace app {

LanServerManager& LanServerManager::instance() {
    static LanServerManager* manager = new LanServerManager();
    return *manager;
}

void LanServerManager::initialize(std::function<void()> done) {
    // No business can be configured for the local network yet, so there is
    // nothing to start.
    if (done) done();
}

}  // namespace app
