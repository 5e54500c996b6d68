/*
 * Starts the cloud platform on the given messenger with the fake's options, then waits until a
 * reply comes, whether it reports success or failure.
 */
#include "services_and_utils/cloud/cloud_core.h"
#include "support/fake_channels.h"
#include "support/fake_cloud.h"
#include "support/fake_cloud_options.h"

namespace testsupport {

void initializeFakeCloud(embedding::BinaryMessenger* messenger, const FakeCloud& cloud) {
    const app::CloudOptions o = fakeOptions(cloud);
    bool done = false;
    app::CloudCore::initializeApp(messenger, o, [&](const app::CloudReply&) { done = true; });
    waitUntil([&] { return done; });
}

}  // namespace testsupport
