#pragma once
// The catalogue routes of the local-network server: price listings (a page,
// one, a search), categories and payment methods of the served business.

#include "lan/server/lan_http.h"
#include "lan/server/local_api_service.h"

namespace app {

class ProductsHandler {
public:
    static constexpr int kDefaultPerPage = 16;
    static constexpr int kSearchLimit = 20;

    ProductsHandler(DatabaseHelper& db, int64_t businessId) : api_(businessId, db) {}

    LanHttpResponse listPrices(const LanHttpRequest& request);
    LanHttpResponse getPrice(const LanHttpRequest& request);
    LanHttpResponse searchPrices(const LanHttpRequest& request);
    LanHttpResponse getCategories(const LanHttpRequest& request);
    LanHttpResponse getPaymentMethods(const LanHttpRequest& request);

private:
    LocalApiService api_;
};

}  // namespace app
