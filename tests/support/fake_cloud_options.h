#pragma once
// The cloud options that point the program's cloud plug-ins at a FakeCloud.
// Header only: for tests that link the application.

#include "services_and_utils/support/app_settings.h"
#include "support/fake_cloud.h"
#include "support/fake_storage.h"

namespace testsupport {

inline app::CloudOptions fakeOptions(const FakeCloud& fake, int pollIntervalMs = 2000) {
    app::CloudOptions o;
    o.apiKey = FakeCloud::kApiKey;
    o.projectId = FakeCloud::kProjectId;
    o.authEndpoint = fake.authEndpoint();
    o.tokenEndpoint = fake.tokenEndpoint();
    o.documentsEndpoint = fake.documentsEndpoint();
    o.pollIntervalMs = pollIntervalMs;
    o.timeoutMs = 3000;
    return o;
}

// The same with the file storage at `storage`.
inline app::CloudOptions fakeOptions(const FakeCloud& fake, const FakeStorage& storage, int pollIntervalMs = 2000) {
    app::CloudOptions o = fakeOptions(fake, pollIntervalMs);
    o.storageEndpoint = storage.endpoint();
    o.storageBucket = FakeStorage::kBucket;
    return o;
}

}  // namespace testsupport
