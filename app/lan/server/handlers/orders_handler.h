#pragma once
// The order routes of the local-network server: a paired till creates an
// order on the serving till (stamped with a provisional id and queued for
// the back end) and reads the orders still waiting for upload.

#include "lan/server/shared/lan_http.h"
#include "lan/server/shared/local_api_service.h"

namespace app {

class OrdersHandler {
public:
    OrdersHandler(DatabaseHelper& db, int64_t businessId) : api_(businessId, db) {}

    LanHttpResponse createOrder(const LanHttpRequest& request);
    LanHttpResponse getOrders(const LanHttpRequest& request);
    LanHttpResponse getOrder(const LanHttpRequest& request);

private:
    LocalApiService api_;
};

// The origin of a creation by a paired till: its device (from its token) and
// the request's "Idempotency-Key".
LanCreationOrigin lanClientOrigin(const LanHttpRequest& request);

}  // namespace app
