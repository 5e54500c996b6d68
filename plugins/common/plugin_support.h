#pragma once
// Small helpers shared by the native plug-ins.

#include "embedding/channels.h"
#include "embedding/method_channel.h"
#include "embedding/plugin_registrar.h"

#include <optional>
#include <string>

namespace plugins {

// A channel whose every method answers "not implemented" (a plug-in whose
// native side is not there yet).
void registerNotImplemented(embedding::PluginRegistrar* registrar, const char* channel);

std::optional<std::string> stringArg(const embedding::EncodableValue& args, const char* key = nullptr);
std::optional<double> numberArg(const embedding::EncodableValue& args, const char* key = nullptr);
std::optional<bool> boolArg(const embedding::EncodableValue& args, const char* key = nullptr);

embedding::EncodableMap makeMap(std::initializer_list<std::pair<const char*, embedding::EncodableValue>> items);

}  // namespace plugins
