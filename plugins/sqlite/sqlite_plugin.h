/*
 * Declares the hook that serves the SQLite library version over a channel.
 */
#pragma once

namespace embedding { class PluginRegistrar; }

void registerSqlitePlugin(embedding::PluginRegistrar* registrar);
