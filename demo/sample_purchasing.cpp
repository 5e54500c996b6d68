/*
 * Seeds the purchasing documents and keeps them consistent as they change, all as plain JSON in
 * lists owned by the caller. The lists are addressed by kind: 0 for requests, 1 for orders, 2 for
 * received notes. Documents embed copies of the ones they refer to, without their lines, so
 * requests must be seeded before orders and orders before notes. After an edit
 * completePurchasingDocument renews those copies from the ids and runs the same totals as the
 * seeding. Receiving a note then changes the order's lines and possibly its status.
 */
#include "sample_purchasing.h"
#include "sample_backend.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace demo {

namespace sample_purchasing_cpp {

using Json = PurchasingJson;

// Reads an id or whole number however the client sent it: 12, 12.0 and "12" all give 12, and a
// fraction is cut off. A missing key, null, "12a" or an empty string gives -1, which is why
// callers test for > 0 before they trust a link.
int64_t whole(const Json& body, const char* key) {
    if (!body.is_object() || !body.contains(key)) return -1;
    const Json& v = body[key];
    if (v.is_number_integer()) return v.get<int64_t>();
    if (v.is_number()) return int64_t(v.get<double>());
    if (v.is_string()) {
        bool ok = false;
        const qlonglong n = QString::fromStdString(v.get<std::string>()).toLongLong(&ok);
        return ok ? n : -1;
    }
    return -1;
}

// Dates are counted from today, so the sample's deadlines and ages stay plausible whenever it
// runs.
std::string day(int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate).toStdString(); }
// Shifts the local time first and converts to UTC afterwards, so the local time of day stays the
// same across a clock change.
std::string stamp(int offset) {
    return QDateTime::currentDateTime().addDays(offset).toUTC().toString(Qt::ISODate).toStdString();
}

// One article as the request, order and note lines share it; "listing" goes out as their
// "business_price_id".
struct Product {
    int listing;
    const char* name;
    const char* unit;
};
const Product kWater{300, "Mineral water 500 ml", "Bottles"};
const Product kSoda{301, "Orange soda 300 ml", "Bottles"};
const Product kJuice{302, "Mango juice 1 l", "Bottles"};

// A heading between lines. It has no quantity or price, so code that sums or compares lines has to
// skip it by its "is_section" flag.
Json section(int64_t id, const char* text, int order) {
    return {{"id", id}, {"description", text}, {"sort_order", order}, {"is_section", true}, {"is_note", false}};
}

// Gives a copy of the supplier, or JSON null for an unknown id, which callers can test with
// is_null.
Json supplierOf(int64_t id, int businessId) {
    for (const Json& s : purchasingSuppliers(businessId))
        if (s["id"].get<int64_t>() == id) return s;
    return nullptr;
}

// The order's money as the back end works it out.
void totals(Json& po) {
    // For the seeded order 2: 200 x 750 + 120 x 1500 + 60 x 2600 = 486,000, with 18% tax on the
    // first two lines, 27,000 + 32,400 = 59,400, so the grand total is 545,400.
    double subtotal = 0, tax = 0;
    if (po.contains("items") && po["items"].is_array())
        for (Json& i : po["items"]) {
            if (i.value("is_section", false) || i.value("is_note", false)) continue;
            // A missing, null or non-numeric value counts as 0, so a half-filled draft line can be
            // totalled without an exception.
            const double q = i.contains("quantity") && i["quantity"].is_number() ? i["quantity"].get<double>() : 0;
            const double p = i.contains("unit_price") && i["unit_price"].is_number() ? i["unit_price"].get<double>() : 0;
            const double t = i.contains("tax_rate") && i["tax_rate"].is_number() ? i["tax_rate"].get<double>() : 0;
            i["line_total"] = q * p;
            subtotal += q * p;
            tax += q * p * t / 100.0;
        }
    // All money fields are written on every run, also when there are no lines, which gives zeros.
    // Discount and shipping are set to 0 with them, so the grand total is subtotal plus tax.
    po["subtotal"] = subtotal;
    po["tax_total"] = tax;
    po["discount_type"] = "percentage";
    po["discount_value"] = 0;
    po["shipping_cost"] = 0;
    po["grand_total"] = subtotal + tax;
}

}  // namespace sample_purchasing_cpp

using namespace sample_purchasing_cpp;

// Builds the list afresh on every call, so changing a returned supplier affects nobody else. The
// seeded documents refer to ids 11, 12 and 13. The later entries leave out several fields, so a
// reader must treat everything beyond id, name, phone and currency as optional.
QList<PurchasingJson> purchasingSuppliers(int businessId) {
    return {Json{{"id", 11}, {"business_id", businessId}, {"name", "Jinja Mills"}, {"contact_person", "Grace Auma"},
                 {"phone", "+256772555010"}, {"email", "sales@jinja-mills.example"}, {"address", "Plot 4, Main Street, Jinja"},
                 {"shipping_address", "Sample Supplies Ltd, Plot 8 Port Bell Road, Kampala"}, {"default_currency", "UGX"},
                 {"payment_terms", "Net 30"}, {"usual_manufacturing_days", 10}, {"usual_shipping_days", 20}},
            Json{{"id", 12}, {"business_id", businessId}, {"name", "Mombasa Traders"}, {"contact_person", "Ali Hassan"},
                 {"phone", "+254712000111"}, {"default_currency", "USD"}, {"payment_terms", "50% advance"},
                 {"usual_manufacturing_days", 5}, {"usual_shipping_days", 14}},
            Json{{"id", 13}, {"business_id", businessId}, {"name", "Nile Hardware"}, {"phone", "+256701222333"},
                 {"default_currency", "UGX"}}};
}

// Both pointers must lead to arrays of at least three entries. The lists are emptied first, so a
// second call starts the sample over instead of doubling it.
void seedPurchasingDocuments(QList<PurchasingJson>* documents, int* nextId, int businessId) {
    QList<Json>& rfqs = documents[0];
    QList<Json>& orders = documents[1];
    QList<Json>& notes = documents[2];
    rfqs.clear();
    orders.clear();
    notes.clear();
    const Json mills = supplierOf(11, businessId);
    const Json traders = supplierOf(12, businessId);
    // A request line has no price or tax; those appear only on order lines.
    auto rfqLine = [](int64_t id, const Product& p, double q, int order) {
        return Json{{"id", id}, {"business_price_id", p.listing}, {"product_name", p.name}, {"description", nullptr},
                    {"quantity", q}, {"unit", p.unit}, {"sort_order", order}, {"is_section", false}, {"is_note", false}};
    };
    rfqs.append(Json{{"id", 1}, {"business_id", businessId}, {"reference_number", "SMPL-RFQ-2026-0001"}, {"status", "sent"},
                     {"supplier_id", 11}, {"supplier", mills}, {"currency", "UGX"}, {"request_date", day(-12)},
                     {"response_deadline", day(3)}, {"notes", "Quote delivered prices to Kampala"},
                     {"created_at", stamp(-12)},
                     {"items", Json::array({rfqLine(101, kWater, 200, 0), rfqLine(102, kSoda, 120, 1), rfqLine(103, kJuice, 60, 2)})},
                     {"library_items", Json::array()}});
    rfqs.append(Json{{"id", 2}, {"business_id", businessId}, {"reference_number", "SMPL-RFQ-2026-0002"}, {"status", "responded"},
                     {"supplier_id", 12}, {"supplier", traders}, {"currency", "USD"}, {"request_date", day(-20)},
                     {"response_deadline", day(-10)}, {"supplier_response_notes", "Prices valid for 30 days, FOB Mombasa"},
                     {"created_at", stamp(-20)},
                     {"items", Json::array({section(201, "Drinks", 0), rfqLine(202, kSoda, 500, 1), rfqLine(203, kJuice, 300, 2)})},
                     {"library_items", Json::array()}});
    // "received" is what has already arrived against the line and starts at 0 unless given.
    auto poLine = [](int64_t id, const Product& p, double q, double price, double tax, int order, double received = 0) {
        return Json{{"id", id}, {"business_price_id", p.listing}, {"product_name", p.name}, {"description", nullptr},
                    {"quantity", q}, {"unit", p.unit}, {"unit_price", price}, {"tax_rate", tax}, {"sort_order", order},
                    {"qty_received", received}, {"is_section", false}, {"is_note", false}};
    };
    // Builds an order dated "age" days back and due 30 days after that: age 6 means ordered six
    // days ago and due in 24. The id is put behind a fixed "000" in the reference number, so this
    // suits single-digit ids only.
    auto order = [&](int64_t id, const char* status, const Json& supplier, Json items, int age) {
        Json po{{"id", id}, {"business_id", businessId}, {"reference_number", "SMPL-PO-2026-000" + std::to_string(id)},
                {"status", status}, {"supplier_id", supplier["id"]}, {"supplier", supplier}, {"currency", "UGX"},
                {"exchange_rate_to_ugx", 1}, {"incoterm", "DAP"}, {"origin_country", "Uganda"}, {"ship_via", "Road"},
                {"deliver_to", "Main store, Port Bell Road"}, {"market_category_id", 2},
                {"market_category", {{"id", 2}, {"name", "Food & beverage"}}}, {"order_date", day(-age)},
                {"due_date", day(30 - age)}, {"expected_manufacturing_days", 10}, {"expected_shipping_days", 20},
                {"expected_arrival", day(30 - age)}, {"created_at", stamp(-age)}, {"items", std::move(items)},
                {"library_items", Json::array()}};
        totals(po);
        return po;
    };
    orders.append(order(1, "pending_approval", mills, Json::array({poLine(1101, kWater, 100, 800, 18, 0)}), 9));
    // The only order that can be received against. Its soda line starts with 20 of 120 received,
    // and the seeded note brings 94 more and rejects 6.
    Json sent = order(2, "sent", mills,
                      Json::array({poLine(1201, kWater, 200, 750, 18, 0, 0), poLine(1202, kSoda, 120, 1500, 18, 1, 20),
                                   poLine(1203, kJuice, 60, 2600, 0, 2, 0)}),
                      6);
    sent["rfq_id"] = 1;
    // A copy taken now, not a reference: later changes to the request do not show here until the
    // order is completed again.
    sent["rfq"] = rfqs[0];
    sent["rfq"].erase("items");
    orders.append(sent);
    orders.append(order(3, "draft", supplierOf(13, businessId), Json::array({poLine(1301, kJuice, 24, 2800, 0, 0)}), 1));
    // The note embeds the sent order without its lines and without the request nested in it, which
    // keeps the copy one level deep.
    Json linked = orders[1];
    linked.erase("items");
    linked.erase("rfq");
    notes.append(Json{{"id", 1}, {"business_id", businessId}, {"reference_number", "SMPL-GRN-2026-0001"}, {"status", "draft"},
                      {"purchase_order_id", 2}, {"purchase_order", linked}, {"supplier_id", 11}, {"supplier", mills},
                      {"received_date", day(-1)}, {"received_by_name", "Sam Owner"}, {"delivery_note_number", "DN-4471"},
                      {"vehicle_number", "UBA 123X"}, {"driver_name", "Moses Okello"}, {"warehouse_location", "Main store"},
                      {"created_at", stamp(-1)},
                      {"items", Json::array({
                                    Json{{"id", 2101}, {"purchase_order_item_id", 1201}, {"business_price_id", kWater.listing},
                                         {"product_name", kWater.name}, {"unit", kWater.unit}, {"ordered_quantity", 200},
                                         {"received_quantity", 200}, {"rejected_quantity", 0}, {"batch_number", "JM-2611-A"},
                                         {"expiry_date", day(365)}, {"storage_location", "Aisle 1"}, {"sort_order", 0},
                                         {"is_section", false}, {"is_note", false}},
                                    Json{{"id", 2102}, {"purchase_order_item_id", 1202}, {"business_price_id", kSoda.listing},
                                         {"product_name", kSoda.name}, {"unit", kSoda.unit}, {"ordered_quantity", 120},
                                         {"received_quantity", 94}, {"rejected_quantity", 6}, {"rejection_reason", "Damaged"},
                                         {"batch_number", "JM-2611-B"}, {"expiry_date", day(180)}, {"storage_location", "Aisle 2"},
                                         {"sort_order", 1}, {"is_section", false}, {"is_note", false}}})},
                      {"library_items", Json::array()}});
    // Each counter holds the highest id seeded for its kind: two requests, three orders, one note.
    nextId[0] = 2;
    nextId[1] = 3;
    nextId[2] = 1;
}

// Works on the document in place and reads the other lists only to copy from them. All kinds get
// supplier and line ids; orders also get their request, category and totals, and notes their
// order.
void completePurchasingDocument(int kind, PurchasingJson& d, const QList<PurchasingJson>* documents, int businessId) {
    if (kind < 0 || kind > 2 || !d.is_object()) return;
    const int64_t supplier = whole(d, "supplier_id");
    if (supplier > 0) {
        const Json s = supplierOf(supplier, businessId);
        if (!s.is_null()) d["supplier"] = s;
    }
    if (d.contains("items") && d["items"].is_array()) {
        int64_t next = whole(d, "id") * 1000;
        for (Json& i : d["items"])
            if (i.is_object() && !i.contains("id")) i["id"] = ++next;
    }
    // Embeds the document that an id key points to, without its lines. With no id, or one that
    // matches nothing, the key is left as it was.
    auto nested = [&](int k, const char* idKey, const char* key) {
        const int64_t id = whole(d, idKey);
        if (id <= 0) return;
        for (const Json& other : documents[k])
            if (other.value("id", int64_t(0)) == id) {
                Json copy = other;
                copy.erase("items");
                d[key] = copy;
            }
    };
    if (kind == 1) {
        nested(0, "rfq_id", "rfq");
        // Only the id is known here, so a bare category is put in; nameMarketCategory can fill in
        // the name from the categories list.
        if (whole(d, "market_category_id") > 0 && !d.contains("market_category"))
            d["market_category"] = {{"id", d["market_category_id"]}};
        totals(d);
    }
    if (kind == 2) nested(1, "purchase_order_id", "purchase_order");
}

// Adds the note's quantities to the order's lines, so it must run once per note: a second call
// counts the goods twice. False does not mean that nothing changed; it says only that this call
// did not complete the order.
bool receiveIntoPurchaseOrder(QList<PurchasingJson>* documents, const PurchasingJson& note) {
    const int64_t orderId = whole(note, "purchase_order_id");
    Json* order = nullptr;
    for (Json& d : documents[1])
        if (whole(d, "id") == orderId) order = &d;
    if (!order || !order->value("items", Json()).is_array()) return false;
    // Lines are paired by the order line's id, not by product. The > 0 test is needed because
    // whole gives -1 for a missing id, and two missing ids would otherwise match.
    for (const Json& got : note.value("items", Json::array()))
        for (Json& line : (*order)["items"])
            if (whole(got, "purchase_order_item_id") > 0 && whole(line, "id") == whole(got, "purchase_order_item_id"))
                line["qty_received"] = sampleNumber(line, "qty_received") + sampleNumber(got, "received_quantity");
    // Headings and notes are left out, as they have nothing to receive, and receiving more than
    // ordered also counts as full. After the seeded note order 2 has 200 of 200, 20 + 94 = 114 of
    // 120 and 0 of 60, so it stays open.
    bool all = true;
    for (const Json& line : (*order)["items"])
        if (!line.value("is_section", false) && !line.value("is_note", false) && sampleNumber(line, "qty_received") < sampleNumber(line, "quantity"))
            all = false;
    // Only a sent order is completed; one in another status keeps its status even when every line
    // is full.
    if (!all || order->value("status", std::string()) != "sent") return false;
    (*order)["status"] = "completed";
    return true;
}

void nameMarketCategory(PurchasingJson& order, const QList<PurchasingJson>& categories) {
    const int64_t id = whole(order, "market_category_id");
    if (id <= 0) return;
    // Replaces the whole nested category with id and name; an id the list does not know leaves it
    // untouched.
    for (const Json& c : categories)
        if (whole(c, "id") == id) order["market_category"] = {{"id", id}, {"name", c.value("name", std::string())}};
}

// All filters have to hold, and one that is absent or empty lets every row through.
bool purchasingRowMatches(const PurchasingJson& d, const PurchasingJson& r) {
    if (r.contains("status") && r["status"].is_string()) {
        // "draft,sent" accepts either status. Empty parts are dropped, so "," filters nothing.
        const QStringList wanted = QString::fromStdString(r["status"].get<std::string>()).split(',', Qt::SkipEmptyParts);
        if (!wanted.isEmpty() && !wanted.contains(QString::fromStdString(d.value("status", std::string())))) return false;
    }
    for (const char* key : {"rfq_id", "purchase_order_id", "supplier_id"}) {
        const int64_t want = whole(r, key);
        // A row without the link reads as -1 and is therefore left out as soon as that link is
        // asked for.
        if (want > 0 && whole(d, key) != want) return false;
    }
    return true;
}

}  // namespace demo
