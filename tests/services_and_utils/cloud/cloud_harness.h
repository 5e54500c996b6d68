#pragma once
// One engine's worth of cloud plug-ins on a fresh messenger hub, with the
// application's clients on its other end. A second harness in the same
// temporary home is the program started again.

#include "embedding/binary_messenger.h"
#include "embedding/plugin_registrar.h"
#include "plugins/cloud_auth/cloud_auth_plugin.h"
#include "plugins/cloud_core/cloud_core_plugin.h"
#include "plugins/cloud_documents/cloud_documents_plugin.h"
#include "plugins/cloud_storage/cloud_storage_plugin.h"
#include "services_and_utils/cloud/cloud_auth.h"
#include "services_and_utils/cloud/cloud_core.h"
#include "services_and_utils/cloud/cloud_documents.h"
#include "services_and_utils/cloud/cloud_storage.h"
#include "support/fake_channels.h"
#include "support/fake_cloud.h"
#include "support/fake_cloud_options.h"

#include <memory>
#include <optional>
#include <vector>

namespace testsupport {

// Starts a call and waits for its reply.
inline app::CloudReply await(const std::function<void(app::CloudCallback)>& start, int timeoutMs = 5000) {
    std::optional<app::CloudReply> reply;
    start([&](const app::CloudReply& r) { reply = r; });
    if (!waitUntil([&] { return reply.has_value(); }, timeoutMs))
        return app::CloudReply::failure("test-timeout", "No reply");
    return *reply;
}

// Unordered comparison of JSON values (the channel sorts map keys).
inline bool sameJson(const nlohmann::ordered_json& a, const nlohmann::ordered_json& b) {
    return nlohmann::json::parse(a.dump()) == nlohmann::json::parse(b.dump());
}

class CloudHarness {
public:
    CloudHarness() {
        using Register = void (*)(embedding::PluginRegistrar*);
        for (auto [name, reg] : {std::pair<const char*, Register>{"cloud_documents", registerCloudDocumentsPlugin},
                                 {"cloud_auth", registerCloudAuthPlugin},
                                 {"cloud_core", registerCloudCorePlugin},
                                 {"cloud_storage", registerCloudStoragePlugin}}) {
            registrars_.push_back(std::make_unique<embedding::PluginRegistrar>(name, hub_.nativeEnd(), nullptr, &hub_));
            reg(registrars_.back().get());
        }
    }
    embedding::BinaryMessenger* messenger() { return hub_.appEnd(); }
    // Where fake handlers of other plug-ins register.
    embedding::BinaryMessenger* nativeEnd() { return hub_.nativeEnd(); }
    app::CloudAuth* auth() { return app::CloudAuth::forMessenger(hub_.appEnd()); }
    app::CloudDocuments* documents() { return app::CloudDocuments::forMessenger(hub_.appEnd()); }
    app::CloudStorage* storage() { return app::CloudStorage::forMessenger(hub_.appEnd()); }

    app::CloudReply initialize(const app::CloudOptions& options) {
        return await([&](app::CloudCallback cb) { app::CloudCore::initializeApp(hub_.appEnd(), options, cb); });
    }
    app::CloudReply signIn(const QString& token) {
        return await([&](app::CloudCallback cb) { auth()->signInWithCustomToken(token, cb); });
    }

private:
    embedding::MessengerHub hub_;
    std::vector<std::unique_ptr<embedding::PluginRegistrar>> registrars_;
};

}  // namespace testsupport
