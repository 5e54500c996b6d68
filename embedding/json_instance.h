#pragma once
// The program's JSON value type (ordered_json) is compiled once, in the
// messaging library that every part links: files that see this declaration
// (the precompiled headers include it) take its members from there. Code
// compiled without optimisation (the tests, the sample back end) then no
// longer compiles them itself, a sixth of a JSON-heavy file's compile time;
// optimised code still compiles those it inlines.

#include <nlohmann/json.hpp>

extern template class nlohmann::basic_json<nlohmann::ordered_map>;
