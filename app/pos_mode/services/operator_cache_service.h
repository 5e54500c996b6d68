#pragma once
// The till operators this computer keeps for a business in its local table
// pos_operators, as the opening of a business counts them.

#include <cstdint>

namespace app {

class OperatorCacheService {
public:
    // Active operators of the business; 0 when the table cannot be read.
    static int getOperatorCount(int64_t businessId);
};

}  // namespace app
