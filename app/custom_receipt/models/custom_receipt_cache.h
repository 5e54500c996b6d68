#pragma once
// The custom receipt groups of one business, kept for the printing after
// each sale so a sale costs no extra request. Emptied when the list screen
// loads and after a group is saved; a load that failed is not kept and is
// handed on as a failure (never as "no groups"), so the next sale asks again.

#include "custom_receipt/models/custom_receipt.h"

#include <QList>

#include <cstdint>
#include <functional>
#include <optional>

namespace app {

class CustomReceiptCache {
public:
    // `error` is empty on success; on a failure the list is empty and not
    // kept. Groups that could not be read are in the list as unreadable rows.
    using Done = std::function<void(const CustomReceipt::Rows& rows, const QString& error)>;
    static void getForBusiness(int64_t businessId, Done done);
    static void clear();
    // The business whose list is held, if any.
    static std::optional<int64_t> cachedBusinessId();
};

}  // namespace app
