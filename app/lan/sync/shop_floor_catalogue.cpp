#include "lan/sync/shop_floor_catalogue.h"

#include "lan/lan_api_interceptor.h"
#include "offline/offline_service.h"

#include <QTimer>

namespace app {

ShopFloorCatalogue& ShopFloorCatalogue::instance() {
    static ShopFloorCatalogue* keeper = new ShopFloorCatalogue();
    return *keeper;
}

void ShopFloorCatalogue::start(LanApiInterceptor& interceptor) {
    if (interceptor_) return;
    interceptor_ = &interceptor;
    connect(&interceptor, &LanApiInterceptor::availabilityChanged, this, &ShopFloorCatalogue::check);
    connect(&interceptor, &LanApiInterceptor::modeChanged, this, &ShopFloorCatalogue::check);
    check();
}

void ShopFloorCatalogue::check() {
    if (!interceptor_) return;
    const std::optional<int64_t> business = interceptor_->businessId();
    const LanApiMode mode = interceptor_->mode();
    const bool linked = mode == LanApiMode::lanClient && interceptor_->isLanAvailable();
    const bool serving = mode == LanApiMode::lanServer;
    const bool sameBusiness = business == businessId_;
    // Only a link that has just come up, or a role just taken, asks again.
    const bool due = business && ((linked && !(sameBusiness && clientLinked_)) || (serving && !(sameBusiness && serving_)));
    businessId_ = business;
    clientLinked_ = linked;
    serving_ = serving;
    if (due) refresh(*business);
}

void ShopFloorCatalogue::refresh(int64_t businessId) {
    if (businessId_ != businessId || !(clientLinked_ || serving_)) return;  // the link or role has gone since
    // Another download of the business is under way (one begun before the
    // link came up goes to the back end): this one follows it.
    if (OfflineService::instance().isDownloadInProgress(businessId)) {
        QTimer::singleShot(kRetry, this, [this, businessId] { refresh(businessId); });
        return;
    }
    OfflineService::instance().refreshSavedCatalogue(businessId);
}

}  // namespace app
