#include "offline/database/database_helper_p.h"

namespace app {

DbStatus DatabaseHelper::clearAllDataKeepingUnsyncedWork() {
    // Waiting stock-take counts are unsent work like queued orders.
    if (auto s = deleteStockTakeDataKeepingWaitingCounts(); !s) return s;
    for (const char* table : {"catalogue_business_prices", "business_prices", "catalogs", "payment_methods", "business_users", "businesses",
                              "desktop_config", "pos_operators"})
        if (auto s = d->exec(std::string("DELETE FROM ") + table); !s) return s;
    // Only what the back end already has goes.
    if (auto s = d->exec("DELETE FROM held_receipts WHERE is_synced = 1"); !s) return s;
    if (auto s = d->exec("DELETE FROM pending_orders WHERE sync_status = ?", {QString("synced")}); !s) return s;
    return clearDeviceIdentity();
}

}  // namespace app
