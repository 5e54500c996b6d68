#include "operator_cache_service.h"

#include "offline/database/database_helper.h"

#include <nlohmann/json.hpp>

namespace app {

int OperatorCacheService::getOperatorCount(int64_t businessId) {
    const auto rows = DatabaseHelper::instance().getPosOperators(businessId);
    return rows.ok() ? int(rows.value.size()) : 0;
}

}  // namespace app
