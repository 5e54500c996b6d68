#include "offline/database/database_helper_p.h"

namespace app {

DbStatus DatabaseHelper::clearAllDataKeepingUnsyncedWork() {
    // The desk stays a desk: its configuration is kept with the work below.
    // Waiting stock-take counts are unsent work like queued orders.
    if (auto s = deleteStockTakeDataKeepingWaitingCounts(); !s) return s;
    for (const char* table : {"catalogue_business_prices", "business_prices", "catalogs", "payment_methods",
                              "business_users", "businesses"})
        if (auto s = d->exec(std::string("DELETE FROM ") + table); !s) return s;
    // Only what the back end already has goes: an operator never uploaded,
    // or changed since, stays for the pending upload.
    if (auto s = d->exec("DELETE FROM pos_operators WHERE server_id IS NOT NULL AND synced_at IS NOT NULL AND "
                         "synced_at <> ''");
        !s)
        return s;
    if (auto s = d->exec("DELETE FROM held_receipts WHERE is_synced = 1"); !s) return s;
    if (auto s = d->exec("DELETE FROM pending_orders WHERE sync_status = ?", {QString("synced")}); !s) return s;
    return clearDeviceIdentity();
}

}  // namespace app
