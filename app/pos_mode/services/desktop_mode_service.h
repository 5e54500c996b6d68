#pragma once
// This computer's desk mode as stored in the local database, with a copy
// held in memory after the first read.

#include "pos_mode/models/desktop_mode.h"

#include <cstdint>
#include <optional>

namespace app {

class DesktopModeService {
public:
    static DesktopModeService& instance();

    // The stored mode; notConfigured when nothing (or nothing readable) is stored.
    DesktopMode getMode();
    // Records the business this desk serves and its manager: keeps the
    // stored mode (pos when nothing is stored) and an auto-lock of 600
    // seconds. false when the database refused.
    bool configurePosMode(int64_t businessId, int64_t managerUserId);
    // Forgets the copy in memory; the next read goes to the database.
    void clearCache();
    // Deletes the stored configuration and forgets the copy: the mode then
    // reads as not configured. false when the database refused.
    bool reset();

private:
    DesktopModeService() = default;
    std::optional<DesktopMode> cached_;
};

}  // namespace app
