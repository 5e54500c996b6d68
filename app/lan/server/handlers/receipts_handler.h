#pragma once
// The held-receipt routes of the local-network server: create, list per
// business user, delete (with its waiting upload).

#include "lan/server/shared/lan_http.h"
#include "lan/server/shared/local_api_service.h"

namespace app {

class ReceiptsHandler {
public:
    ReceiptsHandler(DatabaseHelper& db, int64_t businessId) : api_(businessId, db) {}

    LanHttpResponse createReceipt(const LanHttpRequest& request);
    LanHttpResponse listReceipts(const LanHttpRequest& request);
    LanHttpResponse deleteReceipt(const LanHttpRequest& request);

private:
    LocalApiService api_;
};

}  // namespace app
