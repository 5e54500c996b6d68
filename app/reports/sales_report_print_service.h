#pragma once
// The sales report on the 80 mm receipt printer: the business and period,
// the summary, the two insights, up to ten top products and ten employees,
// and the footer, printed on the report print road.

#include "reports/services/sales_report_answer.h"
#include "reports/services/sales_report_filter.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace app {

class SalesReportPrintService {
public:
    static SalesReportPrintService& instance();

    // Builds the bytes, then prints them; messages show while `screen` lives.
    void printReport(QObject* screen, const QString& businessName, const QString& currency,
                     const std::optional<QString>& customerName, const SalesReportFilter& filter,
                     const SalesReportAnswer& report, std::function<void(bool printed)> done);

    // The printout's bytes; `now` is printed after "Generated: ".
    static QByteArray generateReceiptContent(const SalesReportAnswer& report, const SalesReportFilter& filter,
                                             const QString& businessName, const QString& currency,
                                             const std::optional<QString>& customerName, const QDateTime& now);
};

}  // namespace app
