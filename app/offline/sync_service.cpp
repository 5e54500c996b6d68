#include "offline/sync_service.h"

namespace app {

SyncService& SyncService::instance() {
    static SyncService* service = new SyncService();
    return *service;
}

void SyncService::initialize() {}

}  // namespace app
