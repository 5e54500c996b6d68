#pragma once

namespace embedding { class PluginRegistrar; }

void registerCloudAuthPlugin(embedding::PluginRegistrar* registrar);
