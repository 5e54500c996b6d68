#pragma once
// Push messages do not exist on this platform: no device token, no topic,
// no initial message. The business list still creates the service and calls
// both operations once, and both complete at once doing nothing.

#include <functional>

namespace app {

class PushNotificationService {
public:
    PushNotificationService() = default;
    void setup(std::function<void()> done = {});
    void checkForInitialMessage(std::function<void()> done = {});
};

}  // namespace app
