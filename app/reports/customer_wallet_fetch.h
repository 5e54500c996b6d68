#pragma once
// A customer's wallet in the current business, as the payments report and
// the customer information sheet read it: POST "wallets/fetch_this_wallet".
// None for any other status, an unreadable answer or no wallet.

#include "wallet/models/wallet.h"

#include <cstdint>
#include <functional>
#include <optional>

class QObject;

namespace app {

void fetchCustomerWallet(QObject* context, std::optional<int64_t> businessId, int64_t userId,
                         std::function<void(const std::optional<Wallet>&)> done);

}  // namespace app
