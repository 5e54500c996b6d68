#pragma once
// Plain JSON to and from channel values (the user map, error details).

#include "embedding/encodable_value.h"

#include <nlohmann/json_fwd.hpp>

namespace cloud {

embedding::EncodableValue toEncodable(const nlohmann::ordered_json& j);
nlohmann::ordered_json fromEncodable(const embedding::EncodableValue& v);

}  // namespace cloud
