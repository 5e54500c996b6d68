/*
 * Posts a listing's deletion and, once the answer counts as deleted, drops the listing's offline
 * copy before handing the whole answer to the caller.
 */
#include "business_price/services/business_price_service.h"

#include "offline/offline_service.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

void BusinessPriceService::deletePriceAnswered(QObject* context, std::optional<int64_t> listingId,
                                               std::optional<int64_t> businessId,
                                               std::function<void(const ApiResponse&)> done) {
    Json body = Json::object();
    body["price_id"] = jsonOf(listingId);
    body["business_id"] = jsonOf(businessId);
    ApiService(context).post(QStringLiteral("business_prices/delete_this_price"), body,
                             [listingId, done](const ApiResponse& response) {
                                 const bool deleted = response.deleted();
                                 // The cached copy goes before done runs, so a caller that reloads
                                 // its list from there no longer meets it. A refusal, or a request
                                 // without a listing id, leaves the cache alone.
                                 if (deleted && listingId) OfflineService::instance().deleteOfflineBusinessPrice(*listingId);
                                 if (done) done(response);
                             });
}

}  // namespace app
