#pragma once
// Reading the arguments a page is created with.

#include "services_and_utils/ui/page_factory.h"

#include <cstdint>
#include <optional>

namespace app::page_args {

// A record id under `key`: a whole number above zero, else none.
inline std::optional<int64_t> recordId(const PageArgs& args, const char* key) {
    bool ok = false;
    const qlonglong id = args.value(QLatin1String(key)).toLongLong(&ok);
    return ok && id > 0 ? std::optional<int64_t>(id) : std::nullopt;
}

}  // namespace app::page_args
