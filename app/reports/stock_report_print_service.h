#pragma once
// The stock report on the 80 mm receipt printer: the summary, the 30 most
// valuable stock-tracked listings, up to 15 low-stock alerts and 10
// expiring listings, and the footer, printed on the report print road.

#include "reports/products_report.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

class QObject;

namespace app {

class StockReportPrintService {
public:
    static StockReportPrintService& instance();

    // Builds the bytes, then prints them; messages show while `screen` lives.
    void printReport(QObject* screen, const QString& businessName, const QString& currency,
                     const ProductsReportResult& result, std::function<void(bool printed)> done);

    // The printout's bytes; `now` is printed after "Generated: ".
    static QByteArray generateReceiptContent(const ProductsReportResult& result, const QString& businessName,
                                             const QString& currency, const QDateTime& now);
};

}  // namespace app
