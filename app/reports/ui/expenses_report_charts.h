#pragma once
// The two charts of the expenses overview: red daily columns under "dd MMM"
// labels, thinned to fit, and a doughnut by category with outside labels.

#include "reports/expenses_report_service.h"

class QWidget;

namespace app {

QWidget* makeExpensesTrendChart(const QList<DailyExpenseData>& days, const QString& currency, QWidget* parent);
QWidget* makeExpensesCategoryDoughnut(const QList<CategoryExpenseSummary>& categories, const QString& currency, QWidget* parent);
// Every how many days a label stands, so that about `room` fit.
int expensesLabelStep(int days, int room);

}  // namespace app
