#pragma once
// Requests on a business's listings shared by the card, the grid and the
// details page.

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace app {
class ApiResponse;
}

namespace app {

class BusinessPriceService {
public:
    // POST "business_prices/delete_this_price" {"price_id", "business_id"}.
    // Only 200 succeeds; the listing's cached copy then goes too, so an
    // offline list never shows a deleted price. `done` is skipped once
    // `context` is gone.
    // `done` has the whole answer (its "message" on a refusal).
    static void deletePriceAnswered(QObject* context, std::optional<int64_t> listingId, std::optional<int64_t> businessId,
                                    std::function<void(const ApiResponse& answer)> done);
};

}  // namespace app
