#pragma once

namespace embedding { class PluginRegistrar; }

void registerUsbPrintingPlugin(embedding::PluginRegistrar* registrar);
