// The account's businesses as the set-up wizard, the settings screen and
// the edit form change them: the catalogue of business types, the user-name
// check, a business created (it joins the account's list, with an empty
// home), a setting saved or a profile edited (kept, and read back in the
// list and in every answer that carries the business), and feedback.

#include "sample_backend.h"

#include <QRegularExpression>

#include <algorithm>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// Refusals in these routes go out through this helper, with the reason under "message" and a
// status the caller picks: 422 for a bad value, 403 for someone who may not delete, 404 for a
// business not found.
CannedResponse said(const std::string& text, int status) { return CannedResponse::json({{"message", text}}, status); }

// Reads a field as text whether the program sent a string or a whole number, so 5 and "5" give the
// same result. A missing key, a body that is not an object, null, a boolean and a fraction all
// come back as empty text, which callers treat as not given.
std::string textOf(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key)) return {};
    const Json& v = o[key];
    if (v.is_string()) return v.get<std::string>();
    if (v.is_number_integer()) return std::to_string(v.get<int64_t>());
    return {};
}

// Built on textOf, so an id may arrive as 12, "12" or " 12 ". Empty text or "12a" fails the
// conversion and gives no value, which keeps a missing id distinct from a real 0.
std::optional<int64_t> idOf(const Json& o, const char* key) {
    bool ok = false;
    const qlonglong n = QString::fromStdString(textOf(o, key)).trimmed().toLongLong(&ok);
    return ok ? std::optional<int64_t>(n) : std::nullopt;
}

// The catalogue: the root types, each with its sub-types.
struct SampleType {
    // Must be unique and not 0: typeById returns the first match, and callers pass 0 to mean that
    // no usable id was given.
    int id;
    int parent;  // 0 for a root type
    const char* name;
    const char* slug;
    const char* description;
};
// Two levels only: a row with parent 0 is a root, and any other row names a root's id as its
// parent. Row order is the order in which the catalogue route lists them. A new root needs at
// least one sub-type, since a business cannot be created without selecting one.
const SampleType kTypes[] = {
    {1, 0, "Shop", "shops", "Shops, supermarkets and stores that sell goods over the counter."},
    {2, 0, "Restaurant", "restaurants", "Restaurants, cafes and bars that serve food and drinks."},
    {5, 0, "Services", "services", "Salons, repairs and other services by appointment."},
    {6, 0, "Health", "health", "Clinics and pharmacies."},
    {7, 0, "Sports", "sports", "Clubs, gyms and courses with members."},
    {8, 0, "Procurement", "procurement", "Trading firms that buy and supply by documents."},
    {9, 0, "Real estate", "real_estate", "Landlords and property managers."},
    {11, 1, "Supermarket", "supermarket", "A self-service store with many aisles."},
    {12, 1, "Hardware store", "hardware_store", "Tools, building materials and paint."},
    {13, 1, "Boutique", "boutique", "Clothes, shoes and accessories."},
    {21, 2, "Cafe", "cafe", "Coffee, tea and light meals."},
    {22, 2, "Fast food", "fast_food", "Quick meals to eat in or take away."},
    {51, 5, "Hair salon", "hair_salon", "Hair cuts, braiding and styling."},
    {52, 5, "Car wash", "car_wash", "Washing and cleaning of vehicles."},
    {61, 6, "Pharmacy", "pharmacy", "Medicines over the counter and by prescription."},
    {62, 6, "Clinic", "clinic", "Consultations and treatment."},
    {71, 7, "Golf club", "golf_club", "Green fees, members and a driving range."},
    {72, 7, "Gym", "gym", "Fitness by subscription."},
    {81, 8, "General supplies", "general_supplies", "Office, cleaning and general supplies."},
    {91, 9, "Residential lettings", "residential_lettings", "Flats and houses to let."},
};

// A root type answers "parent_id" as null, not 0, because the 0 in the table is just the mark for
// no parent.
Json typeJson(const SampleType& t) {
    return {{"id", t.id},
            {"is_active", true},
            {"name", t.name},
            {"description", t.description},
            {"slug", t.slug},
            {"parent_id", t.parent ? Json(t.parent) : Json()},
            {"photo", nullptr},
            {"in_order_of", t.id},
            {"can_manage_own_products", true}};
}

// The pointer leads into the constant table, so it stays valid for the whole run and nobody frees
// it. An unknown id gives null, which callers must test before use.
const SampleType* typeById(int64_t id) {
    for (const SampleType& t : kTypes)
        if (t.id == id) return &t;
    return nullptr;
}

// An unknown id turns into a JSON null through the last return. The create route relies on that:
// it passes 0 when no currency id could be read and then tests is_null.
Json currencyJson(int64_t id) {
    if (id == 1) return {{"id", 1}, {"name", "Ugandan Shilling"}, {"code", "UGX"}, {"symbol", "USh"}};
    if (id == 2) return {{"id", 2}, {"name", "Kenyan Shilling"}, {"code", "KES"}, {"symbol", "KSh"}};
    if (id == 3) return {{"id", 3}, {"name", "US Dollar"}, {"code", "USD"}, {"symbol", "$"}};
    return nullptr;
}

// Strictly a JSON boolean: 1, 0 and "true" are refused, so a stored setting keeps the type that
// readers of the business expect.
bool isFlag(const Json& v) { return v.is_boolean(); }

// The settings the settings screen saves one at a time, and what each takes.
enum class Takes { flag, method, days, copies };
// This table is also the list of what may be changed: a key without a row here is refused by
// settingRefusal, so a new setting needs its row before the route accepts it.
const std::pair<const char*, Takes> kSettings[] = {
    {"enable_offline_mode", Takes::flag},
    {"is_cash_enabled", Takes::flag},
    {"is_bank_enabled", Takes::flag},
    {"is_mobile_money_enabled", Takes::flag},
    {"is_external_payment_enabled", Takes::flag},
    {"enable_credit_system", Takes::flag},
    {"enforce_payment_before_service", Takes::flag},
    {"require_notes_on_pay_later_orders", Takes::flag},
    {"play_beep_on_successful_scanning", Takes::flag},
    {"use_qb_style_sales_page", Takes::flag},
    {"default_selected_payment_method", Takes::method},
    {"enable_kitchen_qr_verification", Takes::flag},
    {"notify_managers_on_every_walk_in_order", Takes::flag},
    {"notify_on_product_changes", Takes::flag},
    {"notify_managers_on_every_entity_wallet_payment", Takes::flag},
    {"send_welcome_message", Takes::flag},
    {"notify_managers_on_unpaid_annual_subscription", Takes::flag},
    {"send_weekly_subscription_reminders", Takes::flag},
    {"send_welcome_message_to_members", Takes::flag},
    {"notify_managers_on_member_update", Takes::flag},
    {"allow_sales_agents_to_see_all_leads", Takes::flag},
    {"allow_selling_when_out_of_stock", Takes::flag},
    {"stock_take_reminder_period", Takes::days},
    {"print_receipt_on_every_order", Takes::flag},
    {"receipt_copy_count", Takes::copies},
    {"can_cancel_completed_orders", Takes::flag},
};

// Why a setting's value is refused, or none.
std::optional<std::string> settingRefusal(const std::string& key, const Json& value) {
    for (const auto& [name, takes] : kSettings) {
        if (key != name) continue;
        // Each case returns on its own, so control does not fall through into the next kind of
        // value.
        switch (takes) {
        case Takes::flag:
            return isFlag(value) ? std::nullopt : std::optional<std::string>("The value must be true or false.");
        case Takes::method:
            for (const char* slug : {"mobile_money", "cash", "entity_wallet", "external_payment", "bank_card"})
                if (value.is_string() && value.get<std::string>() == slug) return std::nullopt;
            return "The payment method is not one the business can take.";
        case Takes::days:
            // Null is a real choice here, meaning no reminder, and must be accepted before the
            // list of day counts is tried.
            if (value.is_null()) return std::nullopt;
            for (int days : {7, 14, 30, 90})
                if (value.is_number_integer() && value.get<int64_t>() == days) return std::nullopt;
            return "The reminder period must be 7, 14, 30 or 90 days, or none.";
        case Takes::copies:
            // The integer test comes first, so 2.0 and "2" are refused even though they read as
            // two; 1 and 10 are both allowed.
            if (value.is_number_integer() && value.get<int64_t>() >= 1 && value.get<int64_t>() <= 10) return std::nullopt;
            return "The receipt copy count must be a whole number from 1 to 10.";
        }
    }
    // Reached when no row matched the key, including the empty key of a request that sent none.
    return "The setting " + key + " cannot be changed here.";
}

// The profile fields the edit form sends.
const char* const kProfileKeys[] = {"name", "description", "phone_number", "email", "website", "facebook_link",
                                    "instagram_link", "x_link", "linkedin_link", "enable_credit_system",
                                    "phone_number_2", "email_2", "document_code", "default_customer_note",
                                    "provided_logo", "provided_photo"};

// Accepts lower case only, so callers trim and lower the name first: " My_Shop " becomes "my_shop"
// and passes, while "ab" is too short. The static object is compiled once, on first use.
const QRegularExpression& userNamePattern() {
    static const QRegularExpression p(QStringLiteral("^[a-z0-9_]{3,30}$"));
    return p;
}

}  // namespace

// Works on its own copy, so the underlying record stays as it was and the saved changes are laid
// over it key by key. A saved value wins over the record's, even when it is null, and a key the
// record lacks is added. A business without a readable id comes back unchanged.
Json SampleBackend::withBusinessEdits(Json business) const {
    const auto id = idOf(business, "id");
    if (!id) return business;
    const auto it = businessEdits_.constFind(int(*id));
    if (it == businessEdits_.constEnd()) return business;
    for (auto e = it->begin(); e != it->end(); ++e) business[e.key()] = e.value();
    return business;
}

// The one place that puts together what an account can see: the sample businesses for the owner of
// the sample shop, then those the account created. The name check, businessOf and the delete
// routes build on this list, so a membership added here reaches them too.
Json SampleBackend::membershipsOf(const Account& a) const {
    Json list = Json::array();
    if (a.ownsSampleShop) {
        list.push_back(membershipJson(a));
        list.push_back(branchMembershipJson(a));
        list.push_back(salonMembershipJson(a));
        list.push_back(estateMembershipJson(a));
        list.push_back(suppliesMembershipJson(a));
        list.push_back(golfMembershipJson(a));
    }
    for (const Json& b : createdBusinesses_) {
        // Created businesses of all accounts share one list, so those registered by someone else
        // are skipped here.
        if (b.value("registered_by", 0) != a.id) continue;
        // The sample shop's membership serves as a template; its id, business and wallet are then
        // replaced, and its other fields stay. The offsets derive ids from the business id:
        // business 100 gets membership 1100 and wallet 2100.
        Json m = membershipJson(a);
        m["id"] = 1000 + b.value("id", 0);
        m["business_id"] = b["id"];
        m["business"] = b;
        m["wallet"] = {{"id", 2000 + b.value("id", 0)}, {"balance", 0}, {"is_blocked", false}};
        list.push_back(m);
    }
    // Done last and over the whole list, so sample and created businesses get their saved changes
    // in the same way.
    for (Json& m : list) m["business"] = withBusinessEdits(m["business"]);
    return list;
}

// Looks only through the account's own memberships, so another account's business gives no value,
// just like an id that does not exist. What it returns is a copy with the saved changes up to now;
// a handler that changes something afterwards has to lay the changes over it again.
std::optional<Json> SampleBackend::businessOf(const Account& a, const Json& body) const {
    const auto id = idOf(body, "business_id");
    if (!id) return std::nullopt;
    for (const Json& m : membershipsOf(a))
        if (m["business"].value("id", int64_t(-1)) == *id) return m["business"];
    return std::nullopt;
}

// Gives the part of the state that restoreBusinessState reads back; the two must agree on the
// three key names. Object keys in JSON are text, so the business ids are written as "100" and
// turned back into numbers on reading. The next free id is not in here, as restoring works it out
// from the created businesses.
Json SampleBackend::businessState() const {
    Json edits = Json::object();
    for (auto it = businessEdits_.cbegin(); it != businessEdits_.cend(); ++it) edits[std::to_string(it.key())] = it.value();
    Json created = Json::array(), suggestions = Json::array();
    for (const Json& b : createdBusinesses_) created.push_back(b);
    for (const Json& s : suggestions_) suggestions.push_back(s);
    return {{"created", created}, {"edits", edits}, {"suggestions", suggestions}};
}

// Adds to the lists without clearing them, so it is meant to run once, on a fresh back end. State
// that is not an object is ignored, and each missing part counts as empty.
void SampleBackend::restoreBusinessState(const Json& st) {
    if (!st.is_object()) return;
    for (const Json& b : st.value("created", Json::array())) {
        if (!b.is_object() || !b.contains("id")) continue;
        createdBusinesses_.append(b);
        const int id = b.value("id", 0);
        // Keeps new ids above the restored ones: with businesses 100 and 103 read back, the next
        // one created gets 104.
        nextBusinessId_ = std::max(nextBusinessId_, id + 1);
        // Routes and home figures are code and cannot be kept as data, so they are set up again
        // for each restored business. Without this its delete path and its home would have no
        // handler after a restart.
        addBusinessDeleteRoute(id);
        // The same figures that "business/create" sets. Change both together, or the home of a
        // created business would differ after a restart.
        homeFigures_[id] = [] {
            return Json{{"products", 0}, {"categories", 0}, {"customers", 0}, {"employees", 1}, {"services", 0},
                        {"subscriptions", 0}};
        };
    }
    // Held in a named object because value() returns a new copy on each call, and begin() and
    // end() must come from the same one.
    const Json edits = st.value("edits", Json::object());
    for (auto it = edits.begin(); it != edits.end(); ++it)
        if (it.value().is_object()) businessEdits_.insert(QString::fromStdString(it.key()).toInt(), it.value());
    for (const Json& s : st.value("suggestions", Json::array())) suggestions_.append(s);
}

// The id is part of the path, so each created business needs a route of its own. The handler keeps
// the id, not a position or pointer, and searches the list on each request, because positions
// shift when another business is removed.
void SampleBackend::addBusinessDeleteRoute(int id) {
    onSignedIn("DELETE", QStringLiteral("business/delete_my_business/%1").arg(id), [this, id](const Account& a, const Request&) {
        for (qsizetype i = 0; i < createdBusinesses_.size(); ++i) {
            if (createdBusinesses_[i].value("id", 0) != id) continue;
            // The owner is checked before anything is removed, so a refused request leaves the
            // business as it was.
            if (createdBusinesses_[i].value("registered_by", 0) != a.id)
                return said("Only the owner of a business can delete it.", 403);
            // The changes and home figures are stored by id, apart from the record, and have to go
            // with it. The function returns right after, so the loop does not go on over the
            // shortened list.
            createdBusinesses_.removeAt(i);
            businessEdits_.remove(id);
            homeFigures_.remove(id);
            scheduleSave();
            return CannedResponse::json({{"message", "Business deleted successfully"}});
        }
        // The route outlives the business: deleting the same one a second time ends here.
        return said("Business not found", 404);
    });
}

void SampleBackend::addBusinessRoutes() {
    // ---- deleting a business: the ones made here go; the sample ones stay ----
    for (const Account& a : accounts_) {
        // One owner of the sample shop is enough, as the sample businesses are the same for each
        // such account; hence the break below. The accounts must be filled in before this runs. It
        // should also run while no created businesses are held, because membershipsOf lists those
        // too and they would get this refusal on their delete path.
        if (!a.ownsSampleShop) continue;
        for (const Json& m : membershipsOf(a)) {
            const int id = m["business"].value("id", 0);
            onSignedIn("DELETE", QStringLiteral("business/delete_my_business/%1").arg(id), [](const Account&, const Request&) {
                return said("The sample businesses cannot be deleted.", 403);
            });
        }
        break;
    }
    // ---- the catalogue of business types, a page at a time ----
    onSignedIn("GET", "business/business_types", [](const Account&, const Request& r) {
        // Anything but the exact text "false" asks for the root types, a missing parameter
        // included.
        const bool roots = r.query.queryItemValue("fetch_root") != QLatin1String("false");
        const int parent = r.query.queryItemValue("parent_id").toInt();
        // Missing or unreadable numbers convert to 0 and are raised to 1, so a request without
        // "per_page" gets one type per page, not the full list.
        const int page = std::max(1, r.query.queryItemValue("page").toInt());
        const int perPage = std::clamp(r.query.queryItemValue("per_page").toInt(), 1, 100);
        // Parent 0 is in no row, so asking for sub-types without a parent is refused too. A parent
        // that is itself a sub-type is known but has no children, and gives an empty first page.
        if (!roots && !typeById(parent)) return said("The parent type is not known.", 422);
        Json matching = Json::array();
        for (const SampleType& t : kTypes)
            if (roots ? t.parent == 0 : t.parent == parent) matching.push_back(typeJson(t));
        Json data = Json::array();
        // Stops at whichever comes first, the end of the page or of the matches, so a page past
        // the last has empty data and is no error.
        for (int i = (page - 1) * perPage; i < int(matching.size()) && i < page * perPage; ++i) data.push_back(matching[i]);
        // Rounds up: the 7 root types at 3 per page give (7 + 3 - 1) / 3 = 3 pages, the last with
        // one type. With no matches the sum gives 0, raised to 1 so that there is still a first
        // page.
        const int last = std::max(1, int((matching.size() + perPage - 1) / perPage));
        return CannedResponse::json({{"data", data},
                                     {"meta", {{"current_page", page}, {"last_page", last}, {"per_page", perPage},
                                               {"total", matching.size()}}}});
    });

    // ---- the user-name check: free unless a business of the platform has it ----
    auto taken = [this](const std::string& name) {
        // Compares without regard to case, across the businesses of all accounts and not just the
        // caller's. It looks at the memberships on each call, so a business created a moment ago
        // counts and a deleted one frees its name.
        const QString wanted = QString::fromStdString(name).trimmed().toLower();
        for (const auto& a : accounts_)
            for (const Json& m : membershipsOf(a))
                if (QString::fromStdString(textOf(m["business"], "user_name")).toLower() == wanted) return true;
        return false;
    };
    // The lambda is copied into this handler and the create handler, since the local variable is
    // gone by the time a request arrives. This route reads "username", while creating reads
    // "user_name".
    onSignedIn("POST", "business/check-username", [taken](const Account&, const Request& r) {
        const std::string name = QString::fromStdString(textOf(r.json, "username")).trimmed().toLower().toStdString();
        if (!userNamePattern().match(QString::fromStdString(name)).hasMatch())
            return said("A username takes 3 to 30 letters, numbers or underscores.", 422);
        // A well-formed name that is in use is a normal answer with "available" false; only a
        // malformed one is a refusal. Nothing is reserved, so the create route checks again.
        return CannedResponse::json({{"available", !taken(name)}});
    });

    // ---- a new business, the signed-in account its manager ----
    onSignedIn("POST", "business/create", [this, taken](const Account& a, const Request& r) {
        const Json& in = r.json;
        // Also turns away a body that is not a JSON object, for which textOf gives empty text. The
        // value() calls further down need an object and would throw on anything else.
        if (QString::fromStdString(textOf(in, "name")).trimmed().isEmpty()) return said("The name field is required.", 422);
        const std::string userName = QString::fromStdString(textOf(in, "user_name")).trimmed().toLower().toStdString();
        if (!userNamePattern().match(QString::fromStdString(userName)).hasMatch())
            return said("A username takes 3 to 30 letters, numbers or underscores.", 422);
        if (taken(userName)) return said("The user name has already been taken.", 422);
        if (textOf(in, "phone_number").empty()) return said("The phone number field is required.", 422);
        const auto mainId = idOf(in, "main_business_type_id");
        const SampleType* main = mainId ? typeById(*mainId) : nullptr;
        // A sub-type is a known type but cannot be the main one: 1 passes, 11 does not.
        if (!main || main->parent != 0) return said("The main business type is not known.", 422);
        const auto currencyId = idOf(in, "currency_id");
        const Json currency = currencyJson(currencyId.value_or(0));
        if (currency.is_null()) return said("The currency is not known.", 422);
        Json types = Json::array();
        for (const Json& t : in.value("selected_business_types", Json::array())) {
            // Wraps the bare list entry in an object so that idOf can read it, which lets the list
            // hold 11 or "11". An unreadable entry becomes 0, which matches no type and is
            // refused.
            const SampleType* sub = typeById(idOf(Json{{"id", t}}, "id").value_or(0));
            if (!sub || sub->parent != main->id) return said("A selected business type is not one of the main type's.", 422);
            types.push_back(typeJson(*sub));
        }
        if (types.empty()) return said("Select at least one business type.", 422);
        // Taken after the last check, so a refused request uses up no id and leaves nothing
        // behind.
        const int id = nextBusinessId_++;
        // The 5 is the id of the root type "Services" in the catalogue: a business of that type is
        // marked as a service, any other as a product. Optional fields that were not sent are
        // stored as null, so the keys are present in the answer either way.
        Json b{{"id", id}, {"name", textOf(in, "name")}, {"description", nullptr}, {"address", nullptr},
               {"email", in.value("email", Json())}, {"user_name", userName}, {"phone_number", textOf(in, "phone_number")},
               {"website", in.value("website", Json())}, {"is_verified", false}, {"registered_by", a.id},
               {"main_business_type_id", main->id}, {"currency_id", currency["id"]}, {"country_id", in.value("country_id", Json())},
               {"is_product", main->id != 5}, {"is_service", main->id == 5}, {"can_manage_own_products", true}};
        for (const char* key : {"facebook_link", "instagram_link", "x_link", "linkedin_link", "email_2", "phone_number_2"})
            b[key] = in.value(key, Json());
        for (const char* key : {"is_cash_enabled", "is_mobile_money_enabled", "is_bank_enabled", "enable_entity_wallets",
                                "is_external_payment_enabled", "enable_credit_system", "enforce_payment_before_service",
                                "print_receipt_on_every_order", "enable_offline_mode", "allow_selling_when_out_of_stock"})
            b[key] = in.value(key, Json()).is_boolean() ? in[key].get<bool>() : false;
        // From here to the copy count the starting values are fixed, whatever the request says;
        // they can be changed later through the settings route.
        b["notify_on_product_changes"] = true;
        b["play_beep_on_successful_scanning"] = true;
        b["require_notes_on_pay_later_orders"] = true;
        b["notify_managers_on_member_update"] = true;
        b["receipt_copy_count"] = 1;
        b["currency"] = currency;
        b["main_business_type"] = typeJson(*main);
        b["business_types"] = types;
        b["modules"] = Json::array();
        createdBusinesses_.append(b);
        addBusinessDeleteRoute(id);
        // Its home starts empty: nothing listed, sold or added yet.
        homeFigures_[id] = [] {
            return Json{{"products", 0}, {"categories", 0}, {"customers", 0}, {"employees", 1}, {"services", 0},
                        {"subscriptions", 0}};
        };
        return CannedResponse::json({{"message", "Business created successfully"}, {"data", b}});
    });

    // ---- one setting at a time; the answer is the whole business ----
    onSignedIn("POST", "business/update_my_settings", [this](const Account& a, const Request& r) {
        // Also the access check: the id must name a business among the account's own memberships.
        const auto business = businessOf(a, r.json);
        if (!business) return said("Business not found", 404);
        const std::string key = textOf(r.json, "key");
        // Tests that the key is there, not that it holds something, because null is a valid value
        // for the reminder period.
        if (!r.json.contains("value")) return said("The value field is required.", 422);
        if (const auto why = settingRefusal(key, r.json["value"])) return said(*why, 422);
        // The change is kept beside the business, not in its record, which is how the built-in
        // sample businesses can be changed as well. For a first change the hash adds a null value,
        // which becomes an object on assignment.
        businessEdits_[(*business)["id"].get<int>()][key] = r.json["value"];
        // The copy in hand was made before the change, so the saved values are laid over it once
        // more; otherwise the answer would show the old setting.
        return CannedResponse::json(withBusinessEdits(*business));
    });

    // ---- the profile of the edit form ----
    onSignedIn("POST", "business/update", [this](const Account& a, const Request& r) {
        const auto business = businessOf(a, r.json);
        if (!business) return said("Business not found", 404);
        // Required on each save, even when the form changes another field.
        if (QString::fromStdString(textOf(r.json, "name")).trimmed().isEmpty()) return said("The name field is required.", 422);
        // Checked only when sent, so a form without it leaves the code as it is. Letters are not
        // raised to capitals: "AB1" passes, while "ab1", "AB" and null are refused.
        if (r.json.contains("document_code")) {
            const QString code = QString::fromStdString(textOf(r.json, "document_code"));
            if (!QRegularExpression(QStringLiteral("^[A-Z0-9]{3,5}$")).match(code).hasMatch())
                return said("The document code must be 3 to 5 capital letters or numbers.", 422);
        }
        // Fetched after the checks, because looking up an id this way adds an entry for it. Fields
        // outside the profile list are ignored, fields not sent keep their value, and a null that
        // was sent replaces the old value.
        Json& edits = businessEdits_[(*business)["id"].get<int>()];
        for (const char* key : kProfileKeys)
            if (r.json.contains(key)) edits[key] = r.json[key];
        return CannedResponse::json({{"message", "Business updated"}, {"data", withBusinessEdits(*business)}});
    });

    // ---- feedback and suggestions ----
    onSignedIn("POST", "suggestions/create", [this](const Account& a, const Request& r) {
        if (QString::fromStdString(textOf(r.json, "suggestion")).trimmed().isEmpty())
            return said("The suggestion field is required.", 422);
        // Ids count up from 1 with the length of the list, which works because suggestions are
        // only added in this file; removing one would make an id repeat.
        Json s{{"id", int(suggestions_.size()) + 1}, {"user_id", a.id}, {"business_id", r.json.value("business_id", Json())},
               {"suggestion", textOf(r.json, "suggestion")}};
        for (const char* key : {"barcode", "product_name"})
            if (r.json.contains(key)) s[key] = r.json[key];
        suggestions_.append(s);
        return CannedResponse::json({{"message", "Thank you for your suggestion"}, {"data", s}}, 201);
    });
}

}  // namespace demo
