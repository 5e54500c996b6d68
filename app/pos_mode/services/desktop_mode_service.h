#pragma once
// This computer's desk configuration as stored in the local database, with a
// copy held in memory after the first read. The only reader and writer of
// the desktop_config row; the cache changes only after a completed write.

#include "offline/database/db_result.h"
#include "pos_mode/models/desktop_config.h"
#include "pos_mode/models/desktop_mode.h"

#include <cstdint>
#include <optional>

namespace app {

class DesktopModeService {
public:
    static DesktopModeService& instance();

    // The cached record, else the stored row (then cached); none for an empty
    // table. A database failure is the error, nothing cached.
    DbResult<std::optional<DesktopConfig>> getConfig();
    // The stored mode; notConfigured when nothing (or nothing readable) is stored.
    DesktopMode getMode();
    // Stores the mode, keeping the rest of the record (created when missing).
    DbStatus setMode(DesktopMode mode);
    // Records the business this desk serves and its manager: keeps the
    // stored mode (pos when nothing is stored) and writes an auto-lock of 600
    // seconds whatever was stored.
    bool configurePosMode(int64_t businessId, int64_t managerUserId);
    DbStatus configurePosModeStatus(int64_t businessId, int64_t managerUserId);
    // Forgets business and manager; keeps mode and auto-lock time.
    DbStatus clearPosSetup();
    // Seconds before the desk grids lock; 600 without a record.
    int getAutoLockTimeout();
    // Forgets the copy in memory; the next read goes to the database.
    void clearCache();
    // Deletes the stored configuration and forgets the copy: the mode then
    // reads as not configured. false when the database refused.
    bool reset();

private:
    DesktopModeService() = default;
    DbStatus save(const DesktopConfig& config);
    std::optional<DesktopConfig> cached_;
};

}  // namespace app
