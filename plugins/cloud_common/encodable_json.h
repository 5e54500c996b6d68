#pragma once

#include "embedding/json_values.h"

namespace cloud {
using embedding::fromEncodable;
using embedding::toEncodable;
}  // namespace cloud
