#pragma once
// The daily sales column chart of the sales report.

#include "reports/services/sales_report_answer.h"

#include <QString>

class QWidget;

namespace app {

// One column per day in the answer's order, "dd MMM" under each, compact
// amounts (1.2K, 3M) up the side, a tooltip with the day and amount.
QWidget* makeSalesReportChart(const QList<SalesReportAnswer::DailySale>& days, const QString& currency, QWidget* parent);
// 950 gives "950", 1200 "1.2K", 3000000 "3M".
QString compactNumber(double value);

}  // namespace app
