#pragma once
// The catalogue routes of the local-network server: price listings (a page,
// one, a search), categories and payment methods of the served business.

#include "lan/server/shared/lan_http.h"
#include "lan/server/shared/local_api_service.h"

#include <vector>

namespace app {

class ProductsHandler {
public:
    static constexpr int kDefaultPerPage = 16;
    static constexpr int kSearchLimit = 20;

    ProductsHandler(DatabaseHelper& db, int64_t businessId) : db_(db), api_(businessId, db) {}

    LanHttpResponse listPrices(const LanHttpRequest& request);
    LanHttpResponse getPrice(const LanHttpRequest& request);
    LanHttpResponse searchPrices(const LanHttpRequest& request);
    LanHttpResponse getCategories(const LanHttpRequest& request);
    LanHttpResponse getPaymentMethods(const LanHttpRequest& request);

private:
    DatabaseHelper& db_;
    LocalApiService api_;
    // The listing count, with the database's write stamp it was read at.
    QString countStamp_;
    int64_t count_ = 0;
    // Answers of recent pages, kept until the next write: the tills of a
    // shop floor read the same catalogue page after page.
    struct KeptPage {
        int64_t page;
        int64_t perPage;
        QByteArray body;
    };
    QString pagesStamp_;
    std::vector<KeptPage> keptPages_;  // newest last
    qsizetype keptBytes_ = 0;
    // Bytes per listing of the last page, to size the next answer once.
    qsizetype lastPageTextSize_ = 512;
};

}  // namespace app
