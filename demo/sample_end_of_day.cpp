// The sample shop's end of day: today about 40 completed orders paid in cash
// and by mobile money, two orders left unpaid, a debt collected, the best
// sellers of the shop's listings with their cost prices, the owner's staff
// row, three expenses in two categories and one stock transfer; earlier days
// smaller, and days older than two weeks empty. Three days ago was the
// market day: 60 products sold, 20 staff at work and 30 expenses, a report
// that runs over three pages. The dashboard's summary is today's figures
// with the difference to yesterday.

#include "sample_backend.h"

#include <QDate>
#include <QDateTime>

#include <cmath>

#include <algorithm>

namespace demo {

namespace {

using Json = SampleBackend::Json;
using testsupport::CannedResponse;

struct EodItem {
    int listing;  // index of the shop's listings
    const char* name;
    double price, cost;
    int sold;  // today
};
const EodItem kEodItems[] = {
    {1, "Orange soda 300 ml", 2000, 1300, 26}, {0, "Mineral water 500 ml", 1000, 600, 31},
    {3, "Salted crisps 50 g", 2500, 1700, 14}, {4, "Butter biscuits 200 g", 1500, 1000, 12},
    {2, "Mango juice 1 l", 3500, 2600, 7},
};

// How busy a day was: today 1, then thinner; none past two weeks.
double eodScale(int daysAgo) { return daysAgo > 14 ? 0.0 : 1.0 / (1.0 + 0.25 * daysAgo); }

// The market day: every list long.
Json eodMarketDay() {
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
        const int sold = 3 + (i * 7) % 23;
        const double price = 1000.0 + 500.0 * (i % 9);
        products.push_back({{"product_id", 300 + i}, {"name", std::string(goods[i % 15]) + " " + sizes[i / 15]},
                            {"quantity_sold", sold}, {"total_revenue", sold * price}, {"cost_price", price * (0.55 + 0.03 * (i % 10))}});
        revenue += sold * price;
    }
    Json staff = Json::array();
    for (int i = 0; i < 20; ++i)
        staff.push_back({{"user_id", 100 + i}, {"name", people[i]}, {"total_sales", std::floor(revenue / 20)},
                         {"order_count", 4 + i % 6}, {"wallet_deposits", 0}, {"wallet_reductions", 0}});
    Json items = Json::array();
    Json categories = Json::object();
    double spent = 0;
    for (int i = 0; i < 30; ++i) {
        const double amount = 2000.0 + 1500.0 * (i % 7);
        const std::string category = costs[i % 6];
        items.push_back({{"id", 2000 + i}, {"name", category + " for the market stall " + std::to_string(i + 1)},
                         {"amount", amount}, {"category_name", category}});
        categories[category] = categories.value(category, 0.0) + amount;
        spent += amount;
    }
    const int completed = 120;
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

Json eodDay(const QDate& day) {
    const int daysAgo = int(day.daysTo(QDate::currentDate()));
    if (daysAgo == 3) return eodMarketDay();
    const double k = daysAgo < 0 ? 0.0 : eodScale(daysAgo);
    Json products = Json::array();
    double revenue = 0;
    for (const EodItem& it : kEodItems) {
        const int sold = int(it.sold * k);
        if (sold == 0) continue;
        products.push_back({{"product_id", 200 + it.listing}, {"name", it.name}, {"quantity_sold", sold},
                            {"total_revenue", sold * it.price}, {"cost_price", it.cost}});
        revenue += sold * it.price;
    }
    const int completed = int(std::lround(40 * k));
    const int cash = completed * 5 / 8, mobile = completed - cash;
    const double cashAmount = std::floor(revenue * 0.62), mobileAmount = revenue - cashAmount;
    const bool today = daysAgo == 0;
    Json summary{{"completed", completed},
                 {"total_revenue", revenue},
                 {"average_order_value", completed > 0 ? revenue / completed : 0.0},
                 {"new_pending_today_count", today ? 2 : 0},
                 {"new_pending_today_amount", today ? 8500 : 0},
                 {"debts_collected_count", today ? 1 : 0},
                 {"debts_collected_amount", today ? 12000 : 0},
                 {"debts_lost_count", 0},
                 {"debts_lost_amount", 0},
                 {"completed_by_cash_count", cash},
                 {"completed_by_cash_amount", cashAmount},
                 {"completed_by_mobile_money_count", mobile},
                 {"completed_by_mobile_money_amount", mobileAmount},
                 {"new_pending_by_cash_count", today ? 2 : 0},
                 {"new_pending_by_cash_amount", today ? 8500 : 0},
                 {"debts_collected_by_mobile_money_count", today ? 1 : 0},
                 {"debts_collected_by_mobile_money_amount", today ? 12000 : 0}};
    Json staff = Json::array();
    if (completed > 0)
        staff.push_back({{"user_id", 1}, {"name", "Sam Owner"}, {"profile_pic", nullptr}, {"total_sales", revenue},
                         {"order_count", completed}, {"wallet_deposits", 0}, {"wallet_reductions", 0}});
    Json expenses{{"total", 0}, {"top_expenses", Json::array()}, {"category_breakdown", Json::object()}};
    if (today) {
        expenses = {{"total", 215000},
                    {"top_expenses", Json::array({{{"id", 990}, {"name", "Generator fuel"}, {"amount", 85000}, {"category_name", "Fuel"}},
                                                  {{"id", 991}, {"name", "Delivery fuel"}, {"amount", 60000}, {"category_name", "Fuel"}},
                                                  {{"id", 992}, {"name", "Water bill"}, {"amount", 70000}, {"category_name", "Utilities"}}})},
                    {"category_breakdown", {{"Fuel", 145000}, {"Utilities", 70000}}}};
    }
    Json transfers{{"incoming_count", today ? 1 : 0}, {"outgoing_count", 0}, {"incoming_value", today ? 96000 : 0},
                   {"outgoing_value", 0}, {"recent", Json::array()}};
    if (today)
        transfers["recent"].push_back({{"id", 41}, {"reference_number", "ST-2025-0041"}, {"status", "approved"},
                                       {"sender_name", "Kampala Beverages Ltd"},
                                       {"stock_transfer_products", Json::array({{{"id", 1}, {"quantity", 24}}, {{"id", 2}, {"quantity", 24}}})}});
    Json pending = Json::array();
    if (today)
        for (int i = 0; i < 2; ++i)
            pending.push_back({{"id", 7100 + i}, {"order_number", "SS-" + std::to_string(7100 + i)}, {"status", "pending"},
                               {"grand_total", i == 0 ? 5000 : 3500},
                               {"order_users", i == 0 ? Json::array({{{"id", 1}, {"contact_name", "Grace Nakato"}}}) : Json::array()}});
    return {{"summary", summary}, {"top_products", products}, {"top_staff", staff}, {"expenses", expenses},
            {"stock_transfers", transfers}, {"pending_orders", pending}};
}

}  // namespace

void SampleBackend::addEndOfDayRoutes() {
    onSignedIn("GET", "reports/end_of_day", [](const Account&, const Request& r) {
        const QDate day = QDate::fromString(r.query.queryItemValue("date"), Qt::ISODate);
        if (!day.isValid()) return CannedResponse::json({{"message", "The date field is required."}}, 422);
        return CannedResponse::json({{"data", eodDay(day)}});
    });
    onSignedIn("GET", "reports/end_of_day/summary", [](const Account&, const Request& r) {
        QDate day = QDate::fromString(r.query.queryItemValue("date"), Qt::ISODate);
        if (!day.isValid()) day = QDate::currentDate();
        const Json today = eodDay(day), yesterday = eodDay(day.addDays(-1));
        const double revenue = today["summary"]["total_revenue"].get<double>();
        const double before = yesterday["summary"]["total_revenue"].get<double>();
        Json best;
        if (!today["top_products"].empty()) {
            const Json& p = today["top_products"][0];
            best = {{"name", p["name"]}, {"quantity_sold", p["quantity_sold"]}, {"total_revenue", p["total_revenue"]}};
        }
        return CannedResponse::json({{"data", {{"total_revenue", revenue},
                                               {"cash_revenue", today["summary"]["completed_by_cash_amount"]},
                                               {"mobile_money_revenue", today["summary"]["completed_by_mobile_money_amount"]},
                                               {"bank_revenue", 0},
                                               {"entity_wallet_revenue", 0},
                                               {"external_payment_revenue", 0},
                                               {"entity_wallet_deposits", 0},
                                               {"entity_wallet_reductions", 0},
                                               {"difference", revenue - before},
                                               {"is_ahead", revenue > before},
                                               {"best_selling_product", best}}}});
    });
}

}  // namespace demo
