#pragma once
// The sync routes of the local-network server: the served business's records
// changed since a moment, and a client's own orders and held receipts handed
// over for upload to the back end.

#include "lan/server/shared/lan_http.h"

#include <cstdint>

namespace app {

class DatabaseHelper;

class SyncHandler {
public:
    SyncHandler(DatabaseHelper& db, int64_t businessId) : db_(db), businessId_(businessId) {}

    LanHttpResponse getChangesSince(const LanHttpRequest& request);
    LanHttpResponse pushChanges(const LanHttpRequest& request);

private:
    DatabaseHelper& db_;
    int64_t businessId_;
};

}  // namespace app
