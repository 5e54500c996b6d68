#include "lan_api_interceptor.h"

#include <QDebug>

namespace app {

LanApiInterceptor& LanApiInterceptor::instance() {
    static LanApiInterceptor interceptor;
    return interceptor;
}

void LanApiInterceptor::initialize(int64_t businessId) {
    businessId_ = businessId;
    // No till serves this one over the local network yet: every request of
    // the business takes the cloud road.
    mode_ = LanApiMode::cloud;
    qDebug().noquote() << QStringLiteral("LanApiInterceptor: cloud mode for business %1").arg(businessId);
}

bool LanApiInterceptor::shouldUseLan(const QString& method, const QString& path) const {
    if (mode_ == LanApiMode::cloud) return false;
    // No local route is served yet, so nothing leaves the cloud road.
    return false;
}

}  // namespace app
