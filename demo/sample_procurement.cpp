// The sample account's second kind of business: "Sample Supplies Ltd", a
// procurement business listing the sample items, with four market categories
// that the program can list, add, edit and delete.

#include "sample_backend.h"

#include <algorithm>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// The body's key as a whole number, whether sent as a number or as text.
int64_t wholeOf(const Json& body, const char* key) {
    // The value -1 stands for a missing, malformed or non-whole value. No category has it as its
    // business, and the paging code turns it into a default.
    if (!body.is_object()) return -1;
    const auto it = body.find(key);
    if (it == body.end()) return -1;
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_string()) {
        // The whole text must be a number: "12" gives 12, while "12a" gives -1.
        bool ok = false;
        const qlonglong n = QString::fromStdString(it->get<std::string>()).toLongLong(&ok);
        return ok ? n : -1;
    }
    return -1;
}

CannedResponse failure(const std::string& text, int status) { return CannedResponse::json({{"message", text}}, status); }

}  // namespace

// Starts from the first business and replaces what differs, so a key added to businessJson appears
// here too unless it is overridden. The id and the wallet must change together, or the business
// would carry the other one's wallet.
Json SampleBackend::suppliesJson() const {
    const Json type = {{"id", 7}, {"name", "Procurement"}, {"slug", "procurement"}, {"parent_id", nullptr}};
    Json b = businessJson();
    b["id"] = kSuppliesBusinessId;
    b["wallet"] = businessWalletJson(kSuppliesBusinessId);
    b["name"] = "Sample Supplies Ltd";
    b["description"] = "Supplies offices, sites and clinics: quotations, orders and invoices.";
    b["address"] = "Plot 7, Jinja Road, Kampala";
    b["email"] = "orders@sample-supplies.example";
    b["user_name"] = "samplesupplies";
    b["phone_number"] = "+256700000007";
    b["logo"] = "business_logos/sample_supplies.png";  // on its document files
    // Must equal the id of the type object above, which also fills main_business_type and
    // business_types.
    b["main_business_type_id"] = 7;
    b["main_business_type"] = type;
    b["business_types"] = Json::array({type});
    b["document_code"] = "SMPL";
    b["default_customer_note"] = "Thank you for your business.";
    b["enable_offline_mode"] = false;
    b["modules"] = Json::array();
    return b;
}

// Takes the account's ordinary membership and points it at the supplies business. The id is
// derived from the account: account 3 gets membership 53.
Json SampleBackend::suppliesMembershipJson(const Account& a) const {
    Json m = membershipJson(a);
    m["id"] = 50 + a.id;
    m["business_id"] = kSuppliesBusinessId;
    m["business"] = suppliesJson();
    return m;
}

void SampleBackend::seedMarketCategories() {
    struct Seed {
        const char* name;
        const char* description;
        const char* color;
    };
    // "teal" is a stored colour the form cannot read: it shows grey in the
    // list and keeps its text unless a swatch is tapped.
    const Seed seeds[] = {{"Construction", "Cement, steel and site tools", "#795548"},
                          {"Food & beverage", "Catering and canteen supplies", "#4CAF50"},
                          {"Office supplies", "Paper, toner and stationery", "#2196F3"},
                          {"Medical", nullptr, "teal"}};
    // Clearing the list and restarting the ids makes a repeated call give the same four
    // categories, numbered 1 to 4.
    marketCategories_.clear();
    nextMarketCategoryId_ = 1;
    for (const Seed& s : seeds) {
        // A missing description must become a JSON null by hand, as text cannot be built from a
        // null pointer.
        Json c{{"id", nextMarketCategoryId_++}, {"business_id", kSuppliesBusinessId}, {"name", s.name},
               {"description", s.description ? Json(s.description) : Json()}, {"color", s.color}};
        marketCategories_.append(c);
    }
}

// All these routes work on marketCategories_. The two helpers are copied into the handlers,
// because the handlers outlive this call.
void SampleBackend::addProcurementRoutes() {
    // Returns copies, so a listing cannot alter the store. A body without a usable business_id
    // gives -1 and so an empty list.
    auto ofBusiness = [this](const Json& body) {
        const int64_t business = wholeOf(body, "business_id");
        QList<Json> list;
        for (const Json& c : marketCategories_)
            if (c.value("business_id", int64_t(0)) == business) list.append(c);
        return list;
    };
    onSignedIn("POST", "market-categories/list", [ofBusiness](const Account&, const Request& r) {
        const QList<Json> all = ofBusiness(r.json);
        // A per_page that is missing, zero or negative becomes 15, which also keeps the division
        // below from dividing by zero. A page below 1 becomes 1.
        const int64_t perPage = std::max<int64_t>(1, wholeOf(r.json, "per_page") > 0 ? wholeOf(r.json, "per_page") : 15);
        const int64_t page = std::max<int64_t>(1, wholeOf(r.json, "page"));
        // Rounds up: 4 categories at 3 a page give (4 + 2) / 3 = 2 pages. An empty list still
        // reports one page.
        const int64_t last = std::max<int64_t>(1, (int64_t(all.size()) + perPage - 1) / perPage);
        Json data = Json::array();
        // With 4 categories at 3 a page, page 2 runs from index 3 up to 4 and holds one. A page
        // past the end starts beyond the list and comes back empty.
        for (int64_t i = (page - 1) * perPage; i < std::min<int64_t>(page * perPage, all.size()); ++i) data.push_back(all[i]);
        return CannedResponse::json(
            {{"data", data}, {"meta", {{"current_page", page}, {"last_page", last}, {"per_page", perPage}, {"total", all.size()}}}});
    });
    onSignedIn("POST", "market-categories/all", [ofBusiness](const Account&, const Request& r) {
        Json data = Json::array();
        for (const Json& c : ofBusiness(r.json)) data.push_back(c);
        return CannedResponse::json({{"data", data}});
    });
    // The name and colour a save sends, or why they cannot be kept.
    auto check = [](const Json& body) -> std::string {
        // The order matters: the key may be indexed on a constant body only once it is known to
        // exist. A name of spaces counts as empty.
        if (!body.is_object() || !body.contains("name") || !body["name"].is_string() ||
            QString::fromStdString(body["name"].get<std::string>()).trimmed().isEmpty())
            return "The name field is required.";
        // A colour may be left out or null; any other text is accepted, even one that names no
        // colour.
        if (body.contains("color") && !body["color"].is_string() && !body["color"].is_null()) return "The color must be a string.";
        return {};
    };
    onSignedIn("POST", "market-categories", [this, check](const Account&, const Request& r) {
        // Passing the check also means the body is an object with a name, which the lines below
        // rely on.
        if (const std::string why = check(r.json); !why.empty()) return failure(why, 422);
        if (wholeOf(r.json, "business_id") != kSuppliesBusinessId)
            return failure("Market categories belong to a procurement business", 422);
        // The id is taken only after the checks, so a refused save uses none up. Description and
        // colour become null when not sent, so each category has the same keys.
        Json c{{"id", nextMarketCategoryId_++}, {"business_id", kSuppliesBusinessId}, {"name", r.json["name"]},
               {"description", r.json.value("description", Json())}, {"color", r.json.value("color", Json())}};
        marketCategories_.append(c);
        return CannedResponse::json({{"message", "Market category created"}, {"data", c}}, 201);
    });
    // The fake matches whole paths: one route per id the demo can reach.
    for (int id = 1; id <= 200; ++id) {
        const QString path = QStringLiteral("market-categories/%1").arg(id);
        onSignedIn("PUT", path, [this, check, id](const Account&, const Request& r) {
            // The name is required on updates too, even when only the colour changes.
            if (const std::string why = check(r.json); !why.empty()) return failure(why, 422);
            for (Json& c : marketCategories_)
                if (c.value("id", 0) == id) {
                    // A key left out keeps its value and a null clears it. The id and the business
                    // cannot be changed this way.
                    for (const char* key : {"name", "description", "color"})
                        if (r.json.contains(key)) c[key] = r.json[key];
                    return CannedResponse::json({{"message", "Market category updated"}, {"data", c}});
                }
            return failure("Market category not found", 404);
        });
        onSignedIn("DELETE", path, [this, id](const Account&, const Request&) {
            for (int i = 0; i < marketCategories_.size(); ++i)
                if (marketCategories_[i].value("id", 0) == id) {
                    // Removal shifts the later entries down, so the handler returns at once
                    // instead of going on with the loop. The id is not given out again until the
                    // categories are seeded anew.
                    marketCategories_.removeAt(i);
                    return CannedResponse::raw(QByteArray(), 204);
                }
            return failure("Market category not found", 404);
        });
    }
}

}  // namespace demo
