#include "offline/connectivity_service.h"

namespace app {

ConnectivityService& ConnectivityService::instance() {
    static ConnectivityService* service = new ConnectivityService();
    return *service;
}

void ConnectivityService::initialize(std::function<void()> done) {
    if (done) done();
}

}  // namespace app
