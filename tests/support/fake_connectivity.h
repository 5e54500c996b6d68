#pragma once
// The process-wide connectivity watch on a fake connectivity plug-in that
// lives as long as the test program; tests switch it between online,
// offline and a local-network link alone.

#include "embedding/binary_messenger.h"
#include "embedding/channels.h"
#include "offline/connectivity_service.h"
#include "services_and_utils/support/platform_channels.h"
#include "support/fake_channels.h"

#include <QCoreApplication>

namespace testsupport {

class FakeConnectivity {
public:
    static FakeConnectivity& instance() {
        static FakeConnectivity c;
        return c;
    }
    // Sets the internet and local-network flags and waits until they hold.
    bool set(bool internet, bool lan) {
        auto& service = app::ConnectivityService::instance();
        service.setLanConnected(lan);
        if (service.isOnline() != internet) {
            embedding::EncodableList kinds;
            kinds.emplace_back(std::string(internet ? "wifi" : "none"));
            changes.send(embedding::EncodableValue(kinds));
        }
        const bool ok = waitUntil([&] { return service.isOnline() == internet; });
        QCoreApplication::processEvents();
        return ok;
    }

private:
    FakeConnectivity() {
        check.on("check", [](const embedding::EncodableValue&) {
            embedding::EncodableList kinds;
            kinds.emplace_back(std::string("wifi"));
            return FakeAnswer::ok(embedding::EncodableValue(kinds));
        });
        auto* previous = app::platformMessenger();
        app::setPlatformMessenger(hub.appEnd());
        bool done = false;
        app::ConnectivityService::instance().initialize([&] { done = true; });
        waitUntil([&] { return done && changes.hasListener(); });
        app::setPlatformMessenger(previous);
    }
    embedding::MessengerHub hub;
    FakeChannel check{hub.nativeEnd(), embedding::channels::kConnectivity};
    FakeEventSource changes{hub.nativeEnd(), embedding::channels::kConnectivityChanges};
};

}  // namespace testsupport
