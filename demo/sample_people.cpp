// The person page of the sample shop: the three sample customers (users 800
// to 802) with their memberships, wallets and subscription figures, one
// person who is not a member (user 810, the customer of a sample order), and
// the signed-in user's own profile.

#include "sample_backend.h"

#include <QHash>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

constexpr int kPeopleBusinessId = 1;
const char* const kPeopleNames[] = {"Grace Auma", "Moses Okello", "Joy Namutebi"};
const char* const kPeopleUserNames[] = {"grace.auma", "moses.okello", "joy.namutebi"};
const double kPeopleBalances[] = {1234.5, -75, 0};

Json peopleCurrency() { return {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}; }

Json peopleUser(int i) {
    return {{"id", 800 + i}, {"name", kPeopleNames[i]}, {"email", std::string(kPeopleUserNames[i]) + "@example.com"},
            {"phone_number", "+25677200011" + std::to_string(i)}, {"gender", i == 1 ? "male" : "female"},
            {"user_name", kPeopleUserNames[i]}, {"is_username_public", true}, {"is_active", true}};
}

Json peopleWallet(int i) {
    return {{"id", 60 + i}, {"user_id", 800 + i}, {"balance", kPeopleBalances[i]}, {"business_id", kPeopleBusinessId},
            {"currency", peopleCurrency()}};
}

Json peopleMembership(int i) {
    Json referees = i == 0 ? Json::array({{{"name", "Okello Daniel"}, {"phone_number", "+256772555111"}, {"email", "daniel@example.com"}}})
                           : Json::array();
    return {{"id", 900 + i}, {"business_id", kPeopleBusinessId}, {"user_id", 800 + i}, {"name", kPeopleNames[i]},
            {"phone_number", "+25677200011" + std::to_string(i)}, {"gender", i == 1 ? "male" : "female"},
            {"role", {{"id", 7}, {"name", "Customer"}, {"slug", "customer"}}}, {"referees", referees},
            {"user", peopleUser(i)}, {"wallet", peopleWallet(i)}};
}

// The sample customer of a user id in a request body, or -1.
int samplePerson(const Json& body) {
    const auto it = body.find("user_id");
    if (it == body.end()) return -1;
    const std::string id = it->is_string() ? it->get<std::string>() : it->dump();
    for (int i = 0; i < 3; ++i)
        if (id == std::to_string(800 + i)) return i;
    return -1;
}

}  // namespace

void SampleBackend::addPeopleRoutes() {
    onSignedIn("POST", "business_users/get_this_user", [](const Account&, const Request& r) {
        const int i = samplePerson(r.json);
        if (i < 0) return CannedResponse::json({{"message", "This user is not a member of this business"}}, 404);
        return CannedResponse::json({{"user", peopleUser(i)}, {"business_user", peopleMembership(i)}});
    });
    onSignedIn("POST", "wallets/fetch_this_wallet", [](const Account&, const Request& r) {
        const int i = samplePerson(r.json);
        if (i < 0) return CannedResponse::json({{"message", "Wallet not found"}}, 404);
        return CannedResponse::json(peopleWallet(i));
    });
    for (int i = 0; i < 3; ++i) {
        const QString path = QStringLiteral("business_users/%1/subscription-status").arg(900 + i);
        onSignedIn("GET", path, [i](const Account&, const Request&) {
            return CannedResponse::json({{"annual_fee", 500000}, {"amount_paid_this_year", 300000 - i * 100000},
                                         {"remaining_balance", 200000 + i * 100000}, {"is_fully_paid", false},
                                         {"currency", {{"code", "UGX"}}}});
        });
    }
    onSignedIn("GET", "users/810", [](const Account&, const Request&) {
        return CannedResponse::json({{"id", 810}, {"name", "Peter Okot"}, {"username", "peter.okot"},
                                     {"email", "peter.okot@example.com"}, {"phone_number", "+256701234567"}, {"gender", "male"}});
    });
    onSignedIn("PUT", "user/profile", [this](const Account& a, const Request& r) {
        static QHash<int, Json> photos;
        Account* stored = byEmail(a.email);
        const auto name = r.json.find("name");
        if (name != r.json.end() && name->is_string() && !name->get<std::string>().empty() && stored)
            stored->name = QString::fromStdString(name->get<std::string>());
        const auto photo = r.json.find("provided_profile_image");
        if (photo != r.json.end()) photos[a.id] = *photo;
        Json user = userJson(stored ? *stored : a);
        const auto gender = r.json.find("gender");
        if (gender != r.json.end() && gender->is_string()) user["gender"] = *gender;
        if (photos.contains(a.id) && !photos[a.id].is_null()) user["profile_image"] = photos[a.id];
        scheduleSave();
        return CannedResponse::json({{"message", "Profile updated"}, {"user", user}});
    });
}

}  // namespace demo
