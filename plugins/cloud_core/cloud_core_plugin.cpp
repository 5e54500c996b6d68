#include "cloud_core_plugin.h"

#include "plugins/common/plugin_support.h"

// The native side arrives with the feature that needs it; until then every
// call answers "not implemented".
void registerCloudCorePlugin(embedding::PluginRegistrar* registrar) {
    plugins::registerNotImplemented(registrar, embedding::channels::kCloudCore);
}
