#include "file_dialogs_plugin.h"

#include "plugins/common/plugin_support.h"

// The native side arrives with the feature that needs it; until then every
// call answers "not implemented".
void registerFileDialogsPlugin(embedding::PluginRegistrar* registrar) {
    plugins::registerNotImplemented(registrar, embedding::channels::kFileDialogs);
}
