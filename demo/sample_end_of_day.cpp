// The sample shop's end of day, worked out from the orders the back end
// holds (the shop's week and the sales made in the program) and the
// expenses of its book: a day's completed orders by payment method, those
// left unpaid, the best sellers with their cost prices, the day's margin,
// the staff who sold, the day's expenses by category and one stock transfer
// today. The
// dashboard's summary is a day's figures with the difference to the day
// before. Three days ago was the market day: 60 products sold, 20 staff at
// work and 30 expenses, a report that runs over three pages.

#include "sample_backend.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <map>

namespace demo {

// Works out a shop's day from the orders, wallet moves and expenses the back end holds, and serves
// it as a full report and as a short summary. Both routes go through endOfDay(), which computes
// the figures anew on each call and stores nothing; the summary calls it twice to compare a day
// with the one before. In it, one pass over the day's orders fills the totals, products and staff,
// and the wallet moves then add to the staff before the rows are written. Expenses, wallet moves
// and the stock transfer belong to business "1" alone.
QList<SampleBackend::Json> sampleExpensesOn(const QDate& day);

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

// Gives an empty text for a missing key, null, another type or something that isn't an object, so
// callers can chain lookups without checks. The key is tested first because reading a missing key
// of a const Json is not allowed.
std::string eodText(const Json& o, const char* key) {
    if (!o.is_object() || !o.contains(key) || !o[key].is_string()) return {};
    return o[key].get<std::string>();
}

// The summary's name of an order's way of paying.
std::string eodMethod(const Json& order) {
    // The first payment alone decides. Cards and bank count together as "bank", and an order
    // without payments or with an unknown slug counts as cash. What comes back has to be one of
    // the kMethods in endOfDay(), which builds its summary keys from it.
    std::string slug;
    if (order.value("payments", Json()).is_array() && !order["payments"].empty())
        slug = eodText(order["payments"][0].value("payment_method", Json::object()), "slug");
    if (slug == "bank_card" || slug == "bank") return "bank";
    if (slug == "mobile_money" || slug == "entity_wallet" || slug == "external_payment") return slug;
    return "cash";
}

// The market day: every list long.
Json eodMarketDay() {
    // 15 goods in 4 sizes give the 60 products without a repeated name. Product 17, for example,
    // is goods[2] in sizes[1]: "Maize flour 1 kg".
    const char* goods[] = {"Sugar", "Rice", "Maize flour", "Beans", "Cooking oil", "Salt", "Tea leaves", "Milk",
                           "Bread", "Soap", "Matches", "Candles", "Soda", "Juice", "Biscuits"};
    const char* sizes[] = {"500 g", "1 kg", "2 kg", "5 kg"};
    const char* people[] = {"Sam Owner", "Grace Nakato", "Peter Okello", "Aisha Namubiru", "John Mugisha", "Ruth Achieng",
                            "David Ssemakula", "Mary Atim", "Joseph Kato", "Esther Nabirye", "Moses Opio", "Sarah Nansubuga",
                            "Brian Tumusiime", "Florence Akello", "Isaac Waiswa", "Harriet Nakitto", "Paul Odongo",
                            "Agnes Namutebi", "Henry Byaruhanga", "Lydia Adong"};
    const char* costs[] = {"Transport", "Packaging", "Fuel", "Repairs", "Airtime", "Cleaning"};
    Json products = Json::array();
    double revenue = 0;
    for (int i = 0; i < 60; ++i) {
        // The figures vary but are the same on each run, with 3 to 25 sold. Product 17 sells 3 +
        // 119 % 23 = 7 at 1000 + 500 * 8 = 5000, which is 35000, with a cost price of 5000 * 0.76
        // = 3800.
        const int sold = 3 + (i * 7) % 23;
        const double price = 1000.0 + 500.0 * (i % 9);
        products.push_back({{"product_id", 300 + i}, {"name", std::string(goods[i % 15]) + " " + sizes[i / 15]},
                            {"quantity_sold", sold}, {"total_revenue", sold * price}, {"cost_price", price * (0.55 + 0.03 * (i % 10))}});
        revenue += sold * price;
    }
    Json staff = Json::array();
    // Each person gets an equal share, rounded down, so the shares may add up to slightly less
    // than the revenue.
    for (int i = 0; i < 20; ++i)
        staff.push_back({{"user_id", 100 + i}, {"name", people[i]}, {"total_sales", std::floor(revenue / 20)},
                         {"order_count", 4 + i % 6}, {"wallet_deposits", 0}, {"wallet_reductions", 0}});
    Json items = Json::array();
    Json categories = Json::object();
    double spent = 0;
    for (int i = 0; i < 30; ++i) {
        // Amounts run from 2000 to 11000 and the categories take turns. Expense 10 is 2000 + 1500
        // * 3 = 6500 for "Airtime".
        const double amount = 2000.0 + 1500.0 * (i % 7);
        const std::string category = costs[i % 6];
        items.push_back({{"id", 2000 + i}, {"name", category + " for the market stall " + std::to_string(i + 1)},
                         {"amount", amount}, {"category_name", category}});
        // The default of 0.0 starts a category at its first expense.
        categories[category] = categories.value(category, 0.0) + amount;
        spent += amount;
    }
    const int completed = 120;
    // Cash is 55% rounded down and mobile money gets the rest, so the two add up to the revenue
    // exactly, as their counts of 70 and 50 add up to 120.
    const double cashAmount = std::floor(revenue * 0.55);
    return {{"summary", {{"completed", completed}, {"total_revenue", revenue}, {"average_order_value", revenue / completed},
                         {"completed_by_cash_count", 70}, {"completed_by_cash_amount", cashAmount},
                         {"completed_by_mobile_money_count", 50}, {"completed_by_mobile_money_amount", revenue - cashAmount}}},
            {"top_products", products}, {"top_staff", staff},
            {"expenses", {{"total", spent}, {"top_expenses", items}, {"category_breakdown", categories}}},
            {"stock_transfers", {{"incoming_count", 2}, {"outgoing_count", 1}, {"incoming_value", 240000}, {"outgoing_value", 60000},
                                 {"recent", Json::array()}}},
            {"pending_orders", Json::array()}};
}

}  // namespace

// Builds the report for one day and one business, whose id is compared as text. A day without
// orders still gives a full report, with zeros and empty lists.
SampleBackend::Json SampleBackend::endOfDay(const QDate& day, const std::string& business) const {
    // Three days ago was the shop's market day, the sample's long report.
    if (business == "1" && day.daysTo(QDate::currentDate()) == 3) return eodMarketDay();
    static const char* const kMethods[] = {"cash", "mobile_money", "bank", "entity_wallet", "external_payment"};
    Json summary{{"completed", 0}, {"total_revenue", 0.0}, {"average_order_value", 0.0}, {"new_pending_today_count", 0},
                 {"new_pending_today_amount", 0.0}, {"debts_collected_count", 0}, {"debts_collected_amount", 0.0},
                 {"debts_lost_count", 0}, {"debts_lost_amount", 0.0}};
    // Each method gets its count and amount up front. The additions below read the old value as a
    // number, which would throw on a missing key, and a client finds a zero for methods not used
    // that day.
    for (const char* group : {"completed_by_", "new_pending_by_"})
        for (const char* m : kMethods) {
            summary[std::string(group) + m + "_count"] = 0;
            summary[std::string(group) + m + "_amount"] = 0.0;
        }
    // What one product sold that day. The cost is for one unit, taken from the last line read,
    // while the quantity and revenue add up over the lines.
    struct Sold {
        Json id;
        int quantity = 0;
        double revenue = 0, cost = 0;
    };
    // Keyed by name, so lines with the same product name are added together even when their price
    // ids differ.
    std::map<std::string, Sold> products;
    // By seller's name: the number of orders and the sum of their totals.
    std::map<std::string, std::pair<int, double>> staff;
    Json pending = Json::array();
    int completed = 0;
    double revenue = 0, cost = 0;
    for (const Json& o : ordersMatching({{"date", day.toString(Qt::ISODate).toStdString()}, {"business_id", business}})) {
        const std::string status = eodText(o, "status");
        const double total = sampleNumber(o, "grand_total");
        // A failed order counts nowhere, neither as sold nor as pending.
        if (status == "failed") continue;
        const std::string method = eodMethod(o);
        // Whatever is neither failed nor completed is still unpaid. It goes to the pending figures
        // and skips the rest, so it adds nothing to revenue, products or staff.
        if (status != "completed") {
            summary["new_pending_today_count"] = summary["new_pending_today_count"].get<int>() + 1;
            summary["new_pending_today_amount"] = summary["new_pending_today_amount"].get<double>() + total;
            summary["new_pending_by_" + method + "_count"] = summary["new_pending_by_" + method + "_count"].get<int>() + 1;
            summary["new_pending_by_" + method + "_amount"] = summary["new_pending_by_" + method + "_amount"].get<double>() + total;
            pending.push_back({{"id", o["id"]}, {"order_number", o.value("order_number", Json())}, {"status", status},
                               {"grand_total", total}, {"order_users", o.value("order_users", Json::array())}});
            continue;
        }
        ++completed;
        revenue += total;
        summary["completed_by_" + method + "_count"] = summary["completed_by_" + method + "_count"].get<int>() + 1;
        summary["completed_by_" + method + "_amount"] = summary["completed_by_" + method + "_amount"].get<double>() + total;
        for (const Json& line : o.value("order_products", Json::array())) {
            const std::string name = eodText(line.value("product", Json::object()), "name");
            // Lines without a product name share one row called "Product", so their sales still
            // show.
            Sold& p = products[name.empty() ? std::string("Product") : name];
            p.id = line.value("business_price_id", Json());
            p.quantity += int(sampleNumber(line, "quantity"));
            p.revenue += sampleNumber(line, "total");
            // The sample takes 70% of the selling price as the cost: a line of 3 at 10000 costs
            // 7000 each and adds 21000 to the day's cost.
            p.cost = sampleNumber(line, "price") * 0.7;
            cost += p.cost * sampleNumber(line, "quantity");
        }
        // Each order is its creator's.
        const std::string seller = eodText(o.value("created_by", Json::object()), "name");
        // An order without a creator's name has already counted in the day's totals; it just gets
        // no staff row.
        if (seller.empty()) continue;
        auto& st = staff[seller];
        st.first += 1;
        st.second += total;
    }
    summary["completed"] = completed;
    summary["total_revenue"] = revenue;
    // A day without completed orders has an average of 0 instead of a division by zero.
    summary["average_order_value"] = completed > 0 ? revenue / completed : 0.0;

    // A map can't be sorted by quantity, so its entries are copied out. The products and the
    // margins both follow this order, and the dashboard takes the first as best seller. Products
    // with equal quantities may come in either order.
    std::vector<std::pair<std::string, Sold>> best(products.begin(), products.end());
    std::sort(best.begin(), best.end(), [](const auto& a, const auto& b) { return a.second.quantity > b.second.quantity; });
    Json top = Json::array();
    for (const auto& [name, p] : best)
        top.push_back({{"product_id", p.id}, {"name", name}, {"quantity_sold", p.quantity}, {"total_revenue", p.revenue},
                       {"cost_price", p.cost}});
    // The margin over the orders themselves: its revenue is the day's order
    // revenue (after an order's discount), not the products' list prices.
    Json margins = Json::array();
    for (const auto& [name, p] : best) {
        // For 3 units sold for 30000 at a cost of 7000 each, the profit is 30000 - 21000 = 9000,
        // or 30%. A product without revenue gets 0% instead of a division by zero.
        const double profit = p.revenue - p.cost * p.quantity;
        margins.push_back({{"product_name", name}, {"profit", profit},
                           {"margin_percentage", p.revenue > 0 ? profit / p.revenue * 100.0 : 0.0}});
    }
    const Json margin{{"total_revenue", revenue}, {"total_cost", cost}, {"gross_profit", revenue - cost},
                      {"margin_percentage", revenue > 0 ? (revenue - cost) / revenue * 100.0 : 0.0},
                      {"has_cost_price_data", !best.empty()}, {"product_margins", margins}};
    // The day's deposits on and reductions of customers' wallets, by who made them.
    double deposits = 0, reductions = 0;
    // For each person, deposits come first and reductions second, both as positive sums.
    std::map<std::string, std::pair<double, double>> moved;
    if (business == "1")
        for (const Json& m : walletMoves_) {
            // Days are compared as ISO text, the form that day.toString() gives here.
            if (eodText(m, "day") != day.toString(Qt::ISODate).toStdString()) continue;
            // The customers' wallets only, and what reached them.
            if ((m.contains("user_id") && m["user_id"].is_null()) || m.value("status", std::string("successful")) != "successful")
                continue;
            // The sign tells the direction: 5000 adds to the deposits, -2000 adds 2000 to the
            // reductions.
            const double amount = sampleNumber(m, "amount");
            auto& by = moved[eodText(m, "by")];
            (amount > 0 ? by.first : by.second) += std::abs(amount);
            (amount > 0 ? deposits : reductions) += std::abs(amount);
            // Somebody who moved a wallet but sold nothing still needs a row, since the loop below
            // walks the staff alone. An existing seller's figures are left as they are.
            staff.try_emplace(eodText(m, "by"), 0, 0.0);
        }
    summary["entity_wallet_deposits"] = deposits;
    summary["entity_wallet_reductions"] = reductions;
    Json sellers = Json::array();
    for (const auto& [name, figures] : staff) {
        // Sellers who moved no wallet get zeros; the count is checked first because at() throws on
        // an unknown name.
        const auto by = moved.count(name) ? moved.at(name) : std::pair<double, double>(0, 0);
        sellers.push_back({{"user_id", nullptr}, {"name", name}, {"profile_pic", nullptr}, {"total_sales", figures.second},
                           {"order_count", figures.first}, {"wallet_deposits", by.first}, {"wallet_reductions", by.second}});
    }

    double spent = 0;
    Json items = Json::array(), categories = Json::object();
    // Another business has no expense book here, so its list is empty and the total stays 0.
    for (const Json& e : business == "1" ? sampleExpensesOn(day) : QList<Json>()) {
        const double amount = sampleNumber(e, "amount");
        const Json& cats = e.value("expense_categories", Json::array());
        // An expense with several categories counts under its first one alone, so the categories
        // add up to the total. Without categories it goes under "Other".
        const std::string category = cats.is_array() && !cats.empty() ? eodText(cats[0], "name") : std::string("Other");
        items.push_back({{"id", e["id"]}, {"name", e["name"]}, {"amount", amount}, {"category_name", category}});
        categories[category] = categories.value(category, 0.0) + amount;
        spent += amount;
    }
    // One flag drives the count, the value and the recent row, so the three agree.
    const bool today = business == "1" && day == QDate::currentDate();
    Json transfers{{"incoming_count", today ? 1 : 0}, {"outgoing_count", 0}, {"incoming_value", today ? 96000 : 0},
                   {"outgoing_value", 0}, {"recent", Json::array()}};
    if (today)
        transfers["recent"].push_back({{"id", 41}, {"reference_number", "ST-2025-0041"}, {"status", "approved"},
                                       {"sender_name", "Kampala Beverages Ltd"},
                                       {"stock_transfer_products", Json::array({{{"id", 1}, {"quantity", 24}}, {{"id", 2}, {"quantity", 24}}})}});
    return {{"summary", summary}, {"top_products", top}, {"top_staff", sellers},
            {"expenses", {{"total", spent}, {"top_expenses", items}, {"category_breakdown", categories}}},
            {"stock_transfers", transfers}, {"pending_orders", pending}, {"margin_analysis", margin}};
}

// The two routes treat the date differently: the full report insists on one, while the summary
// falls back to today.
void SampleBackend::addEndOfDayRoutes() {
    onSignedIn("GET", "reports/end_of_day", [this](const Account&, const Request& r) {
        const QDate day = QDate::fromString(r.query.queryItemValue("date"), Qt::ISODate);
        // A missing date and one that isn't ISO both parse to an invalid QDate and end here.
        if (!day.isValid()) return CannedResponse::json({{"message", "The date field is required."}}, 422);
        return CannedResponse::json({{"data", endOfDay(day, r.query.queryItemValue("business_id").toStdString())}});
    });
    onSignedIn("GET", "reports/end_of_day/summary", [this](const Account&, const Request& r) {
        QDate day = QDate::fromString(r.query.queryItemValue("date"), Qt::ISODate);
        if (!day.isValid()) day = QDate::currentDate();
        const std::string business = r.query.queryItemValue("business_id").toStdString();
        // The comparison is with the day before the one asked for, not with the calendar's
        // yesterday. Both reports are computed in full.
        const Json today = endOfDay(day, business), yesterday = endOfDay(day.addDays(-1), business);
        const Json& sums = today["summary"];
        const double revenue = today["summary"]["total_revenue"].get<double>();
        const double before = yesterday["summary"]["total_revenue"].get<double>();
        // Stays null when nothing was sold, so the answer still has the key.
        Json best;
        if (!today["top_products"].empty()) {
            const Json& p = today["top_products"][0];
            best = {{"name", p["name"]}, {"quantity_sold", p["quantity_sold"]}, {"total_revenue", p["total_revenue"]}};
        }
        // With 120000 after a day of 150000, the difference is -30000 and is_ahead is false. Equal
        // days give 0 and false as well.
        return CannedResponse::json({{"data", {{"total_revenue", revenue},
                                               {"cash_revenue", sums["completed_by_cash_amount"]},
                                               {"mobile_money_revenue", sums["completed_by_mobile_money_amount"]},
                                               {"bank_revenue", sums["completed_by_bank_amount"]},
                                               {"entity_wallet_revenue", sums["completed_by_entity_wallet_amount"]},
                                               {"external_payment_revenue", sums["completed_by_external_payment_amount"]},
                                               {"entity_wallet_deposits", sums["entity_wallet_deposits"]},
                                               {"entity_wallet_reductions", sums["entity_wallet_reductions"]},
                                               {"difference", revenue - before},
                                               {"is_ahead", revenue > before},
                                               {"best_selling_product", best}}}});
    });
}

}  // namespace demo
