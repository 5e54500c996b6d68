// The sample back end's card payments and ledger: two saved cards (last four
// digits only), a 3 % card fee, the card road of "orders/create" with its
// payment 7102 (pending once, then successful), about 25 payments of the
// sample shop and its wallet.

#include "sample_backend.h"

#include <QDateTime>
#include <QString>

#include <algorithm>

namespace demo {

namespace {

using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;

constexpr int kCardShopId = 1;
constexpr int kFirstPaymentId = 8001;
constexpr int kPaymentCount = 25;

std::string cardRouteText(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key)) return {};
    const Json& v = o[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return {};
}

int cardRouteInt(const Json& o, const char* key, int dflt) {
    const std::string t = cardRouteText(o, key);
    bool ok = false;
    const int n = QString::fromStdString(t).toInt(&ok);
    return ok ? n : dflt;
}

}  // namespace

Json SampleBackend::businessWalletJson() const { return sampleWallet(90); }

Json sampleBusinessWalletSeed(int shopId) {
    return {{"id", 90},
            {"user_id", nullptr},
            {"balance", 250000},
            {"business_id", shopId},
            {"name", "Sample Shop wallet"},
            {"currency", {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}}},
            {"is_blocked", false}};
}

Json SampleBackend::samplePaymentJson(int i) const {
    static const char* const kStatuses[] = {"successful", "successful", "pending", "successful", "failed"};
    static const char* const kReasons[] = {"Sale at the till", "Wallet top-up", "Wallet deduction", "Membership fee",
                                           "Supplier refund"};
    const int kind = i % 5;  // 0 order, 1 deposit, 2 deduction, 3 plain, 4 order (card)
    const int id = kFirstPaymentId + i;
    Json p{{"id", id}};
    if (kind == 0 || kind == 4) {
        p["order_id"] = 5100 + i;
        p["order"] = {{"id", 5100 + i}, {"order_number", "ORD-" + std::to_string(5100 + i)},
                      {"status", kind == 4 ? "pending" : "completed"}};
    }
    p["payment_method_id"] = kind == 4 ? 3 : (i % 2) + 1;
    p["payment_method"] = kind == 4   ? Json{{"id", 3}, {"name", "Bank card"}, {"slug", "bank_card"}}
                          : i % 2     ? Json{{"id", 2}, {"name", "Mobile money"}, {"slug", "mobile_money"}}
                                      : Json{{"id", 1}, {"name", "Cash"}, {"slug", "cash"}};
    p["amount"] = 1500.0 * (i + 1) + (i % 3 == 0 ? 0.5 : 0);
    p["status"] = kStatuses[(i * 3 + kind) % 5];
    p["is_deposit"] = kind == 1;
    p["is_deduction"] = kind == 2;
    p["is_entity_wallet_payment"] = i % 7 == 3;
    p["reason"] = kReasons[kind];
    p["currency_id"] = 1;
    p["currency"] = {{"id", 1}, {"code", "UGX"}, {"name", "Ugandan Shilling"}, {"symbol", "USh"}};
    if (p["status"] == "failed") p["reason_for_failure"] = "The customer declined the prompt";
    if (i % 3 == 0) p["payer_name"] = "Grace Nansubuga";
    else if (i % 3 == 1) p["payment_reference"] = "REF-" + std::to_string(900000 + id);
    else p["sender_user"] = {{"id", 41}, {"name", "Peter Okello"}, {"phone_number", "+256772000041"}};
    p["recepient_business_id"] = kCardShopId;
    p["recepient_business"] = {{"id", kCardShopId}, {"name", "Sample Shop"}};
    p["created_by"] = 1;
    p["creator"] = {{"id", 1}, {"name", "Sam Owner"}};
    if (i % 4 == 0) p["notes"] = "Paid at the front counter";
    const QDateTime at = QDateTime::currentDateTimeUtc().addSecs(-3600LL * 7 * i);
    p["created_at"] = at.toString(Qt::ISODate).toStdString();
    return p;
}

std::optional<testsupport::CannedResponse> SampleBackend::cardSale(const testsupport::RecordedRequest& r) {
    // A sale paid by card answers with a payment to follow.
    if (!r.json.is_object() || !(r.json.contains("card_details") || r.json.contains("saved_card_id"))) return std::nullopt;
    cardStatusChecks_ = 0;
    return CannedResponse::json({{"payment_id", 7102}, {"status", "pending"}}, 201);
}

void SampleBackend::addCardRoutes() {
    onSignedIn("GET", "bank-cards", [](const Account& a, const Request&) {
        return CannedResponse::json(
            {{"data", Json::array({{{"id", 31}, {"user_id", a.id}, {"card_last_four", "4242"}, {"card_first_six", "424242"},
                                    {"card_brand", "Visa"}, {"card_exp_month", "7"}, {"card_exp_year", "28"},
                                    {"cardholder_name", a.name.toStdString()}, {"is_default", true}, {"is_active", true}},
                                   {{"id", 32}, {"user_id", a.id}, {"card_last_four", "4444"}, {"card_first_six", "555555"},
                                    {"card_brand", "Mastercard"}, {"card_exp_month", "11"}, {"card_exp_year", "2027"},
                                    {"cardholder_name", a.name.toStdString()}, {"is_default", false}, {"is_active", true}}})}});
    });
    onSignedIn("GET", "bank-cards/config", [](const Account&, const Request&) {
        return CannedResponse::json({{"encryption_key", "sample-card-key"}, {"public_key", "sample-public-key"},
                                     {"commission_percentage", 3}});
    });
    onSignedIn("GET", "payments/7102/status", [this](const Account&, const Request&) {
        const bool first = cardStatusChecks_++ == 0;
        return CannedResponse::json({{"status", first ? "pending" : "successful"}, {"order_id", 5000}});
    });
    onSignedIn("POST", "payments/list", [this](const Account&, const Request& r) {
        const std::string status = cardRouteText(r.json, "status");
        const int page = std::max(1, cardRouteInt(r.json, "page", 1));
        const int perPage = std::max(1, cardRouteInt(r.json, "per_page", 10));
        Json all = Json::array();
        if (cardRouteText(r.json, "business_id") == std::to_string(kCardShopId))
            for (int i = 0; i < kPaymentCount; ++i) {
                Json p = samplePaymentJson(i);
                if (!status.empty() && p["status"] != status) continue;
                all.push_back(std::move(p));
            }
        const int total = int(all.size());
        const int lastPage = std::max(1, (total + perPage - 1) / perPage);
        Json data = Json::array();
        for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) data.push_back(all[i]);
        return CannedResponse::json({{"data", data}, {"meta", {{"current_page", page}, {"last_page", lastPage}, {"total", total}}}});
    });
    for (int i = 0; i < kPaymentCount; ++i)
        onSignedIn("GET", QStringLiteral("payments/%1").arg(kFirstPaymentId + i),
                   [this, i](const Account&, const Request&) { return CannedResponse::json(samplePaymentJson(i)); });
    onSignedIn("POST", "wallets/fetch_business_wallet", [this](const Account&, const Request& r) {
        if (cardRouteText(r.json, "business_id") != std::to_string(kCardShopId))
            return CannedResponse::json({{"message", "Wallet not found"}}, 404);
        return CannedResponse::json(businessWalletJson());
    });
}

}  // namespace demo
