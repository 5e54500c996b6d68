#include "cloud_core.h"

#include "embedding/channels.h"
#include "services_and_utils/platform_channels.h"

#include <nlohmann/json.hpp>

namespace app {

void CloudCore::initializeApp(embedding::BinaryMessenger* messenger, const CloudOptions& options, CloudCallback done) {
    invokeCloudMethod(messenger, embedding::channels::kCloudCore, "initializeApp", options.toJson(), std::move(done));
}

void CloudCore::initializeApp(const CloudOptions& options, CloudCallback done) {
    initializeApp(platformMessenger(), options, std::move(done));
}

}  // namespace app
