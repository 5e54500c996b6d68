/*
 * Works out the money on a sales document after it is saved: one pass over the lines gives them
 * ids and totals, and the sums then feed the discount, the tax and the grand total. The document
 * is changed in place. Amounts may arrive as numbers or as numeric text; anything else counts as
 * 0.
 */
#include "sample_sales_documents.h"

#include <QString>

#include <algorithm>

namespace demo {

namespace sample_sales_documents_cpp {

using Json = nlohmann::ordered_json;

double number(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key)) return 0;
    const Json& v = o[key];
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) return QString::fromStdString(v.get<std::string>()).toDouble();
    return 0;
}

}  // namespace sample_sales_documents_cpp

using namespace sample_sales_documents_cpp;

void completeSalesDocument(int kind, Json& d, const Json& body, bool created) {
    if (kind < 3 || kind > 6 || !d.is_object()) return;
    if (created && !(body.is_object() && body.contains("items"))) d["items"] = Json::array();
    if (!d.contains("items") || !d["items"].is_array()) return;
    int64_t next = d.value("id", int64_t(0)) * 1000;
    double subtotal = 0, tax = 0;
    for (Json& i : d["items"]) {
        if (!i.is_object()) continue;
        // Lines of document 12 that come without an id get 12001, 12002 and so on, sections and
        // notes included.
        if (!i.contains("id")) i["id"] = ++next;
        if (i.value("is_section", false) || i.value("is_note", false)) continue;
        const double total = number(i, "quantity") * number(i, "unit_price");
        i["line_total"] = total;
        subtotal += total;
        tax += total * number(i, "tax_rate") / 100.0;
    }
    const double discountValue = number(d, "discount_value");
    // Tax is summed on undiscounted line totals: 2 at 500 with 18% tax and a 10% discount gives
    // 1000 - 100 + 180 = 1080.
    const double discount = d.value("discount_type", std::string()) == "percentage" ? subtotal * discountValue / 100.0 : discountValue;
    d["subtotal"] = subtotal;
    d["tax_total"] = tax;
    d["grand_total"] = subtotal - discount + number(d, "shipping_cost") + tax;
    // An invoice owes what is not paid yet.
    if (kind == 6) {
        d["amount_paid"] = number(d, "amount_paid");
        d["balance_due"] = std::max(0.0, d["grand_total"].get<double>() - number(d, "amount_paid"));
    }
}

}  // namespace demo
