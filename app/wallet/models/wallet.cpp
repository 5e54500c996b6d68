/*
 * Reads and writes a wallet as JSON, with its currency and business user as nested records. Each
 * field may be absent and then stays nullopt or a null pointer, so an unknown balance is kept
 * apart from a balance of zero.
 */
#include "wallet.h"

#include "currency/currency_model.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {

std::optional<Wallet> Wallet::fromJson(const Json& json, QString* error) {
    RecordReader r(json);
    Wallet w;
    w.id = r.whole("id");
    w.userId = r.whole("user_id");
    w.balance = r.real("balance");
    w.businessId = r.whole("business_id");
    w.name = r.text("name");
    w.currency = nestedRecord<CurrencyModel>(r, "currency");
    if (const auto deadline = r.text("positive_deadline")) w.positiveDeadline = isoDateTime(*deadline, false);
    w.isBlocked = r.optFlag("is_blocked");
    w.isHolderWallet = r.optFlag("is_holder_wallet");
    w.isAdminWallet = r.optFlag("is_admin_wallet");
    w.businessUser = nestedThroughCodec<BusinessUser>(r, "business_user");
    w.minimumBalance = r.real("minimum_balance");
    if (!r.ok()) {
        if (error) *error = r.error();
        return std::nullopt;
    }
    return w;
}

Json Wallet::toJson() const {
    Json j = Json::object();
    j["id"] = jsonOf(id);
    j["user_id"] = jsonOf(userId);
    j["balance"] = jsonOf(balance);
    j["business_id"] = jsonOf(businessId);
    j["name"] = jsonOf(name);
    j["currency"] = currency ? currency->toJson() : Json();
    // Written without toLocalTime, unlike a user's verification date: the deadline was read as
    // sent and has to go back with the same clock reading.
    j["positive_deadline"] = positiveDeadline ? Json(isoText(*positiveDeadline).toStdString()) : Json();
    j["is_blocked"] = jsonOf(isBlocked);
    j["is_holder_wallet"] = jsonOf(isHolderWallet);
    j["is_admin_wallet"] = jsonOf(isAdminWallet);
    // The business user goes out through the codec, as it came in, while the currency writes
    // itself.
    j["business_user"] = writeThroughCodec(businessUser);
    j["minimum_balance"] = jsonOf(minimumBalance);
    return j;
}

}  // namespace app
