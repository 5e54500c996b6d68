/*
 * Turns the JSON of one day's report into plain records, works out the margin figures, and reads
 * and writes the choice of report sections. Each back-end record fills a local object inside
 * guardedRead, field by field, through helpers that are given the accepted key names; expenses and
 * custom orders also read nested lists through listOf. The preferences bypass guardedRead and are
 * checked strictly by their own two lambdas. EODMarginAnalysis::calculate reads no JSON: it needs
 * products already read, because it reuses the margin each product worked out for itself.
 */
#include "end_of_day_report/eod_report_model.h"

#include "end_of_day_report/eod_json_reading.h"

#include <nlohmann/json.hpp>

namespace app {

using namespace eodjson;

// The record is built in a local and returned only at the end, so the caller gets a whole summary
// or nullopt. The names inside one pair of braces are alternatives for the same figure; another
// spelling is added there and needs no change elsewhere.
std::optional<EODSummaryStats> EODSummaryStats::fromJson(const Json& json, QString* error) {
    return guardedRead<EODSummaryStats>(json, error, "the summary", [&] {
        EODSummaryStats s;
        s.completedCount = wholeOf(json, {"completed", "paid", "completed_orders", "paid_orders"});
        s.totalRevenue = realOf(json, {"total_revenue", "revenue"});
        s.averageOrderValue = realOf(json, {"average_order_value", "avg_order_value"});
        s.newPendingTodayCount = wholeOf(json, {"new_pending_today_count", "new_pending_count", "pending_created_today"});
        s.newPendingTodayAmount =
            realOf(json, {"new_pending_today_amount", "new_pending_amount", "pending_created_today_amount"});
        s.debtsCollectedCount = wholeOf(
            json, {"debts_collected_count", "previous_pending_completed_count", "old_pending_completed_count"});
        s.debtsCollectedAmount = realOf(
            json, {"debts_collected_amount", "previous_pending_completed_amount", "old_pending_completed_amount"});
        s.debtsLostCount = wholeOf(json, {"debts_lost_count", "previous_pending_failed_count", "old_pending_failed_count"});
        s.debtsLostAmount =
            realOf(json, {"debts_lost_amount", "previous_pending_failed_amount", "old_pending_failed_amount"});
// Fills one count and amount pair. EOD_METHOD(completedByCash, "completed_by_cash") sets
// s.completedByCashCount from "completed_by_cash_count" and s.completedByCashAmount from
// "completed_by_cash_amount". The key must be a string literal, since the suffix is joined to it
// by the compiler, and the macro relies on the locals s and json of this lambda.
#define EOD_METHOD(field, key)                                    \
    s.field##Count = wholeOf(json, {key "_count"});               \
    s.field##Amount = realOf(json, {key "_amount"});
        // Three groups by five methods. A further method needs a line per group here, its member
        // pairs, an enumerator, and a column in both countBy and amountBy.
        EOD_METHOD(completedByCash, "completed_by_cash")
        EOD_METHOD(completedByMobileMoney, "completed_by_mobile_money")
        EOD_METHOD(completedByBank, "completed_by_bank")
        EOD_METHOD(completedByEntityWallet, "completed_by_entity_wallet")
        EOD_METHOD(completedByExternalPayment, "completed_by_external_payment")
        EOD_METHOD(newPendingByCash, "new_pending_by_cash")
        EOD_METHOD(newPendingByMobileMoney, "new_pending_by_mobile_money")
        EOD_METHOD(newPendingByBank, "new_pending_by_bank")
        EOD_METHOD(newPendingByEntityWallet, "new_pending_by_entity_wallet")
        EOD_METHOD(newPendingByExternalPayment, "new_pending_by_external_payment")
        EOD_METHOD(debtsCollectedByCash, "debts_collected_by_cash")
        EOD_METHOD(debtsCollectedByMobileMoney, "debts_collected_by_mobile_money")
        EOD_METHOD(debtsCollectedByBank, "debts_collected_by_bank")
        EOD_METHOD(debtsCollectedByEntityWallet, "debts_collected_by_entity_wallet")
        EOD_METHOD(debtsCollectedByExternalPayment, "debts_collected_by_external_payment")
#undef EOD_METHOD
        return s;
    });
}

// Looks the member up in a table of pointers instead of branching over fifteen cases. Rows must
// follow the order of EODOrderGroup and columns that of EODPaymentMethod; reordering either enum
// without the table would return another method's figure with no compile error.
int64_t EODSummaryStats::countBy(EODOrderGroup group, EODPaymentMethod method) const {
    const int64_t* rows[3][5] = {
        {&completedByCashCount, &completedByMobileMoneyCount, &completedByBankCount, &completedByEntityWalletCount,
         &completedByExternalPaymentCount},
        {&newPendingByCashCount, &newPendingByMobileMoneyCount, &newPendingByBankCount, &newPendingByEntityWalletCount,
         &newPendingByExternalPaymentCount},
        {&debtsCollectedByCashCount, &debtsCollectedByMobileMoneyCount, &debtsCollectedByBankCount,
         &debtsCollectedByEntityWalletCount, &debtsCollectedByExternalPaymentCount}};
    // The enumerators count up from 0 and so serve as indexes: group newPending and method bank
    // read rows[1][2], which is newPendingByBankCount.
    return *rows[int(group)][int(method)];
}

// Must keep the same row and column order as countBy, because the report prints both results side
// by side on one line.
double EODSummaryStats::amountBy(EODOrderGroup group, EODPaymentMethod method) const {
    const double* rows[3][5] = {
        {&completedByCashAmount, &completedByMobileMoneyAmount, &completedByBankAmount, &completedByEntityWalletAmount,
         &completedByExternalPaymentAmount},
        {&newPendingByCashAmount, &newPendingByMobileMoneyAmount, &newPendingByBankAmount,
         &newPendingByEntityWalletAmount, &newPendingByExternalPaymentAmount},
        {&debtsCollectedByCashAmount, &debtsCollectedByMobileMoneyAmount, &debtsCollectedByBankAmount,
         &debtsCollectedByEntityWalletAmount, &debtsCollectedByExternalPaymentAmount}};
    return *rows[int(group)][int(method)];
}

std::optional<EODTopProduct> EODTopProduct::fromJson(const Json& json, QString* error) {
    return guardedRead<EODTopProduct>(json, error, "a top product", [&] {
        EODTopProduct p;
        p.productId = optionalWholeOf(json, "product_id");
        // With no name to read, the member's own default, "Unknown", stays.
        p.name = textOf(json, {"name", "product_name"}).value_or(p.name);
        p.quantitySold = wholeOf(json, {"quantity_sold", "units_sold"});
        p.totalRevenue = realOf(json, {"total_revenue", "revenue"});
        p.costPrice = optionalRealOf(json, "cost_price");
        // The cost is per unit, so it is multiplied by the quantity. Revenue 200, unit cost 30 and
        // 4 sold give (200 - 120) / 200 * 100 = 40; a unit cost of 60 gives -20. Without a cost,
        // or with revenue of 0 or less, the margin stays empty, which also avoids dividing by
        // zero.
        if (p.costPrice && p.totalRevenue > 0)
            p.marginPercent = (p.totalRevenue - *p.costPrice * double(p.quantitySold)) / p.totalRevenue * 100.0;
        return p;
    });
}

std::optional<EODTopStaff> EODTopStaff::fromJson(const Json& json, QString* error) {
    return guardedRead<EODTopStaff>(json, error, "a staff row", [&] {
        EODTopStaff s;
        s.userId = optionalWholeOf(json, "user_id");
        s.name = textOf(json, {"name", "employee_name"}).value_or(s.name);
        s.profilePic = textOf(json, {"profile_pic"});
        s.totalSales = realOf(json, {"total_sales"});
        s.orderCount = wholeOf(json, {"order_count", "orders_processed"});
        s.walletDeposits = realOf(json, {"wallet_deposits"});
        s.walletReductions = realOf(json, {"wallet_reductions"});
        return s;
    });
}

std::optional<EODExpenseItem> EODExpenseItem::fromJson(const Json& json, QString* error) {
    return guardedRead<EODExpenseItem>(json, error, "an expense", [&] {
        EODExpenseItem e;
        e.id = optionalWholeOf(json, "id");
        e.name = textOf(json, {"name", "description"}).value_or(e.name);
        e.amount = realOf(json, {"amount"});
        e.categoryName = textOf(json, {"category_name", "category"});
        return e;
    });
}

std::optional<EODExpensesSummary> EODExpensesSummary::fromJson(const Json& json, QString* error) {
    return guardedRead<EODExpensesSummary>(json, error, "the expenses", [&] {
        EODExpensesSummary e;
        e.total = realOf(json, {"total", "total_expenses"});
        e.topExpenses = listOf<EODExpenseItem>(json, "top_expenses");
        // A breakdown that is absent or not an object leaves the list empty instead of failing the
        // expenses. Json keeps its keys in insertion order, so the categories keep the order of
        // the answer.
        if (const Json* b = present(json, "category_breakdown"); b && b->is_object())
            for (const auto& [name, amount] : b->items()) e.categoryBreakdown.append({QString::fromStdString(name), real(amount)});
        return e;
    });
}

std::optional<EODCustomOrderItem> EODCustomOrderItem::fromJson(const Json& json, QString* error) {
    return guardedRead<EODCustomOrderItem>(json, error, "a custom order activity", [&] {
        EODCustomOrderItem i;
        i.customOrderName = textOf(json, {"custom_order_name", "name"}).value_or(i.customOrderName);
        // Kept as free text, not an enum, so an unfamiliar type still reads; the PDF gives
        // "payment" and "expense" their own colours and the rest a common one.
        i.type = textOf(json, {"type"}).value_or(i.type);
        i.amount = optionalRealOf(json, "amount");
        i.description = textOf(json, {"description"});
        return i;
    });
}

std::optional<EODCustomOrdersSummary> EODCustomOrdersSummary::fromJson(const Json& json, QString* error) {
    return guardedRead<EODCustomOrdersSummary>(json, error, "the custom orders", [&] {
        EODCustomOrdersSummary c;
        c.activeCount = wholeOf(json, {"active_custom_orders_count", "active_count"});
        c.paymentsToday = realOf(json, {"total_payments_today", "payments_today"});
        c.expensesToday = realOf(json, {"total_expenses_today", "expenses_today"});
        c.recentActivity = listOf<EODCustomOrderItem>(json, "recent_activity");
        return c;
    });
}

// Example: one product with revenue 200, unit cost 30 and 4 sold, and another with revenue 100 and
// no cost, give revenue 300, cost 120, gross profit 180 and a margin of 60 percent, with a single
// entry in productMargins. An empty list gives zeros.
EODMarginAnalysis EODMarginAnalysis::calculate(const QList<EODTopProduct>& products) {
    EODMarginAnalysis m;
    for (const EODTopProduct& p : products) {
        m.totalRevenue += p.totalRevenue;
        // Comes after the revenue sum on purpose: a product without a cost counts towards revenue
        // but adds no cost and no margin entry. hasCostPriceData therefore turns true only when at
        // least one product has a cost, and the PDF prints its margin section on that flag.
        if (!p.costPrice) continue;
        m.hasCostPriceData = true;
        const double cost = *p.costPrice * double(p.quantitySold);
        m.totalCost += cost;
        EODProductMargin pm;
        pm.productName = p.name;
        pm.profit = p.totalRevenue - cost;
        // A product can have a cost and still no margin, when its revenue is 0: unit cost 5 with 2
        // sold then shows a profit of -10 beside a margin of 0.
        pm.marginPercentage = p.marginPercent.value_or(0.0);
        m.productMargins.append(pm);
    }
    m.grossProfit = m.totalRevenue - m.totalCost;
    m.marginPercentage = m.totalRevenue > 0 ? (m.totalRevenue - m.totalCost) / m.totalRevenue * 100.0 : 0.0;
    return m;
}

// An absent key keeps its default, so preferences stored before a switch existed still load. The
// first value of a wrong kind rejects the whole object, and the partly filled p is dropped.
std::optional<EODReportPreferences> EODReportPreferences::fromJson(const Json& json, QString* error) {
    if (!json.is_object()) {
        if (error) *error = QStringLiteral("the stored preferences are not an object");
        return std::nullopt;
    }
    EODReportPreferences p;
    QString why;
    auto flag = [&](const char* key, bool& out) {
        const Json* v = present(json, key);
        if (!v) return true;
        // The comma expression stores the reason and then yields false, the lambda's result.
        if (!v->is_boolean()) return why = QStringLiteral("\"%1\" is not a boolean").arg(QLatin1String(key)), false;
        out = v->get<bool>();
        return true;
    };
    auto count = [&](const char* key, int64_t& out) {
        const Json* v = present(json, key);
        if (!v) return true;
        // The JSON number 5 passes, while 5.0 is held as a floating-point value and is refused.
        if (!v->is_number_integer()) return why = QStringLiteral("\"%1\" is not a whole number").arg(QLatin1String(key)), false;
        out = v->get<int64_t>();
        return true;
    };
    // The && chain stops at the first failure, so why names the first bad key in this order.
    const bool ok = flag("showSummary", p.showSummary) && flag("showTopProducts", p.showTopProducts) &&
                    flag("showTopStaff", p.showTopStaff) && flag("showExpenses", p.showExpenses) &&
                    flag("showStockTransfers", p.showStockTransfers) && flag("showPendingOrders", p.showPendingOrders) &&
                    flag("showMarginAnalysis", p.showMarginAnalysis) && flag("showCustomOrders", p.showCustomOrders) &&
                    count("topProductsCount", p.topProductsCount) && count("topStaffCount", p.topStaffCount) &&
                    count("topExpensesCount", p.topExpensesCount);
    if (!ok) {
        if (error) *error = why;
        return std::nullopt;
    }
    return p;
}

// The keys must match those in fromJson letter for letter. A key renamed on one side only would
// not raise an error: fromJson would treat it as absent and go back to the default.
Json EODReportPreferences::toJson() const {
    return Json{{"showSummary", showSummary},
                {"showTopProducts", showTopProducts},
                {"showTopStaff", showTopStaff},
                {"showExpenses", showExpenses},
                {"showStockTransfers", showStockTransfers},
                {"showPendingOrders", showPendingOrders},
                {"showMarginAnalysis", showMarginAnalysis},
                {"showCustomOrders", showCustomOrders},
                {"topProductsCount", topProductsCount},
                {"topStaffCount", topStaffCount},
                {"topExpensesCount", topExpensesCount}};
}

}  // namespace app
