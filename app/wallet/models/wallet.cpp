#include "wallet.h"

#include "currency/currency_model.h"
#include "services_and_utils/support/record_reader.h"

#include <nlohmann/json.hpp>

namespace app {
namespace wallet_member {

struct Codec {
    Wallet::MemberReader read = nullptr;
    Wallet::MemberWriter write = nullptr;
};

Codec& codec() {
    static Codec held;
    return held;
}

// As a nested record: nullptr when missing or null; a value that is no
// object, or that the member's record cannot read, fails `r`.
std::shared_ptr<const BusinessUser> read(RecordReader& r, const char* key) {
    const Json* o = r.object(key);
    if (!o || !r.ok()) return nullptr;
    QString why;
    auto member = codec().read ? codec().read(*o, &why) : nullptr;
    if (!member) r.fail(nestedFailure(key, codec().read ? why : QStringLiteral("no reader for members")));
    return member;
}

}  // namespace wallet_member

void Wallet::setMemberCodec(MemberReader read, MemberWriter write) { wallet_member::codec() = {read, write}; }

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
    w.businessUser = wallet_member::read(r, "business_user");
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
    j["positive_deadline"] = positiveDeadline ? Json(isoText(*positiveDeadline).toStdString()) : Json();
    j["is_blocked"] = jsonOf(isBlocked);
    j["is_holder_wallet"] = jsonOf(isHolderWallet);
    j["is_admin_wallet"] = jsonOf(isAdminWallet);
    j["business_user"] = businessUser && wallet_member::codec().write ? wallet_member::codec().write(*businessUser) : Json();
    j["minimum_balance"] = jsonOf(minimumBalance);
    return j;
}

}  // namespace app
