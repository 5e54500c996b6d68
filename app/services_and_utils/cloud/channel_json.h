#pragma once

#include "embedding/json_values.h"

namespace app {
using embedding::fromEncodable;
using embedding::toEncodable;
}  // namespace app
