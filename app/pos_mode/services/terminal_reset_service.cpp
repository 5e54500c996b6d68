/*
 * Counts and uploads the work a terminal still owes, and clears the terminal in a fixed order:
 * desk session, local data, queue, pairing, caches, heartbeat, then the account. Callers are
 * expected to use countUnsent() and uploadUnsent() before reset(), which does neither by itself.
 */
#include "pos_mode/services/terminal_reset_service.h"

#include "auth/auth_service.h"
#include "connected_devices/services/device_identity_service.h"
#include "connected_devices/services/heartbeat_service.h"
#include "lan/sync/owed_upload.h"
#include "offline/database/database_helper.h"
#include "offline/offline_service.h"
#include "offline/sync_service.h"
#include "pos_mode/providers/pos_session_provider.h"
#include "pos_mode/services/desktop_mode_service.h"

#include <QDebug>

namespace app {

QString TerminalResetService::Unsent::text() const {
    return QStringLiteral("%1 order(s), %2 held receipt(s) and %3 shop-floor item(s) have not been uploaded")
        .arg(orders)
        .arg(receipts)
        .arg(shopFloorItems);
}

TerminalResetService::Unsent TerminalResetService::countUnsent() {
    Unsent u;
    // A sale in both queues (made here for the shop floor) counts once.
    const auto orders = DatabaseHelper::instance().countUnsentSales();
    u.orders = orders.ok() ? int(orders.value) : 0;
    u.receipts = SyncService::instance().getSyncStatus().unsyncedReceipts;
    const auto items = DatabaseHelper::instance().countUnsentShopFloorExtras();
    u.shopFloorItems = items.ok() ? int(items.value) : 0;
    return u;
}

TerminalResetService::TerminalResetService(CloudAuth* cloudAuth) : cloud_(cloudAuth) {}

// A cloud failure is only logged and does not reach `done`, so a caller that wants to know what is
// left has to count again.
void TerminalResetService::uploadUnsent(std::function<void()> done) const {
    OwedUpload::run(nullptr, [done](const OwedUploadResult& result) {
        if (result.cloudFailed()) qDebug().noquote() << QStringLiteral("Upload before reset: ") + result.cloudFailures();
        if (done) done();
    });
}

void TerminalResetService::reset(PosSessionProvider* session, EntityManagement* entities, bool deleteUnsent,
                                 std::function<bool()> stillShown, Done done) const {
    // Lets the steps below report an end without checking whether the caller gave a `done`.
    auto finish = [done](const std::optional<QString>& error) {
        if (done) done(error);
    };
    // A desk session that cannot be ended does not stop the reset.
    if (session) session->logout();

    // A clearing that fails ends the reset here with its error: the steps after it do not run and
    // the account stays signed in. Steps already finished are not rolled back.
    if (const DbStatus cleared = DatabaseHelper::instance().clearAllPosTerminalData(); !cleared.ok())
        return finish(cleared.error);
    // The sign-out's full clearing leaves the shop-floor queue alone.
    if (deleteUnsent)
        if (const DbStatus queue = DatabaseHelper::instance().clearLanSyncQueue(); !queue.ok()) return finish(queue.error);
    if (const DbStatus unpaired = DeviceIdentityService::clearPairing(); !unpaired.ok()) return finish(unpaired.error);
    DesktopModeService::instance().clearCache();
    HeartbeatService::instance().stop();

    // Asked before `entities` is passed on, and again when the sign-out answers, since the screen
    // may close in between. An empty `stillShown` counts as still shown.
    if (stillShown && !stillShown()) return;
    const auto scope = deleteUnsent ? AuthService::SignOutScope::everything : AuthService::SignOutScope::keepUnsyncedWork;
    AuthService(cloud_).signOut(entities, scope, [stillShown, finish](const std::optional<QString>& error) {
        if (stillShown && !stillShown()) return;
        finish(error);
    });
}

}  // namespace app
