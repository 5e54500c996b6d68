// The sample landlord, "Sample Estates": two properties (Kololo Court with
// six flats, four let; Ntinda Shops with three shops, two let), their
// tenancies (six current, one terminated), this month's rent invoices
// (three paid, one part-paid, two overdue) and the dashboard's figures,
// worked out from the same records so a recorded payment shows everywhere.
// Kept in memory: a restart of the sample back end starts the month again.

#include "sample_backend.h"

#include <QSet>

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <memory>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;
using testsupport::RecordedRequest;

// The business id the records and the membership carry; list and dashboard requests have to name
// it in "business_id" to get any data.
constexpr int kEstateId = 4;
// Covers properties, tenancies and invoices. Units start at 101 and have a route range of their
// own.
constexpr int kMaxId = 80;  // routes of records by id, made ones included

// Everything the sample landlord stores. The counters start above the ids that seed writes by
// hand, so records made later cannot clash with them; payments take their ids from the counter
// from the start.
struct EstateState {
    QList<Json> properties, units, tenancies, invoices, payments;
    int nextProperty = 3, nextUnit = 200, nextTenancy = 8, nextInvoice = 8, nextPayment = 500;
};

std::string iso(const QDate& d) { return d.toString(Qt::ISODate).toStdString(); }

// Gives 0 for a record without an id. No record here uses 0, so looking up 0 finds nothing.
int idOf(const Json& o) { return o.value("id", 0); }

// Reads an amount sent as a number or as text, "1200" included. Missing, null or unreadable values
// count as 0.
double num(const Json& o, const char* key) {
    const auto it = o.find(key);
    if (it == o.end() || it->is_null()) return 0;
    if (it->is_number()) return it->get<double>();
    if (it->is_string()) return QString::fromStdString(it->get<std::string>()).toDouble();
    return 0;
}

// The pointer leads into the list so the caller can edit the record; it must not be kept once that
// list grows or shrinks.
Json* findIn(QList<Json>& list, int id) {
    for (Json& j : list)
        if (idOf(j) == id) return &j;
    return nullptr;
}

// Expects a fresh state: the properties are assigned, but units, tenancies, invoices and payments
// are appended, so a second call would double them.
void seed(EstateState& s) {
    const QDate today = QDate::currentDate();
    // Invoices and tenancies are dated from the first of the current month, so the sample always
    // shows a month in progress.
    const QDate monthStart(today.year(), today.month(), 1);
    s.properties = {{{"id", 1}, {"business_id", kEstateId}, {"name", "Kololo Court"}, {"type", "apartment_building"},
                     {"address", "Plot 12, Kololo Hill Drive, Kampala"}, {"description", "Six two-bedroom flats over three floors"},
                     {"status", "active"}},
                    {{"id", 2}, {"business_id", kEstateId}, {"name", "Ntinda Shops"}, {"type", "rental_house"},
                     {"address", "Ntinda Road, Kampala"}, {"description", "A row of three lock-up shops"}, {"status", "active"}}};
    const char* flats[] = {"Flat A1", "Flat A2", "Flat A3", "Flat A4", "Flat B1", "Flat B2"};
    // Every unit is stored as vacant, even the let ones; unitJson works out the real state from
    // the tenancies.
    for (int i = 0; i < 6; ++i)
        s.units.push_back({{"id", 101 + i}, {"property_id", 1}, {"name", flats[i]}, {"default_rent", 1200000},
                           {"status", "vacant"}, {"description", i < 4 ? "2 bedroom, 1 bathroom" : "2 bedroom, balcony"}});
    const char* shops[] = {"Shop A", "Shop B", "Shop C"};
    for (int i = 0; i < 3; ++i)
        s.units.push_back({{"id", 111 + i}, {"property_id", 2}, {"name", shops[i]}, {"default_rent", 800000}, {"status", "vacant"},
                           {"description", "Lock-up shop on the road"}});
    // One row per current tenancy, from which the tenancy, its invoice and, where money came in,
    // its payment are made, so that the three agree.
    struct Let {
        int unit;
        const char* tenant;
        const char* phone;
        double rent;
        const char* invoice;  // this month's invoice: paid, partially_paid or overdue
        double paid;
    };
    const Let lets[] = {{101, "Grace Namuli", "+256772100101", 1200000, "paid", 1200000},
                        {102, "John Okello", "+256772100102", 1200000, "paid", 1200000},
                        {103, "Sarah Achieng", "+256772100103", 1200000, "partially_paid", 700000},
                        {104, "Peter Mugisha", "+256772345678", 1200000, "overdue", 0},
                        {111, "Amina Nalwoga", "+256701100111", 800000, "paid", 800000},
                        {112, "David Ssempala", "0701234567", 800000, "overdue", 0}};
    // The same number serves as tenancy id and invoice id, and 900 plus it as the tenant's user
    // id: row 3 gives tenancy 3, invoice 3 and user 903.
    int id = 1;
    for (const Let& l : lets) {
        // Start dates are staggered: tenancy 1 began 7 months before this month and tenancy 6
        // began 12. A tenancy is overdue only if its invoice is; the part-paid one stays active.
        s.tenancies.push_back({{"id", id}, {"property_unit_id", l.unit}, {"user_id", 900 + id},
                               {"start_date", iso(monthStart.addMonths(-6 - id))}, {"end_date", nullptr}, {"agreed_rent", l.rent},
                               {"payment_day", 1}, {"deposit_amount", l.rent}, {"enforce_payment_before_service", false},
                               {"status", std::string(l.invoice) == "overdue" ? "overdue" : "active"}, {"notes", "1 year lease"},
                               {"user", {{"id", 900 + id}, {"name", l.tenant}, {"phone_number", l.phone}, {"email", nullptr}}}});
        // The period ends one day before the next month starts, which gives the right last day for
        // months of any length.
        s.invoices.push_back({{"id", id}, {"tenancy_id", id}, {"amount", l.rent}, {"amount_paid", l.paid},
                              {"period_start", iso(monthStart)}, {"period_end", iso(monthStart.addMonths(1).addDays(-1))},
                              {"due_date", iso(monthStart)}, {"status", l.invoice}, {"notes", nullptr}});
        // Rows with nothing paid get no payment record, so four payments arise, with ids 500 to
        // 503. The sum equals the invoice's "amount_paid"; the two must match, because balances
        // are worked out from the invoice and not from the payments.
        if (l.paid > 0)
            s.payments.push_back({{"id", s.nextPayment++}, {"tenancy_invoice_id", id}, {"amount", l.paid}, {"status", "successful"},
                                  {"payment_reference", id == 3 ? Json("MM-4471902") : Json()}, {"payer_name", l.tenant},
                                  {"payer_phone", l.phone},
                                  {"metadata", id == 3 ? Json{{"reference", "First half of the month"}} : Json::array()},
                                  {"payment_method", id == 3 ? Json{{"id", 3}, {"name", "Mobile Money"}, {"slug", "mobile_money"}}
                                                             : Json{{"id", 2}, {"name", "Cash"}, {"slug", "cash"}}},
                                  {"created_at", QDateTime(monthStart.addDays(1), QTime(10, 30)).toUTC().toString(Qt::ISODate).toStdString()}});
        ++id;
    }
    // Shop C's tenant left last month.
    s.tenancies.push_back({{"id", 7}, {"property_unit_id", 113}, {"user_id", 907}, {"start_date", iso(monthStart.addYears(-1))},
                           {"end_date", iso(monthStart.addDays(-10))}, {"agreed_rent", 800000}, {"payment_day", 1},
                           {"deposit_amount", 0}, {"enforce_payment_before_service", false}, {"status", "terminated"},
                           {"notes", nullptr}, {"user", {{"id", 907}, {"name", "Moses Kato"}, {"phone_number", "+256752100113"}}}});
}

// Holds the records and turns them into answers. Occupancy, balances and counts are worked out for
// each answer on a copy and never written back, so a change to a record shows in every later
// answer without further updating.
class Estate {
public:
    EstateState s;

    // An overdue tenant still lives in the unit, so both states count as a running tenancy; a
    // terminated one does not.
    bool current(const Json& t) const {
        const std::string st = t.value("status", "");
        return st == "active" || st == "overdue";
    }

    // The status in the answer follows the tenancies and not the stored field.
    Json unitJson(const Json& u) const {
        Json j = u;
        bool let = false;
        for (const Json& t : s.tenancies)
            if (t.value("property_unit_id", 0) == idOf(u) && current(t)) let = true;
        // Maintenance is the one stored status that wins. Anything else is replaced, so storing
        // "occupied" on a unit without a running tenancy still answers "vacant".
        if (u.value("status", "") != "under_maintenance") j["status"] = let ? "occupied" : "vacant";
        return j;
    }

    // Counts the property's units by the status unitJson gives them: property 1 has six units with
    // four occupied, property 2 has three with two. A unit under maintenance counts in the total
    // but not as occupied.
    Json propertyJson(const Json& p, bool withUnits) const {
        Json j = p;
        int total = 0, occupied = 0;
        Json units = Json::array();
        for (const Json& u : s.units)
            if (u.value("property_id", 0) == idOf(p)) {
                const Json uj = unitJson(u);
                ++total;
                occupied += uj["status"] == "occupied" ? 1 : 0;
                units.push_back(uj);
            }
        j["property_units_count"] = total;
        j["occupied_units_count"] = occupied;
        // Lists leave the units out and send only the counts; the single property carries both.
        if (withUnits) j["property_units"] = units;
        return j;
    }

    // This and the next two lookups are the read-only counterparts of findIn, for use in the const
    // methods; null means there is no such record.
    const Json* unit(int id) const {
        for (const Json& u : s.units)
            if (idOf(u) == id) return &u;
        return nullptr;
    }
    const Json* property(int id) const {
        for (const Json& p : s.properties)
            if (idOf(p) == id) return &p;
        return nullptr;
    }
    const Json* tenancy(int id) const {
        for (const Json& t : s.tenancies)
            if (idOf(t) == id) return &t;
        return nullptr;
    }

    // The short form of a unit and its property that tenancies and invoices embed.
    Json placeOf(int unitId) const {
        const Json* u = unit(unitId);
        // Null is a normal result: deleting a property removes its units while the tenancies stay,
        // and those then point to a unit that is gone.
        if (!u) return nullptr;
        const Json* p = property(u->value("property_id", 0));
        return {{"id", unitId}, {"name", (*u)["name"]},
                {"property", p ? Json{{"id", idOf(*p)}, {"name", (*p)["name"]}, {"type", (*p)["type"]}} : Json()}};
    }

    // Adds the open balance and a short tenancy to an invoice. For invoice 3 the balance is
    // 1,200,000 - 700,000 = 500,000.
    Json invoiceJson(const Json& inv, bool withPayments) const {
        Json j = inv;
        // Held at 0 or above, so an overpaid invoice shows nothing left instead of a negative
        // debt.
        const double remaining = std::max(0.0, num(inv, "amount") - num(inv, "amount_paid"));
        j["remaining_balance"] = remaining;
        // An invoice whose tenancy cannot be found is still answered, only without the "tenancy"
        // key.
        if (const Json* t = tenancy(inv.value("tenancy_id", 0))) {
            Json user = (*t)["user"];
            j["tenancy"] = {{"id", idOf(*t)}, {"agreed_rent", (*t)["agreed_rent"]}, {"property_unit", placeOf((*t).value("property_unit_id", 0))},
                            {"user", {{"id", user["id"]}, {"name", user["name"]}, {"phone_number", user.value("phone_number", Json())}}}};
        }
        if (withPayments) {
            Json list = Json::array();
            // Pending mobile money payments are listed too, although they have not lowered the
            // balance yet.
            for (const Json& p : s.payments)
                if (p.value("tenancy_invoice_id", 0) == idOf(inv)) list.push_back(p);
            j["payments"] = list;
        }
        return j;
    }

    // Adds what the tenant owes over all invoices, the next payment date and the place; the
    // invoices themselves come only when asked for.
    Json tenancyJson(const Json& t, bool withInvoices) const {
        Json j = t;
        double owed = 0;
        Json invoices = Json::array();
        const QDate today = QDate::currentDate();
        QDate next;
        for (const Json& inv : s.invoices)
            if (inv.value("tenancy_id", 0) == idOf(t)) {
                // Each invoice is held at 0 by itself, so too much paid on one does not hide a
                // debt on another.
                owed += std::max(0.0, num(inv, "amount") - num(inv, "amount_paid"));
                Json ij = inv;
                ij["remaining_balance"] = std::max(0.0, num(inv, "amount") - num(inv, "amount_paid"));
                invoices.push_back(ij);
            }
        j["outstanding_balance"] = owed;
        // The first of next month for a running tenancy; in December this moves on to January. For
        // a terminated one the date stays invalid and goes out as null.
        if (current(t)) next = QDate(today.year(), today.month(), 1).addMonths(1);
        j["next_payment_date"] = next.isValid() ? Json(iso(next)) : Json();
        j["property_unit"] = placeOf(t.value("property_unit_id", 0));
        if (withInvoices) j["tenancy_invoices"] = invoices;
        return j;
    }

    // Works out all figures from the records on each request. The seeds give nine units with six
    // occupied, 3,200,000 paid on three invoices, 500,000 left on one and 2,000,000 unpaid on two,
    // so a debt of 2,500,000.
    Json dashboard() const {
        int units = 0, occupied = 0;
        for (const Json& u : s.units) {
            ++units;
            occupied += unitJson(u)["status"] == "occupied" ? 1 : 0;
        }
        int paid = 0, unpaid = 0, partial = 0;
        double paidAmount = 0, unpaidAmount = 0, partialAmount = 0, debt = 0;
        Json overdue = Json::array();
        for (const Json& inv : s.invoices) {
            const double amount = num(inv, "amount"), got = num(inv, "amount_paid");
            const double left = std::max(0.0, amount - got);
            debt += left;
            const std::string st = inv.value("status", "");
            // The amounts differ in meaning by group: paid invoices add up the money that came in,
            // the other two groups what is still open.
            if (st == "paid") {
                ++paid;
                paidAmount += got;
            } else if (st == "partially_paid") {
                ++partial;
                partialAmount += left;
            } else {
                // Takes every status other than the two above, "overdue" among them, so each
                // invoice falls into exactly one group.
                ++unpaid;
                unpaidAmount += left;
            }
        }
        for (const Json& t : s.tenancies) {
            // Goes by the tenancy's status and not by its balance: a tenant who paid part and is
            // still active owes money but is not listed here.
            if (t.value("status", "") != "overdue") continue;
            const Json place = placeOf(t.value("property_unit_id", 0));
            const Json tj = tenancyJson(t, false);
            overdue.push_back({{"tenancy_id", idOf(t)}, {"tenant_name", t["user"]["name"]},
                               {"tenant_phone", t["user"].value("phone_number", Json())},
                               {"property_name", place.is_object() ? place["property"]["name"] : Json()},
                               {"unit_name", place.is_object() ? place["name"] : Json()}, {"agreed_rent", t["agreed_rent"]},
                               {"outstanding_balance", tj["outstanding_balance"]}});
        }
        // Vacant is simply total minus occupied, so units under maintenance are counted in it.
        return {{"success", true},
                {"data",
                 {{"properties", {{"total", int(s.properties.size())}, {"units_total", units}, {"units_occupied", occupied},
                                  {"units_vacant", units - occupied}}},
                  {"current_month", {{"paid_count", paid}, {"paid_amount", paidAmount}, {"unpaid_count", unpaid},
                                     {"unpaid_amount", unpaidAmount}, {"partially_paid_count", partial},
                                     {"partially_paid_amount", partialAmount}}},
                  {"total_outstanding_debt", debt},
                  {"overdue_tenants", overdue}}}};
    }

    // A recorded payment: cash and outside payments count at once; mobile
    // money waits for the tenant's confirmation.
    Json pay(const Json& body) {
        // Answers null for an unknown invoice, before anything is changed; the route turns that
        // into a 404. The amount is not checked here, the route does it beforehand.
        Json* inv = findIn(s.invoices, body.value("tenancy_invoice_id", 0));
        if (!inv) return nullptr;
        const std::string method = body.value("payment_method_slug", "");
        const double amount = num(body, "amount");
        // Every method except mobile money counts at once, an unknown one included.
        const bool now = method != "mobile_money";
        const Json* t = tenancy(inv->value("tenancy_id", 0));
        static const std::map<std::string, std::pair<int, const char*>> kMethods{
            {"external_payment", {1, "External Payment"}}, {"cash", {2, "Cash"}}, {"mobile_money", {3, "Mobile Money"}}};
        // An unknown method is recorded as "Other" with id 0, but keeps the slug that was sent.
        const auto m = kMethods.count(method) ? kMethods.at(method) : std::pair<int, const char*>{0, "Other"};
        Json payment{{"id", s.nextPayment++},
                     {"tenancy_invoice_id", idOf(*inv)},
                     {"amount", amount},
                     {"status", now ? "successful" : "pending"},
                     {"payment_reference", body.value("reference", Json())},
                     {"payer_name", t ? (*t)["user"]["name"] : Json()},
                     {"payer_phone", body.value("payer_phone", Json())},
                     {"metadata", Json::object()},
                     {"payment_method", {{"id", m.first}, {"name", m.second}, {"slug", method}}},
                     {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString()}};
        // The record is kept in both cases, pending or successful. Adding it leaves the invoice
        // pointer valid, because the two live in different lists.
        s.payments.push_back(payment);
        if (now) {
            (*inv)["amount_paid"] = num(*inv, "amount_paid") + amount;
            // For invoice 3, paying 500,000 brings 700,000 to 1,200,000 and leaves 0, so it is
            // paid; paying 300,000 leaves 200,000 and it stays part-paid. Too much also counts as
            // paid.
            const double left = num(*inv, "amount") - num(*inv, "amount_paid");
            (*inv)["status"] = left <= 0 ? "paid" : "partially_paid";
            // A tenant whose invoices are all paid is no longer overdue.
            if (Json* tt = findIn(s.tenancies, inv->value("tenancy_id", 0)); tt && (*tt)["status"] == "overdue") {
                // Runs after the invoice has its new status, so the payment just made is taken
                // into account. A part payment still leaves the tenant overdue, because anything
                // other than "paid" counts as owing.
                bool owes = false;
                for (const Json& i : s.invoices)
                    if (i.value("tenancy_id", 0) == idOf(*tt) && i.value("status", "") != "paid") owes = true;
                if (!owes) (*tt)["status"] = "active";
            }
        }
        return payment;
    }
};

// Cuts one page out of the rows. A missing, zero or unreadable "per_page" means 20 and a negative
// one becomes 1; a missing page becomes page 1.
CannedResponse page(const QList<Json>& rows, const RecordedRequest& r) {
    const int perPage = std::max(1, r.query.queryItemValue("per_page").toInt() ? r.query.queryItemValue("per_page").toInt() : 20);
    const int pageNo = std::max(1, r.query.queryItemValue("page").toInt());
    Json data = Json::array();
    // Seven rows at three a page: page 3 starts at index 6 and holds one row, and a page past the
    // end is empty.
    for (int i = (pageNo - 1) * perPage; i < std::min(int(rows.size()), pageNo * perPage); ++i) data.push_back(rows[i]);
    // Rounds up, (7 + 2) / 3 = 3, and reports one page even with no rows.
    const int last = std::max(1, (int(rows.size()) + perPage - 1) / perPage);
    return CannedResponse::json({{"data", data},
                                 {"meta", {{"current_page", pageNo}, {"last_page", last}, {"per_page", perPage}, {"total", rows.size()}}}});
}

CannedResponse notFound(const char* what) { return CannedResponse::json({{"message", std::string(what) + " not found"}}, 404); }

// A request without "business_id" reads as 0 and so does not match.
bool forEstate(const RecordedRequest& r) { return r.query.queryItemValue("business_id").toInt() == kEstateId; }

// Gives an empty string for a missing key and for a value that is not text, so one empty check
// covers both.
std::string textOf(const Json& o, const char* key) {
    const auto it = o.find(key);
    return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

// Takes the common membership and business as a base and overwrites what differs for the landlord;
// fields not named here stay as the base has them.
Json SampleBackend::estateMembershipJson(const Account& a) const {
    Json m = membershipJson(a);
    const Json type = {{"id", 9}, {"name", "Real Estate"}, {"slug", "real_estate"}, {"parent_id", nullptr}};
    Json b = businessJson();
    b["id"] = kEstateId;
    b["wallet"] = businessWalletJson(kEstateId);
    b["name"] = "Sample Estates";
    b["description"] = "A landlord with flats in Kololo and shops in Ntinda.";
    b["user_name"] = "sampleestates";
    b["logo"] = nullptr;
    // The type's id stands in three places, the main id, the main type and the list of types; they
    // have to be changed together.
    b["main_business_type_id"] = 9;
    b["main_business_type"] = type;
    b["business_types"] = Json::array({type});
    b["is_product"] = false;
    b["enable_offline_mode"] = false;
    b["modules"] = Json::array();
    // The membership id is made from the account's, so account 1 gets 41 and two accounts never
    // share one. The "business_id" below must equal the id inside the nested business.
    m["id"] = 40 + a.id;
    m["business_id"] = kEstateId;
    m["business"] = b;
    return m;
}

void SampleBackend::addRealEstateRoutes() {
    // Each handler holds its own share of this one estate, which keeps it alive after the method
    // returns and lets all routes work on the same records. The method must therefore not run
    // twice with the hope of keeping them: every call seeds a new estate.
    auto estate = std::make_shared<Estate>();
    seed(estate->s);
    // Its people are the tenants who rent now.
    homeFigures_[kEstateId] = [estate] {
        // A set, so a tenant renting two units counts once. A tenancy without "user_id" falls back
        // on the id of its nested user.
        QSet<int> tenants;
        for (const Json& t : estate->s.tenancies)
            if (estate->current(t)) tenants.insert(t.value("user_id", t.value("user", Json::object()).value("id", 0)));
        return Json{{"products", 0}, {"categories", 0}, {"customers", tenants.size()}, {"employees", 1},
                    {"services", 0}, {"subscriptions", 0}};
    };

    onSignedIn("GET", "real-estate-dashboard", [estate](const Account&, const Request& r) {
        // The dashboard refuses another business, whereas the list routes below answer it with an
        // empty page.
        if (!forEstate(r)) return CannedResponse::json({{"success", false}, {"message", "Not a real-estate business"}}, 403);
        return CannedResponse::json(estate->dashboard());
    });
    onSignedIn("GET", "properties", [estate](const Account&, const Request& r) {
        QList<Json> rows;
        if (forEstate(r))
            for (const Json& p : estate->s.properties) rows << estate->propertyJson(p, false);
        return page(rows, r);
    });
    onSignedIn("GET", "tenancies", [estate](const Account&, const Request& r) {
        QList<Json> rows;
        if (forEstate(r))
            for (const Json& t : estate->s.tenancies) rows << estate->tenancyJson(t, false);
        return page(rows, r);
    });
    onSignedIn("GET", "tenancy-invoices", [estate](const Account&, const Request& r) {
        QList<Json> rows;
        // Reverse order puts the invoice added last at the top.
        if (forEstate(r))
            for (auto it = estate->s.invoices.crbegin(); it != estate->s.invoices.crend(); ++it) rows << estate->invoiceJson(*it, false);
        return page(rows, r);
    });
    onSignedIn("POST", "properties", [estate](const Account&, const Request& r) {
        // A name that is missing, empty or not text is refused, so the read of "name" below can
        // rely on it.
        if (textOf(r.json, "name").empty()) return CannedResponse::json({{"message", "The name field is required."}}, 422);
        Json p{{"id", estate->s.nextProperty++}, {"business_id", kEstateId}, {"name", r.json["name"]}, {"type", r.json.value("type", Json())},
               {"address", r.json.value("address", Json())}, {"description", r.json.value("description", Json())}, {"status", "active"}};
        estate->s.properties.push_back(p);
        // Answered in the detailed form; a new property has zero counts and an empty unit list.
        return CannedResponse::json({{"message", "Property created"}, {"data", estate->propertyJson(p, true)}}, 201);
    });
    onSignedIn("POST", "property-units", [estate](const Account&, const Request& r) {
        // The property must exist, otherwise the unit would show up under none of them.
        if (!estate->property(r.json.value("property_id", 0))) return CannedResponse::json({{"message", "The property does not exist."}}, 422);
        Json u{{"id", estate->s.nextUnit++}, {"property_id", r.json["property_id"]}, {"name", r.json.value("name", Json())},
               {"default_rent", r.json.value("default_rent", Json(0))}, {"status", "vacant"}, {"description", r.json.value("description", Json())}};
        estate->s.units.push_back(u);
        return CannedResponse::json({{"message", "Unit created"}, {"data", u}}, 201);
    });
    onSignedIn("POST", "tenancies", [estate](const Account&, const Request& r) {
        // Checks the type before reading. Anything that is not a whole number becomes 0, which no
        // unit has, and so ends in the message below.
        const int unitId = r.json.value("property_unit_id", Json()).is_number_integer() ? r.json["property_unit_id"].get<int>() : 0;
        if (!estate->unit(unitId)) return CannedResponse::json({{"message", "The selected property unit id is invalid."}}, 422);
        if (!r.json.value("user_id", Json()).is_number_integer())
            return CannedResponse::json({{"message", "The selected user id is invalid."}}, 422);
        // Keeps the rule that a unit has at most one running tenancy. Terminated ones do not
        // count, so a unit can be let again after its tenant has left.
        for (const Json& t : estate->s.tenancies)
            if (t.value("property_unit_id", 0) == unitId && estate->current(t))
                return CannedResponse::json({{"message", "This unit is already let."}}, 422);
        const int id = estate->s.nextTenancy++;
        // Starts from the body and sets id, status and user afterwards, so values the client sent
        // for these cannot win. No invoice is made, so the new tenancy owes nothing.
        Json t = r.json;
        t["id"] = id;
        t["status"] = "active";
        t["user"] = {{"id", r.json["user_id"]}, {"name", "Tenant " + std::to_string(r.json["user_id"].get<int>())}, {"phone_number", nullptr}};
        estate->s.tenancies.push_back(t);
        return CannedResponse::json({{"message", "Tenancy created"}, {"data", estate->tenancyJson(t, false)}}, 201);
    });
    onSignedIn("POST", "tenancy-invoices/initiate-payment", [estate](const Account&, const Request& r) {
        // Zero, negative, missing and unreadable amounts all stop here, before pay changes a
        // balance.
        if (num(r.json, "amount") <= 0) return CannedResponse::json({{"message", "The amount must be greater than 0."}}, 422);
        const Json payment = estate->pay(r.json);
        if (payment.is_null()) return notFound("Invoice");
        return CannedResponse::json({{"message", "Payment recorded"}, {"payment", payment}}, 201);
    });

    // The handlers look the record up on every request, so ids without a record answer 404 until
    // one is made.
    for (int id = 1; id <= kMaxId; ++id) {
        const QString p = QString::number(id);
        onSignedIn("GET", "properties/" + p, [estate, id](const Account&, const Request&) {
            const Json* prop = estate->property(id);
            return prop ? CannedResponse::json(estate->propertyJson(*prop, true)) : notFound("Property");
        });
        onSignedIn("PUT", "properties/" + p, [estate, id](const Account&, const Request& r) {
            Json* prop = findIn(estate->s.properties, id);
            if (!prop) return notFound("Property");
            // Only these keys can be changed, which keeps the id and the business fixed; a key
            // that is absent keeps its value.
            for (const char* key : {"name", "type", "address", "description"})
                if (r.json.contains(key)) (*prop)[key] = r.json[key];
            return CannedResponse::json({{"message", "Property updated"}, {"data", estate->propertyJson(*prop, true)}});
        });
        onSignedIn("DELETE", "properties/" + p, [estate, id](const Account&, const Request&) {
            auto& list = estate->s.properties;
            const auto before = list.size();
            list.erase(std::remove_if(list.begin(), list.end(), [id](const Json& j) { return idOf(j) == id; }), list.end());
            // The list's size is compared because the removal itself does not say whether it found
            // anything.
            if (list.size() == before) return notFound("Property");
            auto& units = estate->s.units;
            // The units go with their property, or they would still count in the dashboard's
            // totals. The tenancies stay, with a null place from then on.
            units.erase(std::remove_if(units.begin(), units.end(), [id](const Json& u) { return u.value("property_id", 0) == id; }),
                        units.end());
            return CannedResponse::json({{"message", "Property deleted"}});
        });
        onSignedIn("GET", "tenancies/" + p, [estate, id](const Account&, const Request&) {
            const Json* t = estate->tenancy(id);
            return t ? CannedResponse::json(estate->tenancyJson(*t, true)) : notFound("Tenancy");
        });
        onSignedIn("POST", "tenancies/" + p + "/terminate", [estate, id](const Account&, const Request&) {
            // Only status and end date change. The unit becomes vacant by itself, since unitJson
            // looks at the tenancies, and unpaid invoices still count as debt.
            Json* t = findIn(estate->s.tenancies, id);
            if (!t) return notFound("Tenancy");
            (*t)["status"] = "terminated";
            (*t)["end_date"] = iso(QDate::currentDate());
            return CannedResponse::json({{"message", "Tenancy terminated"}, {"data", estate->tenancyJson(*t, false)}});
        });
        onSignedIn("GET", "tenancy-invoices/" + p, [estate, id](const Account&, const Request&) {
            const Json* inv = findIn(estate->s.invoices, id);
            return inv ? CannedResponse::json(estate->invoiceJson(*inv, true)) : notFound("Invoice");
        });
    }
    // Runs from 101 to 260, which takes in the seeded units and those made later, whose ids start
    // at 200.
    for (int id = 101; id < 101 + kMaxId * 2; ++id) {
        onSignedIn("PUT", "property-units/" + QString::number(id), [estate, id](const Account&, const Request& r) {
            Json* u = findIn(estate->s.units, id);
            if (!u) return notFound("Unit");
            for (const char* key : {"name", "default_rent", "description", "status"})
                if (r.json.contains(key)) (*u)[key] = r.json[key];
            // Answers the worked-out status, so a sent "vacant" or "occupied" may come back
            // different, while "under_maintenance" stays until another status is sent.
            return CannedResponse::json({{"message", "Unit updated"}, {"data", estate->unitJson(*u)}});
        });
    }
}

}  // namespace demo
