#pragma once
// Takes a terminal out of service: the desk session ends, its operators,
// desk configuration and identity are deleted, the pairing and the cached
// desk configuration are forgotten, the heartbeat stops and the account is
// signed out. Work not yet uploaded is counted first; it is deleted only
// when the person chose to reset anyway, and can be uploaded before.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

class CloudAuth;
class EntityManagement;
class PosSessionProvider;

class TerminalResetService {
public:
    // What would be lost by a reset that deletes unsent work.
    struct Unsent {
        int orders = 0;
        int receipts = 0;
        int shopFloorItems = 0;  // local-network queue
        bool any() const { return orders + receipts + shopFloorItems > 0; }
        // "3 order(s), 1 held receipt(s) and 0 shop-floor item(s) have not been uploaded"
        QString text() const;
    };
    static Unsent countUnsent();

    using Done = std::function<void(const std::optional<QString>& error)>;

    // Without a cloud authentication the default one signs out.
    explicit TerminalResetService(CloudAuth* cloudAuth = nullptr);

    // Everything the till owes (OwedUpload: the offline upload and the
    // cloud sync of each business it serves); `done` runs however it ended.
    void uploadUnsent(std::function<void()> done) const;

    // The reset itself. `stillShown` tells whether the screen that asked is
    // still there: the sign-out and `done` wait for it, the clearing does
    // not. `deleteUnsent` only after the person saw the count.
    void reset(PosSessionProvider* session, EntityManagement* entities, bool deleteUnsent,
               std::function<bool()> stillShown, Done done) const;

private:
    CloudAuth* cloud_;
};

}  // namespace app
