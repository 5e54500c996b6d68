#pragma once

namespace embedding { class PluginRegistrar; }

void registerCloudCorePlugin(embedding::PluginRegistrar* registrar);
