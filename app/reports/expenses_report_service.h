#pragma once
// The expenses report: the filter the filter sheet returns, the figures
// worked out on this computer from the expenses the back end sends (totals,
// per-category sums, the largest expense, the day series) and the category
// list the filter offers. Stateless. Both calls tell a failure from an
// empty answer.

#include "expense_management/models/expense.h"
#include "reports/services/sales_report_filter.h"

#include <nlohmann/json_fwd.hpp>

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

struct ExpensesReportFilter {
    ReportDateRange dateRange;
    QList<ExpenseCategory> selectedCategories;  // in ticking order
    bool includeAllCategories = true;

    // Every category: all are included, or none is ticked.
    bool coversAllCategories() const { return includeAllCategories || selectedCategories.isEmpty(); }
    // "business_id", "start_date", "end_date" and, for ticked categories,
    // "category_ids" ("4,9"); values not yet encoded.
    QueryPairs toQueryParams(int64_t businessId) const;
    // "All Categories", "Fuel, Rent" or "3 categories selected".
    QString getCategoryNames() const;
};

struct CategoryExpenseSummary {
    QString categoryName;
    double totalAmount = 0;
    int expenseCount = 0;
};

struct DailyExpenseData {
    QDateTime date;
    double amount = 0;
};

struct ExpensesReportResult {
    QList<Expense> expenses;
    QList<CategoryExpenseSummary> categorySummaries;  // largest total first
    QList<DailyExpenseData> dailyExpenses;
    double totalAmount = 0;
    int expenseCount = 0;
    double averageAmount = 0;
    std::optional<CategoryExpenseSummary> topCategory;
    std::optional<Expense> largestExpense;
};

struct ExpensesReportFetch {
    bool failed = false;
    QString error;
    std::optional<ExpensesReportResult> result;  // none without a business
};

struct ExpenseCategoriesFetch {
    bool failed = false;
    QString error;
    QList<ExpenseCategory> categories;
};

class ExpensesReportService {
public:
    // GET "reports/expenses?" + the encoded filter.
    static void fetchExpensesReport(QObject* context, std::optional<int64_t> businessId, const ExpensesReportFilter& filter,
                                    std::function<void(const ExpensesReportFetch&)> done);
    // POST "expense_categories/all".
    static void fetchCategories(QObject* context, std::optional<int64_t> businessId,
                                std::function<void(const ExpenseCategoriesFetch&)> done);
    // The figures of a decoded answer; none (with the reason) when an
    // expense cannot be read.
    static std::optional<ExpensesReportResult> processReportData(const nlohmann::ordered_json& body,
                                                                 const ExpensesReportFilter& filter, QString* error);
};

}  // namespace app

Q_DECLARE_METATYPE(app::ExpensesReportFilter)
