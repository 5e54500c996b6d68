/*
 * Declares the hook that installs the "share" handler on a registrar.
 */
#pragma once

namespace embedding { class PluginRegistrar; }

void registerSharingPlugin(embedding::PluginRegistrar* registrar);
