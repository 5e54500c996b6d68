/*
 * Declares the hook that sets up the service-discovery method and event channels.
 */
#pragma once

namespace embedding { class PluginRegistrar; }

void registerServiceDiscoveryPlugin(embedding::PluginRegistrar* registrar);
