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

bool DesktopModeService::configurePosMode(int64_t businessId, int64_t managerUserId) {
    DatabaseHelper& db = DatabaseHelper::instance();
    const auto stored = db.getDesktopConfig();
    if (!stored.ok()) return false;
    DesktopMode mode = DesktopMode::pos;
    if (stored.value) {
        const DesktopMode kept = desktopModeFromName(lenient::textAt(*stored.value, "desktop_mode"));
        if (kept != DesktopMode::notConfigured) mode = kept;
    }
    nlohmann::ordered_json config{{"desktop_mode", desktopModeName(mode).toStdString()},
                                  {"pos_business_id", businessId},
                                  {"pos_manager_user_id", managerUserId},
                                  {"auto_lock_timeout_seconds", 600}};
    if (!db.saveDesktopConfig(config).ok()) return false;
    cached_ = mode;
    return true;
}

void DesktopModeService::clearCache() { cached_.reset(); }

bool DesktopModeService::reset() {
    const bool ok = DatabaseHelper::instance().clearDesktopConfig().ok();
    cached_.reset();
    return ok;
}

}  // namespace app
