// The sample shop's week for the reports: about 120 orders spread over the
// last seven days after the sales made in the program, the paged order list
// they come in, and the detailed sales report worked out from them, with its
// source and status filters.

#include "sample_backend.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <map>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

constexpr int kReportsBusinessId = 1;
constexpr int kReportOrders = 120;
constexpr int kWeekFirstId = 5000;  // below the ids of orders made in the program (6000 on)

struct ReportItem {
    const char* name;
    double price;
};
const ReportItem kReportItems[] = {
    {"Mineral water 500 ml", 1000}, {"Orange soda 300 ml", 2000},   {"Mango juice 1 l", 3500},
    {"Salted crisps 50 g", 2500},   {"Butter biscuits 200 g", 1500}, {"Bar soap 250 g", 4000},
    {"Dish washing liquid 750 ml", 6500},
};
// The shop's one seller, the sample account.
const Json kReportSeller = {{"id", 1}, {"name", "Sam Owner"}};
const char* const kReportSources[] = {"walk_in", "cash", "mobile_money", "bank", "customer_app"};
const char* const kReportStatuses[] = {"completed", "completed", "completed", "pending", "accepted", "processing",
                                       "delivering", "completed", "failed", "completed"};

std::string reportsText(const Json& o, const char* key) {
    if (!o.is_object()) return {};
    const auto it = o.find(key);
    if (it == o.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number()) return it->dump();
    return {};
}

// The sample week ends early on the demo's day, before anything sold in the
// program that day, at the same time on every start. A program started in
// that first half hour ends it a minute before its start instead, so no
// sample order lies ahead of the sales it makes.
QDateTime weekEnd() {
    static const QDateTime end = [] {
        const QDateTime early(QDate::currentDate(), QTime(0, 30));
        const QDateTime now = QDateTime::currentDateTime();
        return now < early.addSecs(60) ? now.addSecs(-60) : early;
    }();
    return end;
}

// Order n, n hours and a bit before the week's end.
Json reportsOrder(int n, const QDateTime& now) {
    Json lines = Json::array();
    double total = 0;
    const int count = 1 + n % 3;
    for (int k = 0; k < count; ++k) {
        const ReportItem& item = kReportItems[(n * 3 + k) % int(std::size(kReportItems))];
        const int quantity = 1 + (n + k) % 4;
        // The shop's own listings (300 on) of its products (200 on).
        const int index = (n * 3 + k) % int(std::size(kReportItems));
        lines.push_back({{"business_price_id", 300 + index},
                         {"product_id", 200 + index},
                         {"quantity", quantity},
                         {"price", item.price},
                         {"total", item.price * quantity},
                         {"product", {{"id", 200 + index}, {"name", item.name}}}});
        total += item.price * quantity;
    }
    const double discount = n % 7 == 0 ? 500 : 0;
    const char* source = kReportSources[n % int(std::size(kReportSources))];
    const char* status = kReportStatuses[n % int(std::size(kReportStatuses))];
    const QDateTime when = now.addSecs(-qint64(n) * 5040);  // 1.4 hours apart: the week
    Json o{{"id", kWeekFirstId + n},
           {"order_number", "SS-" + std::to_string(kWeekFirstId + n)},
           {"status", status},
           {"business_id", kReportsBusinessId},
           {"order_source", source},
           {"created_at", when.toString(Qt::ISODate).toStdString()},
           {"sub_total", total},
           {"discount", discount},
           {"grand_total", total - discount},
           {"created_by", kReportSeller},
           {"order_products", lines},
           {"order_types", {{{"id", 1}, {"name", "On site"}, {"slug", "on_site"}}}},
           {"order_users", Json::array()}};
    // A walk-in customer who left a name and number, not a member.
    if (n % 4 == 1)
        o["order_users"] = Json::array({{{"id", 900 + n}, {"total", total - discount}, {"contact_name", "Grace Nakato"},
                                         {"contact_phone_number", "+256700123456"}}});
    if (std::string(status) == "completed")
        o["payments"] = {{{"status", "successful"}, {"amount", total - discount},
                          {"payment_method", {{"name", "Cash"}, {"slug", std::string(source) == "walk_in" ? "cash" : source}}}}};
    return o;
}

// Whether any entry of the list under `key` has `value` at `path` (a key,
// or a key in an object under a key).
bool reportsAnyHas(const Json& o, const char* key, std::initializer_list<const char*> path, const std::string& value) {
    if (!o.is_object() || !o.contains(key) || !o[key].is_array()) return false;
    for (const Json& entry : o[key]) {
        const Json* at = &entry;
        for (auto it = path.begin(); at && it + 1 != path.end(); ++it)
            at = at->is_object() && at->contains(*it) ? &(*at)[*it] : nullptr;
        if (at && reportsText(*at, *(path.end() - 1)) == value) return true;
    }
    return false;
}

double reportsQuantity(const Json& o) {
    double count = 0;
    if (o.value("order_products", Json()).is_array())
        for (const Json& l : o["order_products"]) count += QString::fromStdString(reportsText(l, "quantity")).toDouble();
    return count;
}

QStringList reportsList(const std::string& text) {
    return text.empty() ? QStringList() : QString::fromStdString(text).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The orders that match a filter, read from an object of texts: those made
// in the program (newest first), then the week's.
// A week's order changed in the program reads as changed.
QList<Json> reportsMatching(const Json& f, const QList<Json>& made, const std::map<std::string, Json>& edits, const QDateTime& now) {
    const QDate from = QDate::fromString(QString::fromStdString(reportsText(f, "start_date")), Qt::ISODate);
    const QDate to = QDate::fromString(QString::fromStdString(reportsText(f, "end_date")), Qt::ISODate);
    const QStringList sources = reportsList(reportsText(f, "order_source"));
    const QStringList statuses = reportsList(reportsText(f, "order_status"));
    const std::string status = reportsText(f, "status");
    // The end-of-day figures: one day, one payment method, or the debts
    // collected that day (orders made before it and paid since).
    const QDate onDay = QDate::fromString(QString::fromStdString(reportsText(f, "date")), Qt::ISODate);
    const QDate collectedOn = QDate::fromString(QString::fromStdString(reportsText(f, "debts_collected_on")), Qt::ISODate);
    std::string method = reportsText(f, "payment_method");
    if (method == "bank_card") method = "bank";
    // A product's orders, a seller's, a customer's, and the bounds of a total.
    const std::string product = reportsText(f, "product_id");
    const std::string creator = reportsText(f, "created_by_user_id");
    const std::string customer = reportsText(f, reportsText(f, "customer_id").empty() ? "user_id" : "customer_id");
    bool hasMin = false, hasMax = false;
    const double least = QString::fromStdString(reportsText(f, "min_order_total")).toDouble(&hasMin);
    const double most = QString::fromStdString(reportsText(f, "max_order_total")).toDouble(&hasMax);
    QList<Json> all = made;
    for (int n = 0; n < kReportOrders; ++n) {
        const auto edited = edits.find(std::to_string(kWeekFirstId + n));
        all << (edited == edits.end() ? reportsOrder(n, now) : edited->second);
    }
    QList<Json> out;
    // Each business's own orders.
    const std::string business = reportsText(f, "business_id");
    for (const Json& o : all) {
        if (!business.empty() && reportsText(o, "business_id") != business) continue;
        const QDate day = QDateTime::fromString(QString::fromStdString(reportsText(o, "created_at")), Qt::ISODate).date();
        if (from.isValid() && day < from) continue;
        if (to.isValid() && day > to) continue;
        const QString source = QString::fromStdString(reportsText(o, "order_source").empty()
                                                          ? std::string("walk_in") : reportsText(o, "order_source"));
        const QString state = QString::fromStdString(reportsText(o, "status"));
        if (!sources.isEmpty() && !sources.contains(source)) continue;
        if (collectedOn.isValid() ? !(day < collectedOn && day >= collectedOn.addDays(-2)) : (onDay.isValid() && day != onDay)) continue;
        if (!method.empty() && o.contains("payments") && o["payments"].is_array() && !o["payments"].empty() &&
            reportsText(o["payments"][0].value("payment_method", Json::object()), "slug") != method)
            continue;
        if (!statuses.isEmpty() && !statuses.contains(state)) continue;
        if (!product.empty() && !reportsAnyHas(o, "order_products", {"product_id"}, product) &&
            !reportsAnyHas(o, "order_products", {"product", "id"}, product))
            continue;
        if (!creator.empty() && reportsText(o.value("created_by", Json::object()), "id") != creator &&
            reportsText(o, "created_by") != creator)
            continue;
        if (!customer.empty() && !reportsAnyHas(o, "order_users", {"business_user", "user_id"}, customer) &&
            !reportsAnyHas(o, "order_users", {"user_id"}, customer))
            continue;
        const double grand = QString::fromStdString(reportsText(o, "grand_total")).toDouble();
        if ((hasMin && grand < least) || (hasMax && grand > most)) continue;
        if (!status.empty() && status != "all" && !(status == "not_yet_paid" && state != "completed") && state.toStdString() != status)
            continue;
        out << o;
    }
    // Newest first unless the filter sorts by the total or by how much was bought.
    const std::string sort = reportsText(f, "sort_by");
    if (sort == "order_total")
        std::stable_sort(out.begin(), out.end(), [](const Json& a, const Json& b) {
            return QString::fromStdString(reportsText(a, "grand_total")).toDouble() >
                   QString::fromStdString(reportsText(b, "grand_total")).toDouble();
        });
    if (sort == "products_count")
        std::stable_sort(out.begin(), out.end(), [](const Json& a, const Json& b) { return reportsQuantity(a) > reportsQuantity(b); });
    return out;
}

}  // namespace

QList<Json> SampleBackend::ordersMatching(const Json& filter) const {
    Json texts = Json::object();
    for (auto it = filter.begin(); it != filter.end(); ++it)
        if (!it->is_null()) texts[it.key()] = it->is_string() ? it.value() : Json(it->dump());
    return reportsMatching(texts, orders_, weekEdits_, weekEnd());
}

Json* SampleBackend::weekOrder(const std::string& id) {
    if (const auto kept = weekEdits_.find(id); kept != weekEdits_.end()) return &kept->second;
    const int n = QString::fromStdString(id).toInt() - kWeekFirstId;
    if (n < 0 || n >= kReportOrders || QString::number(kWeekFirstId + n).toStdString() != id) return nullptr;
    return &weekEdits_.emplace(id, reportsOrder(n, weekEnd())).first->second;
}

void SampleBackend::addReportRoutes() {
    // The paged order list of the orders desk and of the reports: "page" in
    // the body (paged lists) or in the query (the export), "per_page" in the body.
    onSignedIn("POST", "orders/list", [this](const Account&, const Request& r) {
        const QList<Json> all = reportsMatching(r.json, orders_, weekEdits_, weekEnd());
        int page = std::max(1, r.query.queryItemValue("page").toInt());
        if (r.query.queryItemValue("page").isEmpty()) page = std::max(1, QString::fromStdString(reportsText(r.json, "page")).toInt());
        const int asked = QString::fromStdString(reportsText(r.json, "per_page")).toInt();
        const int perPage = asked > 0 ? std::min(asked, 100) : 15;
        const int total = int(all.size());
        const int lastPage = std::max(1, (total + perPage - 1) / perPage);
        Json data = Json::array();
        for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) data.push_back(all[i]);
        return CannedResponse::json({{"data", data},
                                     {"meta", {{"current_page", page}, {"last_page", lastPage}, {"per_page", perPage}, {"total", total}}}});
    });
    onSignedIn("GET", "orders/get_this_order", [this](const Account&, const Request& r) {
        const QString id = r.query.queryItemValue("order_id");
        for (const Json& o : orders_)
            if (QString::fromStdString(reportsText(o, "id")) == id) return CannedResponse::json(o);
        if (const auto kept = weekEdits_.find(id.toStdString()); kept != weekEdits_.end()) return CannedResponse::json(kept->second);
        const int n = id.toInt() - kWeekFirstId;
        if (n < 0 || n >= kReportOrders) return CannedResponse::json({{"message", "Order not found"}}, 404);
        return CannedResponse::json(reportsOrder(n, weekEnd()));
    });
    // The shop's week, worked out from the same orders.
    onSignedIn("GET", "reports/sales/detailed", [this](const Account&, const Request& r) {
        Json filter = Json::object();
        for (const auto& [key, value] : r.query.queryItems(QUrl::FullyDecoded)) filter[key.toStdString()] = value.toStdString();
        const QList<Json> orders = reportsMatching(filter, orders_, weekEdits_, weekEnd());
        double sales = 0;
        int successful = 0, failed = 0;
        std::map<std::string, double> byDay;
        std::map<std::string, std::pair<int, double>> byProduct;
        std::map<std::string, std::pair<int, double>> byStaff;
        for (const Json& o : orders) {
            const double total = QString::fromStdString(reportsText(o, "grand_total")).toDouble();
            const std::string status = reportsText(o, "status");
            // Sales are the completed orders, as the day's end counts them: an
            // order not yet paid (a card still pending) or failed is no sale.
            // Failed ones are counted apart; the total is the sum of its days
            // and of its sellers.
            if (status == "failed") ++failed;
            if (status != "completed") continue;
            ++successful;
            sales += total;
            byDay[reportsText(o, "created_at").substr(0, 10)] += total;
            if (o.value("order_products", Json()).is_array())
                for (const Json& l : o["order_products"]) {
                    const std::string name = reportsText(l.value("product", Json::object()), "name");
                    auto& p = byProduct[name.empty() ? std::string("Product") : name];
                    p.first += QString::fromStdString(reportsText(l, "quantity")).toDouble();
                    p.second += QString::fromStdString(reportsText(l, "total")).toDouble();
                }
            // Each order is its creator's; one without a known creator is nobody's.
            const std::string seller = reportsText(o.value("created_by", Json::object()), "name");
            if (seller.empty()) continue;
            auto& s = byStaff[seller];
            s.first += 1;
            s.second += total;
        }
        Json daily = Json::array();
        for (const auto& [day, total] : byDay) daily.push_back({{"date", day}, {"total", total}});
        std::vector<std::pair<std::string, std::pair<int, double>>> products(byProduct.begin(), byProduct.end());
        std::sort(products.begin(), products.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
        Json top = Json::array();
        for (const auto& [name, figures] : products)
            top.push_back({{"product_name", name}, {"quantity_sold", figures.first}, {"total_revenue", figures.second}});
        std::vector<std::pair<std::string, std::pair<int, double>>> staff(byStaff.begin(), byStaff.end());
        std::sort(staff.begin(), staff.end(), [](const auto& a, const auto& b) { return a.second.second > b.second.second; });
        Json employees = Json::array();
        for (const auto& [name, figures] : staff)
            employees.push_back({{"employee_name", name}, {"total_sales", figures.second}, {"order_count", figures.first}});
        const int counted = successful;
        Json data{{"summary", {{"total_sales", sales}, {"total_orders", counted}, {"successful_orders", successful},
                               {"failed_orders", failed}, {"average_order_value", counted > 0 ? sales / counted : 0}}},
                  {"best_performer", staff.empty() ? Json() : Json{{"employee_name", staff.front().first},
                                                                    {"total_sales", staff.front().second.second}}},
                  {"most_bought_product", products.empty() ? Json() : Json{{"product_name", products.front().first},
                                                                            {"quantity_sold", products.front().second.first}}},
                  {"daily_sales", daily},
                  {"top_products", top},
                  {"sales_by_employee", employees}};
        return CannedResponse::json({{"data", data}});
    });

    // ---- stock report ----
    // Every listing with its stock batches. The report reads what the
    // catalogue keeps, plus reorder levels; in it the dish washing liquid has
    // sold out and the biscuits are not counted, so each section shows.
    onSignedIn("GET", "reports/products", [this](const Account&, const Request&) {
        static const double kReorderLevels[] = {20, 20, 10, 10, 10, 40, 5};
        Json all = Json::array();
        for (int i = 0; i < int(items_.size()); ++i) {
            if (items_[i].deleted) continue;
            Json l = listingJson(i);
            Json lots = Json::array();
            for (const Json& b : batches_)
                if (reportsText(b, "business_price_id") == std::to_string(300 + i)) lots.push_back(b);
            l["use_batch_tracking"] = !lots.empty();
            l["inventory_batches"] = lots;
            l["reorder_level"] = kReorderLevels[i % int(std::size(kReorderLevels))];
            l["cost_price"] = items_[i].price * 0.7;
            if (i == 6) l["quantity"] = 0;
            if (i == 4) l["track_inventory"] = false;
            all.push_back(l);
        }
        Json topSelling = Json::array({{{"business_price_id", 300}, {"units_sold", 42}}, {{"business_price_id", 301}, {"units_sold", 17}}});
        Json topSuppliers = Json::array({{{"supplier_id", 1}, {"supplier_name", "Kampala Beverages Ltd"}, {"product_count", 3},
                                          {"total_quantity_supplied", 360}}});
        return CannedResponse::json({{"all_products", all}, {"top_selling", topSelling}, {"top_suppliers", topSuppliers}});
    });
}

}  // namespace demo
