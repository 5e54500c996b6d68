#pragma once
// The day's expenses: the total (tapping it opens the expenses screen), a
// doughnut of the categories in the answer's order with a legend of the
// first five, and the largest expenses, each opening its details.

#include "end_of_day_report/eod_report_model.h"
#include "expense_management/models/expense.h"
#include "widgets/card.h"

#include <nlohmann/json_fwd.hpp>

namespace app {

class EODExpensesCard : public Card {
    Q_OBJECT
public:
    EODExpensesCard(const EODExpensesSummary& expenses, int64_t topExpensesCount, const QString& currency,
                    QWidget* parent = nullptr);

    static QColor sliceColor(int index);  // the six colours in turn
    static constexpr int kLegendRows = 5;
    int sliceCount() const { return sliceCount_; }
    QList<QColor> sliceColors() const { return sliceColors_; }

    // The bare expense a row opens: id, name, amount and, with a category
    // name, one category holding only that name.
    static Expense bareExpense(const EODExpenseItem& item);
    static nlohmann::ordered_json expenseJson(const Expense& expense);

private:
    QWidget* _buildCategoryChart();
    QWidget* _buildExpenseItem(const EODExpenseItem& item);

    EODExpensesSummary expenses_;
    QString currency_;
    int sliceCount_ = 0;
    QList<QColor> sliceColors_;
};

}  // namespace app
