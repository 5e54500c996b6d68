#pragma once
// The program's JSON value type (ordered_json) is compiled once, in the
// messaging library that every part links: files that see this declaration
// (the precompiled headers include it) take its members from there instead
// of compiling and optimising them again, which was a tenth of a build.

#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<nlohmann::ordered_map>;
