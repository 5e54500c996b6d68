// The person page of the sample shop: the three sample customers (users 800
// to 802) with their memberships, wallets and subscription figures, one
// person who is not a member (user 810, the customer of a sample order), and
// the signed-in user's own profile, and the customer edit form: saved edits,
// a duplicate phone that leads to a merge, and the app download link.

#include "sample_backend.h"

#include <QDateTime>
#include <QHash>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// Stamped into each membership and wallet built here, so the two agree on their business.
constexpr int kPeopleBusinessId = 1;
// Names, user names and balances are parallel arrays read with the same index, 0 to 2. A fourth
// person needs an entry in each, two more in samplePeopleReferees, and a higher bound in
// samplePerson and in the route loops, which count to 3 by hand.
const char* const kPeopleNames[] = {"Grace Auma", "Moses Okello", "Joy Namutebi"};
const char* const kPeopleUserNames[] = {"grace.auma", "moses.okello", "joy.namutebi"};
// One wallet in credit, one overdrawn and one empty. These are constants: no route, a merge
// included, changes them.
const double kPeopleBalances[] = {1234.5, -75, 0};

Json peopleCurrency() { return {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}}; }

// The person's own account, built afresh from the constants and untouched by the edit form. The
// index goes into ids and phone alike: 1 gives user 801 with phone +256772000111. Callers must
// pass 0 to 2, as the arrays are read unchecked.
Json peopleUser(int i) {
    return {{"id", 800 + i}, {"name", kPeopleNames[i]}, {"email", std::string(kPeopleUserNames[i]) + "@example.com"},
            {"phone_number", "+25677200011" + std::to_string(i)}, {"gender", i == 1 ? "male" : "female"},
            {"user_name", kPeopleUserNames[i]}, {"is_username_public", true}, {"is_active", true}};
}

Json peopleWallet(int i) {
    return {{"id", 60 + i}, {"user_id", 800 + i}, {"balance", kPeopleBalances[i]}, {"business_id", kPeopleBusinessId},
            {"currency", peopleCurrency()}};
}


// The member as the back end keeps it, with what the edit form saved.
Json peopleMembership(int i, const QHash<int, Json>& edits) {
    // The membership has its own id beside the user's: index 2 is membership 902 of user 802. It
    // starts from the constants, and the saved edits are laid over it below; the nested user keeps
    // the unedited values.
    Json m{{"id", 900 + i}, {"business_id", kPeopleBusinessId}, {"user_id", 800 + i}, {"name", kPeopleNames[i]},
           {"phone_number", "+25677200011" + std::to_string(i)}, {"gender", i == 1 ? "male" : "female"},
           {"role", {{"id", 7}, {"name", "Customer"}, {"slug", "customer"}}}, {"referees", samplePeopleReferees(i)},
           {"user", peopleUser(i)}, {"wallet", peopleWallet(i)}};
    // Edits are keyed by membership id, not user id. A customer never saved yields a null value
    // here, which is no object, so the plain record is returned.
    const Json edit = edits.value(900 + i);
    if (edit.is_object())
        for (const char* key : {"name", "gender", "referees", "phone_number", "email"})
            if (edit.contains(key)) m[key] = edit[key];
    // Kept under its own key and present only once a save has sent it; profile_image is not
    // touched.
    if (edit.is_object() && edit.contains("provided_profile_image")) m["provided_profile_image"] = edit["provided_profile_image"];
    return m;
}

// The sample customer of a user id in a request body, or -1.
int samplePerson(const Json& body) {
    // On a body that is not an object, find gives end(), so such a request counts as naming no
    // customer.
    const auto it = body.find("user_id");
    if (it == body.end()) return -1;
    // Ids are compared as text, so 801 and "801" both give index 1.
    const std::string id = it->is_string() ? it->get<std::string>() : it->dump();
    for (int i = 0; i < 3; ++i)
        if (id == std::to_string(800 + i)) return i;
    return -1;
}

}  // namespace

// Referee addresses are numbered through all the customers, two each: index 1 gets referee3 and
// referee4. The index must be 0 to 2.
Json samplePeopleReferees(int i) {
    const char* const first[] = {"Okello Daniel", "Achen Ruth", "Mugisha Paul"};
    const char* const second[] = {"Nakato Irene", "Opio Sam", "Kembabazi Lydia"};
    return Json::array({{{"name", first[i]}, {"phone_number", "+25677255511" + std::to_string(i)},
                         {"email", "referee" + std::to_string(2 * i + 1) + "@example.com"}},
                        {{"name", second[i]}, {"phone_number", "+25670155522" + std::to_string(i)},
                         {"email", "referee" + std::to_string(2 * i + 2) + "@example.com"}}});
}

// The handlers share customerEdits_: the edit form writes it by membership id and get_this_user
// reads it back. Other customer data comes from the constants above.
void SampleBackend::addPeopleRoutes() {
    onSignedIn("POST", "business_users/get_this_user", [this](const Account&, const Request& r) {
        const int i = samplePerson(r.json);
        // Someone outside the three may still be known to golfPersonJson, so that is tried before
        // answering 404.
        if (i < 0) {
            if (auto golfer = golfPersonJson(r.json)) return CannedResponse::json(*golfer);
            return CannedResponse::json({{"message", "This user is not a member of this business"}}, 404);
        }
        Json member = peopleMembership(i, customerEdits_);
        if (!member.contains("profile_image"))  // the picture the customers report and information sheet show
            member["profile_image"] = storageLink(QStringLiteral("profile_images/customer_%1.png").arg(i)).toStdString();
        // The account stays as it was while the membership carries the edits, so the two may
        // differ in name or phone after a save.
        return CannedResponse::json({{"user", peopleUser(i)}, {"business_user", member}});
    });
    onSignedIn("POST", "wallets/fetch_this_wallet", [](const Account&, const Request& r) {
        const int i = samplePerson(r.json);
        if (i < 0) return CannedResponse::json({{"message", "Wallet not found"}}, 404);
        return CannedResponse::json(peopleWallet(i));
    });
    for (int i = 0; i < 3; ++i) {
        const QString path = QStringLiteral("business_users/%1/subscription-status").arg(900 + i);
        onSignedIn("GET", path, [i](const Account&, const Request&) {
            // The figures must add up to the fee: index 0 has paid 300000 and owes 200000, index 2
            // has paid 100000 and owes 400000. As something is owed each time, is_fully_paid stays
            // false.
            return CannedResponse::json({{"annual_fee", 500000}, {"amount_paid_this_year", 300000 - i * 100000},
                                         {"remaining_balance", 200000 + i * 100000}, {"is_fully_paid", false},
                                         {"currency", {{"code", "UGX"}}}});
        });
    }
    // This id is outside the range samplePerson knows, so the wallet route answers 404 for it.
    onSignedIn("GET", "users/810", [](const Account&, const Request&) {
        return CannedResponse::json({{"id", 810}, {"name", "Peter Okot"}, {"username", "peter.okot"},
                                     {"email", "peter.okot@example.com"}, {"phone_number", "+256701234567"}, {"gender", "male"}});
    });
    // The edit form. Another customer given Grace Auma's phone is asked
    // whether it is her; merging then asks about the wallet balance.
    for (int i = 0; i < 3; ++i) {
        const QString path = QStringLiteral("business-users/%1/update-customer").arg(900 + i);
        onSignedIn("PUT", path, [this, i](const Account&, const Request& r) {
            const Json& b = r.json;
            // This must come first: value() below throws on a body that is not an object.
            if (!b.is_object()) return CannedResponse::json({{"message", "The given data was invalid."}}, 422);
            const auto name = b.find("name");
            if (name == b.end() || !name->is_string() || name->get<std::string>().empty())
                return CannedResponse::json({{"message", "The given data was invalid."}, {"errors", {{"name", {"The name field is required."}}}}}, 422);
            // The comparison is with the phone of Grace's account, not with an edited one. Grace
            // herself is left out, since her own number is no conflict, and comparing as JSON lets
            // a missing or non-text phone simply be unequal.
            const std::string grace = peopleUser(0)["phone_number"].get<std::string>();
            const bool takesGracePhone = i != 0 && b.value("phone_number", Json()) == Json(grace);
            // A merge is recognised by the key being present, whatever its value; the two flags
            // below must be exactly true.
            const bool merge = b.contains("confirm_merge_with_user_id");
            const bool walletMerge = b.value("confirm_wallet_merge", Json()) == Json(true);
            const bool apart = b.value("business_user_only", Json()) == Json(true);
            const Json graceUser{{"id", 800}, {"name", kPeopleNames[0]}, {"has_signed_in", false}};
            // Say Moses sends +256772000110. The first save gets 409 phone_exists; sent again with
            // confirm_merge_with_user_id it gets 409 wallet_balance showing -75; with
            // confirm_wallet_merge true as well it is saved. Sending business_user_only instead
            // saves at once without a merge.
            if (takesGracePhone && !merge && !apart)
                return CannedResponse::json({{"conflict", true}, {"conflict_type", "phone_exists"}, {"existing_user", graceUser}}, 409);
            if (takesGracePhone && merge && !walletMerge)
                return CannedResponse::json({{"conflict", true}, {"conflict_type", "wallet_balance"}, {"existing_user", graceUser},
                                             {"wallet_conflict", {{"balance", kPeopleBalances[i]}, {"business_name", "Kampala Corner Shop"}}}},
                                            409);
            // The first save creates the entry as null, hence the change to an object. Both
            // conflict answers return before this, so a refused save leaves nothing behind.
            Json& edit = customerEdits_[900 + i];
            if (!edit.is_object()) edit = Json::object();
            // Only these keys are stored, not the confirmation flags. A key left out keeps its
            // earlier edit, and a null is stored as a value that overrides the record.
            for (const char* key : {"name", "gender", "referees", "provided_profile_image", "phone_number", "email"})
                if (b.contains(key)) edit[key] = b[key];
            const Json user = peopleUser(i);
            const Json saved = peopleMembership(i, customerEdits_);
            // The flags go on a copy for the reply, so they never reach the stored edits.
            Json member = saved;
            member["user_has_signed_in"] = false;
            member["phone_matches_user"] = saved.value("phone_number", Json()) == user["phone_number"];
            // The plain membership has no email of its own, so an absent or null one counts as
            // matching the account.
            member["email_matches_user"] = !saved.contains("email") || saved["email"].is_null() || saved["email"] == user["email"];
            return CannedResponse::json({{"message", "Customer updated"}, {"merge_performed", takesGracePhone && merge},
                                         {"business_user", member}});
        });
        onSignedIn("POST", QStringLiteral("business-users/%1/send-download-link").arg(900 + i), [this, i](const Account&, const Request& r) {
            // A body that is not an object gives an empty channel and is refused with the unknown
            // ones.
            const std::string channel = r.json.is_object() ? r.json.value("channel", std::string()) : std::string();
            if (channel != "sms" && channel != "email" && channel != "both")
                return CannedResponse::json({{"message", "Choose sms, email or both"}}, 422);
            const QDateTime now = QDateTime::currentDateTimeUtc();
            // The wait is kept per customer, whatever the channel. The first request creates an
            // invalid time here, which the isValid test lets through; a link sent at 10:00:00
            // blocks the next until 10:01:00.
            QDateTime& next = downloadLinkNextAt_[900 + i];
            if (next.isValid() && now < next)
                return CannedResponse::json({{"message", "A download link was sent a moment ago. Please wait a minute."}}, 429);
            next = now.addSecs(60);
            return CannedResponse::json({{"message", "Download link sent"},
                                         {"next_send_available_at", next.toString(Qt::ISODate).toStdString()}});
        });
    }
    onSignedIn("PUT", "user/profile", [this](const Account& a, const Request& r) {
        static QHash<int, Json> photos;
        // The handler's account is read-only, so the name is changed on the stored one. If none is
        // found, the name is not changed and the reply falls back to the signed-in account.
        Account* stored = byEmail(a.email);
        const auto name = r.json.find("name");
        if (name != r.json.end() && name->is_string() && !name->get<std::string>().empty() && stored)
            stored->name = QString::fromStdString(name->get<std::string>());
        const auto photo = r.json.find("provided_profile_image");
        // A null is remembered too: it takes the place of an earlier photo, and the reply then
        // sets no picture from here.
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
