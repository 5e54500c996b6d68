/*
 * Runs the given callback before returning, so callers must be ready for it synchronously.
 */
#include "notifications/services/push_notification_service.h"

namespace app {

void PushNotificationService::setup(std::function<void()> done) {
    if (done) done();
}

void PushNotificationService::checkForInitialMessage(std::function<void()> done) {
    if (done) done();
}

}  // namespace app
