#include "desktop_mode_service.h"

#include "offline/database/database_helper.h"
#include "services_and_utils/lenient_json.h"

#include <nlohmann/json.hpp>

namespace app {

DesktopModeService& DesktopModeService::instance() {
    static DesktopModeService service;
    return service;
}

DesktopMode DesktopModeService::getMode() {
    if (cached_) return *cached_;
    const auto config = DatabaseHelper::instance().getDesktopConfig();
    // A database that cannot be read is not remembered: the next read tries again.
    if (!config.ok()) return DesktopMode::notConfigured;
    cached_ = config.value ? desktopModeFromName(lenient::textAt(*config.value, "desktop_mode"))
                           : DesktopMode::notConfigured;
    return *cached_;
}

void DesktopModeService::clearCache() { cached_.reset(); }

bool DesktopModeService::reset() {
    const bool ok = DatabaseHelper::instance().clearDesktopConfig().ok();
    cached_.reset();
    return ok;
}

}  // namespace app
