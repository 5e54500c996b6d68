/*
 * Asks the server for one customer's wallet and passes done either the parsed wallet or nothing,
 * so callers cannot tell a failure from a missing wallet.
 */
#include "reports/customer_wallet_fetch.h"

#include "services_and_utils/api_response.h"
#include "services_and_utils/api_service.h"

#include <nlohmann/json.hpp>

#include <QDebug>

namespace app {

void fetchCustomerWallet(QObject* context, std::optional<int64_t> businessId, int64_t userId,
                         std::function<void(const std::optional<Wallet>&)> done) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["business_id"] = businessId ? nlohmann::ordered_json(*businessId) : nlohmann::ordered_json(nullptr);
    body["user_id"] = userId;
    ApiService(context).post(QStringLiteral("wallets/fetch_this_wallet"), body, [done](const ApiResponse& r) {
        if (!r.succeeded() || !r.hasData()) return done(std::nullopt);
        const auto& data = r.data();
        const auto inner = data.is_object() ? data.find("data") : data.end();
        // The wallet may come wrapped or bare: {"data":{"id":7}} yields the inner object, while
        // {"id":7} is used as it stands. The is_object() test comes first because only an object
        // can be searched by key.
        const auto& wallet = data.is_object() && inner != data.end() && inner->is_object() ? *inner : data;
        if (!wallet.is_object()) return done(std::nullopt);  // [] for "no wallet"
        QString why;
        auto w = Wallet::fromJson(wallet, &why);
        if (!w) qDebug().noquote() << QStringLiteral("Error fetching wallet: ") + why;
        done(w);
    });
}

}  // namespace app
