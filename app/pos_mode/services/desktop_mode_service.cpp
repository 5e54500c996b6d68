/*
 * Serves the desk configuration from one cached copy in front of the database row. Reads fill the
 * cache on first use, and changes read the current config, alter it and pass through save(). The
 * status-returning methods report database failures, while the plain getters turn them into
 * defaults.
 */
#include "desktop_mode_service.h"

#include "auth/auth_service.h"
#include "offline/database/database_helper.h"

#include <nlohmann/json.hpp>

#include <QDateTime>

namespace app {

namespace desktop_mode_service_cpp {
QString deskConfigNow() { return QDateTime::currentDateTime().toString(Qt::ISODateWithMs); }

// A sign-out that cleared this computer's data forgets the cached desk mode
// too; the sign-in sits below this service, so it learns that from here.
[[maybe_unused]] const bool hooksSet = [] {
    // Registered during static initialisation; the service itself is fetched only when the hook
    // runs.
    AuthService::addSessionHooks({{}, {}, [] { DesktopModeService::instance().clearCache(); }});
    return true;
}();
}  // namespace desktop_mode_service_cpp

DesktopModeService& DesktopModeService::instance() {
    static DesktopModeService service;
    return service;
}

DbResult<std::optional<DesktopConfig>> DesktopModeService::getConfig() {
    using R = DbResult<std::optional<DesktopConfig>>;
    if (cached_) return R::of(cached_);
    const auto row = DatabaseHelper::instance().getDesktopConfig();
    if (!row.ok()) return R::failure(row.error);
    // No row is a success without a value, distinct from a failure. It is not cached, so the next
    // call asks the database again.
    if (!row.value) return R::of(std::nullopt);
    cached_ = DesktopConfig::fromRow(*row.value);
    return R::of(cached_);
}

DesktopMode DesktopModeService::getMode() {
    const auto config = getConfig();
    return config.ok() && config.value ? config.value->mode : DesktopMode::notConfigured;
}

DbStatus DesktopModeService::save(const DesktopConfig& config) {
    // The database is written first; a failed write leaves the cache as it was, so it does not
    // show a change that was not stored.
    const auto written = DatabaseHelper::instance().saveDesktopConfig(config.toRow());
    if (!written.ok()) return written.status();
    cached_ = config;
    return DbStatus::success();
}

DbStatus DesktopModeService::setMode(DesktopMode mode) {
    
    const auto current = getConfig();
    // A failed read must end here. Taken for a missing row, it would lead to saving a fresh config
    // without the business and manager already set up.
    if (!current.ok()) return current.status();
    if (current.value) return save(current.value->copyWith(desktop_mode_service_cpp::deskConfigNow(), {.mode = mode}));
    DesktopConfig fresh;
    fresh.mode = mode;
    fresh.createdAt = desktop_mode_service_cpp::deskConfigNow();
    return save(fresh);
}

DbStatus DesktopModeService::configurePosModeStatus(int64_t businessId, int64_t managerUserId) {
    
    const auto current = getConfig();
    if (!current.ok()) return current.status();
    if (current.value)
        return save(current.value->copyWith(desktop_mode_service_cpp::deskConfigNow(), {.posManagerUserId = managerUserId,
                                                        .posBusinessId = businessId,
                                                        .autoLockTimeoutSeconds = DesktopConfig::kDefaultAutoLockSeconds}));
    DesktopConfig fresh;
    fresh.mode = DesktopMode::pos;
    fresh.posBusinessId = businessId;
    fresh.posManagerUserId = managerUserId;
    fresh.createdAt = desktop_mode_service_cpp::deskConfigNow();
    return save(fresh);
}

bool DesktopModeService::configurePosMode(int64_t businessId, int64_t managerUserId) {
    return configurePosModeStatus(businessId, managerUserId).ok();
}

DbStatus DesktopModeService::clearPosSetup() {
    
    const auto current = getConfig();
    if (!current.ok()) return current.status();
    if (!current.value) return DbStatus::success();
    // Starts from an empty config because copyWith cannot clear fields. Business and manager stay
    // none and are stored as null, while the mode, auto-lock time and creation time are carried
    // over.
    DesktopConfig cleared;
    cleared.mode = current.value->mode;
    cleared.autoLockTimeoutSeconds = current.value->autoLockTimeoutSeconds;
    cleared.createdAt = current.value->createdAt;
    cleared.updatedAt = desktop_mode_service_cpp::deskConfigNow();
    return save(cleared);
}

int DesktopModeService::getAutoLockTimeout() {
    const auto config = getConfig();
    // A failed read and a missing row both give 600 seconds.
    return config.ok() && config.value ? config.value->autoLockTimeoutSeconds : DesktopConfig::kDefaultAutoLockSeconds;
}

void DesktopModeService::clearCache() { cached_.reset(); }

bool DesktopModeService::reset() {
    const bool ok = DatabaseHelper::instance().clearDesktopConfig().ok();
    // Dropped even if the delete failed, so the next read shows what the database really holds.
    cached_.reset();
    return ok;
}

}  // namespace app
