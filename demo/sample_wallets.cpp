// The sample wallets that the wallet screens change: the three sample
// customers' (wallets 60 to 62) and the shop's own (90, 250,000 UGX). One
// "wallets/update" road applies a signed amount or the changed limits (a
// top-up of the shop's wallet once its phone prompt is paid), a withdrawal
// is priced first, and the account's default payment phone is
// kept for "auth/reload_my_shii".

#include "sample_backend.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

namespace demo {

// Declared before the unnamed namespace on purpose of linkage: inside it, these names would mean
// different functions, private to this file.
SampleBackend::Json sampleBusinessWalletSeed(int businessId);
int sampleBusinessWalletId(int businessId);

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

constexpr int kShopWalletId = 90;
// Both the fee preview and the withdrawal itself add these, 1,000 together, so the announced total
// and the amount taken agree.
constexpr double kKorvoFee = 250, kZoriFee = 750;

// i must be 0 to 2, as it indexes balances unchecked; sampleWallet sees to that. It also links the
// ids: customer 1 is user 801 with wallet 61. A null minimum_balance means a floor of 0.
Json customerWalletSeed(int i) {
    static const double balances[] = {1234.5, -75, 0};
    Json w{{"id", 60 + i}, {"user_id", 800 + i}, {"balance", balances[i]}, {"business_id", 1}, {"name", nullptr},
           {"currency", {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}},
           {"positive_deadline", nullptr}, {"is_blocked", false}, {"minimum_balance", nullptr}};
    // Moses may owe up to 100,000; Grace's wallet allows a debt of 50,000.
    if (i == 0) w["minimum_balance"] = -50000;
    if (i == 1) w["minimum_balance"] = -100000;
    return w;
}

// ok tells a real 0 from a value that could not be read, which gives 0 as well. Text is trimmed
// first, so " 12 " is 12, while null, a boolean or "1,000" is not a number here.
double numberOf(const Json& v, bool* ok = nullptr) {
    if (ok) *ok = true;
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        bool good = false;
        const double d = QString::fromStdString(v.get<std::string>()).trimmed().toDouble(&good);
        if (ok) *ok = good;
        return good ? d : 0;
    }
    if (ok) *ok = false;
    return 0;
}

// Gives -1 for a missing or unreadable value; no sample user or wallet has that id, so the routes
// answer 404. Fractions are cut off.
int intOf(const Json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end()) return -1;
    bool ok = false;
    const double d = numberOf(*it, &ok);
    return ok ? int(d) : -1;
}

// Works on the digits without the sign, from the right: 1234567 becomes 1234,567 and then
// 1,234,567. With the sign left in, -100000 would come out as -,100,000.
std::string commas(double v) {
    QString s = QString::number(std::abs(v), 'f', 0);
    for (int at = int(s.size()) - 3; at > 0; at -= 3) s.insert(at, u',');
    return (v < 0 ? "-" : "") + s.toStdString();
}

}  // namespace

Json SampleBackend::sampleWallet(int walletId) const {
    // A stored wallet must win over its seed, or earlier changes would be lost. Seeds are built
    // anew on each call and not stored; an unknown id gives null, which the routes test with
    // is_object.
    if (wallets_.contains(walletId)) return wallets_.value(walletId);
    if (walletId >= kShopWalletId && walletId < kShopWalletId + 10)
        for (int business = 1; business < 10; ++business)
            if (sampleBusinessWalletId(business) == walletId) return sampleBusinessWalletSeed(business);
    if (walletId >= 60 && walletId <= 62) return customerWalletSeed(walletId - 60);
    return Json();
}

SampleBackend::Json SampleBackend::walletMove(const Account& by, int walletId, const Json& wallet, double amount,
                                              const char* status) const {
    // The id comes from the list's length, so append a move before making the next one and do not
    // remove any, or two moves would share an id.
    return {{"id", kFirstWalletMovePaymentId + int(walletMoves_.size())},
            {"day", QDate::currentDate().toString(Qt::ISODate).toStdString()},
            {"at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()},
            {"amount", amount}, {"by", by.name.toStdString()}, {"by_id", by.id}, {"wallet_id", walletId},
            {"user_id", wallet.value("user_id", Json())}, {"status", status}};
}

void SampleBackend::addWalletRoutes() {
    onSignedIn("POST", "wallets/fetch_this_wallet", [this](const Account&, const Request& r) {
        const int user = intOf(r.json, "user_id");
        if (user < 800 || user > 802) return CannedResponse::json({{"message", "Wallet not found"}}, 404);
        return CannedResponse::json(sampleWallet(60 + user - 800));
    });
    onSignedIn("POST", "wallets/update", [this](const Account& a, const Request& r) {
        const int id = intOf(r.json, "wallet_id");
        // w is a copy, and a refused request returns before it is stored, so nothing changes.
        Json w = sampleWallet(id);
        if (!w.is_object()) return CannedResponse::json({{"message", "Wallet not found"}}, 404);
        if (r.json.contains("amount")) {
            bool ok = false;
            double amount = numberOf(r.json["amount"], &ok);
            if (!ok || amount == 0) return CannedResponse::json({{"message", "The amount must be a number other than 0"}}, 422);
            // A withdrawal from the business's own wallet to a phone takes
            // its fees with it, the total its fee preview announced.
            if (amount < 0 && w["user_id"].is_null() && r.json.contains("phone_number")) amount -= kKorvoFee + kZoriFee;
            // The fees are already in amount, so the floor check covers them: taking 249,500 from
            // a business wallet of 250,000 with no minimum leaves -500 and is refused.
            const double balance = numberOf(w["balance"]);
            const double after = balance + amount;
            if (amount < 0 && w.value("is_blocked", Json(false)) == Json(true))
                return CannedResponse::json({{"message", "This wallet is blocked"}}, 422);
            const Json& minimum = w["minimum_balance"];
            // Landing exactly on the floor is allowed: wallet 61 at -75 with a minimum of -100,000
            // can give 99,925. Money coming in is not checked, so a wallet below its floor can
            // still be filled.
            const double floor = minimum.is_null() ? 0 : numberOf(minimum);
            if (amount < 0 && after < floor)
                return CannedResponse::json({{"message", "This would take the wallet below its minimum balance of UGX " + commas(floor)}}, 422);
            // A top-up of the business's own wallet is a prompt on the
            // paying phone: the answer names that payment, and the money
            // arrives when the payer has approved it.
            if (amount > 0 && w["user_id"].is_null() && r.json.contains("phone_number")) {
                const Json move = walletMove(a, id, w, amount, "pending");
                walletMoves_.append(move);
                const Json moveId = move["id"];
                const int payment = startSamplePayment([this, id, amount, moveId] {
                    // Reads the wallet again because it may have changed since the prompt. If
                    // 10,000 is on its way to a wallet of 250,000 and 11,000 leaves meanwhile,
                    // this gives 249,000; the earlier sum would restore 260,000.
                    Json paid = sampleWallet(id);
                    paid["balance"] = numberOf(paid["balance"]) + amount;
                    wallets_.insert(id, paid);
                    for (Json& m : walletMoves_)
                        if (m.value("id", Json()) == moveId) m["status"] = "successful";
                    return Json::object();
                });
                // The balance in this answer is still the old one. The payment fields go on a
                // copy, not into the wallet.
                Json answer = w;
                answer["payment_id"] = payment;
                answer["message"] = "A payment prompt was sent to the phone";
                return CannedResponse::json(answer);
            }
            w["balance"] = after;
            // The payment list shows it; the day's end counts what was put on
            // and taken off customers' wallets, by who did it.
            walletMoves_.append(walletMove(a, id, w, amount, "successful"));
        }
        // Only a JSON true blocks; 1 or "true" unblocks.
        if (r.json.contains("is_blocked")) w["is_blocked"] = r.json["is_blocked"] == Json(true);
        if (r.json.contains("positive_deadline")) {
            const Json& d = r.json["positive_deadline"];
            w["positive_deadline"] = d.is_string() && !d.get<std::string>().empty() ? d : Json();
        }
        if (r.json.contains("minimum_balance")) {
            // Null or unreadable text removes the minimum. This runs after the amount was judged,
            // so a new limit counts from the next request on.
            bool ok = false;
            const double m = numberOf(r.json["minimum_balance"], &ok);
            w["minimum_balance"] = ok ? Json(m) : Json();
        }
        wallets_.insert(id, w);
        return CannedResponse::json(w);
    });
    onSignedIn("POST", "wallets/withdrawal-fee", [this](const Account&, const Request& r) {
        const Json w = sampleWallet(intOf(r.json, "wallet_id"));
        if (!w.is_object()) return CannedResponse::json({{"message", "Wallet not found"}}, 404);
        const double amount = numberOf(r.json.value("amount", Json(0)));
        if (amount <= 0) return CannedResponse::json({{"message", "The amount must be above 0"}}, 422);
        const double balance = numberOf(w["balance"]);
        // Fees come on top, so the user receives the full amount. For 249,500 from 250,000 the
        // total is 250,500: can_withdraw is false and 500 is missing.
        const double total = amount + kKorvoFee + kZoriFee;
        return CannedResponse::json({{"requested_amount", amount}, {"korvo_fee", kKorvoFee}, {"zori_fee", kZoriFee},
                                     {"total_deduction", total}, {"user_receives", amount}, {"korvo_absorbs_fee", false},
                                     {"network", "MTN"}, {"user_type", "business"}, {"currency", "UGX"},
                                     {"wallet_balance", balance}, {"can_withdraw", total <= balance},
                                     {"insufficient_amount", std::max(0.0, total - balance)}});
    });
    onSignedIn("POST", "users/update_my_profile", [this](const Account& a, const Request& r) {
        const auto it = r.json.find("default_payment_phone_number");
        if (it == r.json.end() || !it->is_string())
            return CannedResponse::json({{"message", "default_payment_phone_number must be text"}}, 422);
        // Kept per account id, so a new number replaces that account's earlier one.
        defaultPaymentPhones_.insert(a.id, QString::fromStdString(it->get<std::string>()));
        return CannedResponse::json({{"message", "Profile updated"}, {"user", userJson(a)}});
    });
}

}  // namespace demo
