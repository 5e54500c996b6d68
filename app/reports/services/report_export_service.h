#pragma once
// The sales report file: a summary page with the totals, insights and best
// sellers, then every fetched order in a table whose header band repeats on
// each page, and the grand total; drawn on the shared A4 layout, saved as
// "sales_report_<yyyyMMdd_HHmmss>.pdf" in Downloads and opened. Every
// figure is the one the results screen shows.

#include "order/models/order_model.h"
#include "reports/services/sales_report_answer.h"
#include "reports/services/sales_report_filter.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace app {

class Business;

class ReportExportService {
public:
    struct Input {
        QString businessName = QStringLiteral("Business");
        QString currency;  // none: amounts stand without a code
        SalesReportAnswer report;
        SalesReportFilter filter;
        std::optional<QString> customerName;
        QList<OrderModel> orders;
        QImage logo;  // null: the footer has the date only
        QDateTime now;
        bool pageNumbers = false;
    };

    // The business name ("Business") and currency code (none) of a business.
    static QString businessNameOf(const Business* business);
    static QString currencyOf(const Business* business);
    // The built-in logo, or a null image ("Error loading logo: ").
    static QImage loadLogo();

    // The document's bytes, or none with the reason.
    static std::optional<QByteArray> buildPdf(const Input& input, QString* error = nullptr);
    // Builds, saves and opens the file; true when it was saved and handed
    // to the opener. `savedPath` receives the file's path.
    static bool exportToPdf(const Input& input, QString* savedPath = nullptr);

    // A row's parts, by the layout's rules.
    static qreal calculateDetailsHeight(const OrderModel& order);
    static qreal productsHeight(const OrderModel& order);
};

}  // namespace app
