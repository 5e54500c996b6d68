#pragma once
// JSON to and from the values that cross a plug-in channel. Maps come back
// with their keys sorted (the channel's maps keep no order).

#include "embedding/encodable_value.h"

#include <nlohmann/json_fwd.hpp>

namespace app {

embedding::EncodableValue toEncodable(const nlohmann::ordered_json& json);
nlohmann::ordered_json fromEncodable(const embedding::EncodableValue& value);

}  // namespace app
