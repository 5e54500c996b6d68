/*
 * Declares the hook that installs the screen-query handler on a registrar.
 */
#pragma once

namespace embedding { class PluginRegistrar; }

void registerScreenInfoPlugin(embedding::PluginRegistrar* registrar);
