/*
 * Declares the call that puts the host window on its channel.
 */
#pragma once

namespace embedding { class PluginRegistrar; }

void registerWindowManagerPlugin(embedding::PluginRegistrar* registrar);
