#include "offline/offline_service.h"

namespace app {

OfflineService& OfflineService::instance() {
    static OfflineService* service = new OfflineService();
    return *service;
}

void OfflineService::cancelAllDownloads() { downloadsCancelled_ = true; }

void OfflineService::clearDownloadsCancelled() { downloadsCancelled_ = false; }

}  // namespace app
