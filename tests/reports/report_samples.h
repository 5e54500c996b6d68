/*
 * Builds fixed JSON in memory, with no clock, file or random input, so the same call always gives
 * the same answer. One function returns a whole sales report whose sections agree with each other,
 * the other a single order shaped by its id and line count. The two share no state and can be
 * called in any order.
 */
#pragma once
// Sales report answers and orders as the back end sends them, for the
// report tests and the export benchmark.

#include <nlohmann/json.hpp>

#include <string>

namespace testsupport {

inline nlohmann::ordered_json salesAnswer() {
    using Json = nlohmann::ordered_json;
    Json top = Json::array();
    const char* names[] = {"Sugar 1kg", "Rice 5kg", "Cooking Oil 1L", "Bread", "Milk 500ml", "Eggs (tray)",
                           "Soap bar", "Salt 500g", "Tea leaves", "Matchbox", "Candles", "Maize flour"};
    // Best seller first: quantities fall from 24 to 13 and revenue from 1500000.75 to 400000.75.
    for (int i = 0; i < 12; ++i)
        top.push_back({{"product_name", names[i]}, {"quantity_sold", 24 - i}, {"total_revenue", 1500000.75 - i * 100000}});
    // Keep the figures in step when changing one: the four days and the two employees each add up
    // to total_sales, 112 + 8 orders make 120, and 2500000.75 / 120 rounds to 20833.34. That
    // average is text while the other amounts are numbers, so readers must accept both.
    return {{"summary", {{"total_sales", 2500000.75}, {"total_orders", 120}, {"successful_orders", 112}, {"failed_orders", 8},
                         {"average_order_value", "20833.34"}}},
            {"best_performer", {{"employee_name", "Grace Auma"}, {"total_sales", 1250000}}},
            {"most_bought_product", {{"product_name", "Sugar 1kg"}, {"quantity_sold", 24}}},
            {"daily_sales", Json::array({{{"date", "2026-03-02"}, {"total", 310000}}, {{"date", "2026-03-03"}, {"total", 455000}},
                                         {{"date", "2026-03-04"}, {"total", 1200000}}, {{"date", "2026-03-05"}, {"total", 535000.75}}})},
            {"top_products", top},
            {"sales_by_employee", Json::array({{{"employee_name", "Grace Auma"}, {"total_sales", 1250000}, {"order_count", 60}},
                                               {{"employee_name", "Peter Okello"}, {"total_sales", 1250000.75}, {"order_count", 60}}})}};
}

// Order `id`: a walk-in sale of three lines, or (odd ids) one for a named
// customer who paid.
inline nlohmann::ordered_json sampleOrder(int id, int lines = 3) {
    using Json = nlohmann::ordered_json;
    // Made an array explicitly, so that zero lines gives [] and not null.
    Json products = Json::array();
    for (int i = 0; i < lines; ++i)
        products.push_back({{"business_price_id", 10 + i}, {"quantity", 1 + i % 3}, {"price", 2500 + 500 * (i % 4)},
                            {"product", {{"name", "Item " + std::to_string(i + 1) + " of order " + std::to_string(id)}}}});
    // grand_total is fixed and follows neither the lines nor the discount. Only ids divisible by 4
    // carry a discount, so never an order with a customer.
    Json o{{"id", id},
           {"order_number", "ORD-" + std::to_string(1000 + id)},
           {"status", "completed"},
           {"created_at", "2026-03-05T14:07:00"},
           {"grand_total", 12500.6},
           {"discount", id % 4 == 0 ? 500 : 0},
           {"order_products", products}};
    // Even ids lack the key altogether. Id 7 gives ORD-1007 with one customer entry, id 87, whose
    // total equals grand_total.
    if (id % 2 == 1)
        o["order_users"] = Json::array({{{"id", 80 + id}, {"total", 12500.6}, {"contact_name", "Grace Auma"},
                                         {"contact_phone_number", "+256700123456"}}});
    return o;
}

}  // namespace testsupport
