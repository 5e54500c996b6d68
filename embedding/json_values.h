#pragma once
// JSON to and from the values that cross a plug-in channel, for both the
// application and the plug-ins. Maps come back with their keys sorted (the
// channel's maps keep no order); integer map keys become their text.

#include "encodable_value.h"

#include <nlohmann/json_fwd.hpp>

namespace embedding {

EncodableValue toEncodable(const nlohmann::ordered_json& json);
nlohmann::ordered_json fromEncodable(const EncodableValue& value);

}  // namespace embedding
