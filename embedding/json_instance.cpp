// The one compiled copy of ordered_json's members (see json_instance.h).
#include <nlohmann/json.hpp>

template class nlohmann::basic_json<nlohmann::ordered_map>;
