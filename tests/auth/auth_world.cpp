#include "services_and_utils/cloud/cloud_core.h"
#include "support/fake_channels.h"
#include "support/fake_cloud.h"

namespace testsupport {

void initializeFakeCloud(embedding::BinaryMessenger* messenger, const FakeCloud& cloud) {
    app::CloudOptions o;
    o.apiKey = FakeCloud::kApiKey;
    o.projectId = FakeCloud::kProjectId;
    o.authEndpoint = cloud.authEndpoint();
    o.tokenEndpoint = cloud.tokenEndpoint();
    o.documentsEndpoint = cloud.documentsEndpoint();
    o.timeoutMs = 3000;
    bool done = false;
    app::CloudCore::initializeApp(messenger, o, [&](const app::CloudReply&) { done = true; });
    waitUntil([&] { return done; });
}

}  // namespace testsupport
