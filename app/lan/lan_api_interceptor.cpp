#include "lan_api_interceptor.h"

namespace app {

LanApiInterceptor& LanApiInterceptor::instance() {
    static LanApiInterceptor interceptor;
    return interceptor;
}

bool LanApiInterceptor::shouldUseLan(const QString& method, const QString& path) const {
    if (mode_ == LanApiMode::cloud) return false;
    // No local route is served yet, so nothing leaves the cloud road.
    return false;
}

}  // namespace app
