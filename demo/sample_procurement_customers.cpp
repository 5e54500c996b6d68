// Sample Supplies Ltd's procurement customers: a company with two phones and
// bank details, a clinic with a Kenyan number, a builder with a Jamaican
// number and a person with only a name. The list searches and pages; a save
// keeps every key it gets (null clears a value).

#include "sample_backend.h"

#include <algorithm>

namespace demo {

namespace sample_procurement_customers_cpp {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// The seeded customers are numbered from here, and sampleProcurementCustomerIdOf counts from it as
// well.
constexpr int kFirstId = 21;
constexpr int kSuppliesBusiness = 5;  // Sample Supplies Ltd
// Counted from the first id, so the routes cover customers 21 to 80.
constexpr int kIdRoutes = 60;  // the fake matches whole paths: one route per id

// Gives -1 for anything that is not a whole number or text holding one, so "22" and 22 find the
// same customer. The key is looked for first because a constant body must not be indexed by a
// missing key.
int64_t wholeOf(const Json& body, const char* key) {
    if (!body.is_object() || !body.contains(key)) return -1;
    const Json& v = body[key];
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_string()) {
        bool ok = false;
        const qlonglong n = QString::fromStdString(v.get<std::string>()).toLongLong(&ok);
        return ok ? n : -1;
    }
    return -1;
}

// A missing, null or non-text value reads as empty text. The name checks below therefore refuse a
// number sent as a name.
QString textOf(const Json& body, const char* key) {
    if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return {};
    return QString::fromStdString(body[key].get<std::string>());
}

CannedResponse failure(const std::string& text, int status) { return CannedResponse::json({{"message", text}}, status); }

}  // namespace sample_procurement_customers_cpp

using namespace sample_procurement_customers_cpp;

// Held by a shared pointer that the back end and the route handlers each keep, so the handlers all
// see the same list and it lives as long as any of them.
struct ProcurementCustomerStore {
    QList<Json> customers;
    int nextId = kFirstId;

    // The pointer leads into the list itself, so changes through it are kept. Use it at once: a
    // later add may move the entries.
    Json* find(int64_t id) {
        for (Json& c : customers)
            if (wholeOf(c, "id") == id) return &c;
        return nullptr;
    }
    // The id and business are written last, over whatever the caller put there. Ids only go up
    // between seedings, and the returned reference holds only until the list next changes.
    Json& add(Json c) {
        c["id"] = nextId++;
        c["business_id"] = kSuppliesBusiness;
        customers.append(std::move(c));
        return customers.last();
    }
    // The order of the first three is fixed: sampleProcurementCustomerIdOf expects Acacia Offices
    // as 21, Mulago Clinic as 22 and Lakeside Builders as 23. New samples belong at the end.
    void seed() {
        customers.clear();
        nextId = kFirstId;
        add({{"name", "Acacia Offices"}, {"type", "business"}, {"contact_person", "Peter Okello"},
             {"email", "accounts@acacia-offices.co.ug"}, {"email_2", "orders@acacia-offices.co.ug"},
             {"phone_number", "+256772123456"}, {"phone_number_2", "+256414567890"},
             {"billing_address", "Plot 14, Kampala Road\nKampala"}, {"shipping_address", "Acacia Mall, Kisementi"},
             {"tax_id", "1000234567"}, {"default_currency", "UGX"}, {"payment_terms", "Net 30"},
             {"bank_name", "Stanbic Bank Uganda"}, {"account_name", "Acacia Offices Ltd"},
             {"account_number", "9030012345678"}, {"swift_code", "SBICUGKX"},
             {"notes", "Orders paper every month; deliveries to the back gate."}});
        // A Kampala clinic, billed in shillings like every document the firm sent it.
        add({{"name", "Mulago Clinic"}, {"type", "business"}, {"contact_person", "Dr. Sarah Achieng"},
             {"email", "stores@mulagoclinic.org"}, {"phone_number", "+256712345678"}, {"default_currency", "UGX"}});
        add({{"name", "Lakeside Builders"}, {"type", "business"}, {"phone_number", "+18765550123"},
             {"shipping_address", "Munyonyo site office"}, {"swift_code", "NCBJJMKX"}});
        // Has no phone, email or currency, so readers of a customer must cope with missing keys.
        add({{"name", "Grace Nambi"}, {"type", "person"}});
    }
};

// Works from the seeding order and never looks in the store, so it gives an answer before the
// store exists and is not affected by a customer being renamed.
int sampleProcurementCustomerIdOf(const std::string& name) {
    if (name == "Mulago Clinic") return kFirstId + 1;
    if (name == "Lakeside Builders") return kFirstId + 2;
    return kFirstId;  // Acacia Offices, and any other sample party
}

// A short form of the customer to put inside other records. It is a JSON null for an unknown id,
// and also until addProcurementCustomerRoutes has created the store.
SampleBackend::Json SampleBackend::procurementCustomerEmbed(int64_t id) const {
    if (!procurementCustomers_) return nullptr;
    // The business can be indexed directly because add() sets it on each customer and an update
    // leaves it alone.
    for (const Json& c : procurementCustomers_->customers)
        if (wholeOf(c, "id") == id) return Json{{"id", id}, {"business_id", c["business_id"]}, {"name", c.value("name", Json())}};
    return nullptr;
}

void SampleBackend::addProcurementCustomerRoutes() {
    procurementCustomers_ = std::make_shared<ProcurementCustomerStore>();
    procurementCustomers_->seed();
    auto store = procurementCustomers_;
    // Counted anew at each call, so added customers and categories show up. Deleted items stay in
    // the list with a mark and have to be skipped.
    homeFigures_[kSuppliesBusinessId] = [this, store] {
        int products = 0;
        for (const Item& it : items_) products += it.deleted ? 0 : 1;
        return Json{{"products", products}, {"categories", marketCategories_.size()}, {"customers", store->customers.size()},
                    {"employees", 1}, {"services", 0}, {"subscriptions", 0}};
    };
    onSignedIn("POST", "procurement-customers/list", [store](const Account&, const Request& r) {
        // A search of only spaces becomes empty and lists everyone.
        const QString search = textOf(r.json, "search").trimmed();
        QList<Json> all;
        for (const Json& c : store->customers) {
            if (!search.isEmpty()) {
                bool hit = false;
                // A match in any one of these fields is enough, whatever the case. Among the
                // seeded customers "2567" finds Acacia Offices and Mulago Clinic by phone, while
                // "kampala" finds nobody, as addresses are not searched.
                for (const char* key : {"name", "contact_person", "email", "phone_number"})
                    hit = hit || textOf(c, key).contains(search, Qt::CaseInsensitive);
                if (!hit) continue;
            }
            all.append(c);
        }
        // Paging comes after the search, so the total and the last page count only the matches. A
        // per_page that is missing or below 1 becomes 20.
        const int64_t perPage = std::max<int64_t>(1, wholeOf(r.json, "per_page") > 0 ? wholeOf(r.json, "per_page") : 20);
        const int64_t page = std::max<int64_t>(1, wholeOf(r.json, "page"));
        // Rounds up, with at least one page: 4 matches at 3 a page make 2 pages, and no match
        // still makes 1.
        const int64_t last = std::max<int64_t>(1, (int64_t(all.size()) + perPage - 1) / perPage);
        Json data = Json::array();
        for (int64_t i = (page - 1) * perPage; i < std::min<int64_t>(page * perPage, all.size()); ++i) data.push_back(all[i]);
        return CannedResponse::json(
            {{"data", data}, {"meta", {{"current_page", page}, {"last_page", last}, {"per_page", perPage}, {"total", all.size()}}}});
    });
    onSignedIn("POST", "procurement-customers", [store](const Account&, const Request& r) {
        if (!r.json.is_object() || textOf(r.json, "name").trimmed().isEmpty())
            return failure("The name field is required.", 422);
        Json c = Json::object();
        // Keeps each key as sent, nulls and unfamiliar ones included. The id is the store's to
        // give, and a business_id sent along is overwritten by add().
        for (const auto& [key, value] : r.json.items())
            if (key != "id") c[key] = value;
        Json& made = store->add(c);
        return CannedResponse::json({{"message", "Customer created"}, {"data", made}}, 201);
    });
    // The routes are made up front, also for ids no customer has yet; those answer 404 until a new
    // customer takes the id.
    for (int id = kFirstId; id < kFirstId + kIdRoutes; ++id) {
        const QString path = QStringLiteral("procurement-customers/%1").arg(id);
        onSignedIn("GET", path, [store, id](const Account&, const Request&) {
            if (Json* c = store->find(id)) return CannedResponse::json({{"data", *c}});
            return failure("Customer not found", 404);
        });
        onSignedIn("PUT", path, [store, id](const Account&, const Request& r) {
            // The customer is looked up before the body is checked, so an unknown id answers 404
            // even when the body is bad too.
            Json* c = store->find(id);
            if (!c) return failure("Customer not found", 404);
            if (!r.json.is_object()) return failure("The given data was invalid.", 422);
            // The name may be left out of an update, but one that is sent must not be blank, null
            // or a number.
            if (r.json.contains("name") && textOf(r.json, "name").trimmed().isEmpty())
                return failure("The name field is required.", 422);
            // Merges into the stored customer: keys not sent keep their values, and a null stays
            // as a null, which textOf reads as empty. Skipping the id and the business keeps the
            // customer reachable on this same route.
            for (const auto& [key, value] : r.json.items())
                if (key != "id" && key != "business_id") (*c)[key] = value;
            return CannedResponse::json({{"message", "Customer updated"}, {"data", *c}});
        });
    }
}

}  // namespace demo
