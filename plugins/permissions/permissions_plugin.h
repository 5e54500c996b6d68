/*
 * Declares one registration function; the registrar is only forward-declared here.
 */
#pragma once

namespace embedding { class PluginRegistrar; }

void registerPermissionsPlugin(embedding::PluginRegistrar* registrar);
