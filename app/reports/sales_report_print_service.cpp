/*
 * Lays out a sales report as receipt bytes and hands them to the shared print road.
 * generateReceiptContent() writes from top to bottom into one local builder: title, business and
 * period, summary, insights, products, employees, footer and cut. A section without data is left
 * out together with its heading. printReport() builds all the bytes before it starts the print,
 * and keeps nothing between calls.
 */
#include "reports/sales_report_print_service.h"

#include "bluetooth/services/esc_pos_builder.h"
#include "business_user/business_user.h"
#include "documents/report_figures.h"
#include "reports/services/report_print_road.h"
#include "reports/sales_report_service.h"
#include "services_and_utils/support/app_settings.h"

namespace app {

namespace {

using PrintAlign = EscPosAlign;

QString salesPrintMemberName(const BusinessUser& member) {
    // The member's name already falls back to its user's, then "No name".
    return member.name.isEmpty() ? QStringLiteral("No name") : member.name;
}

// One line with the label at the left and the value at the right. Widths 5 and 7 are the same for
// every pair, so the amounts line up under each other however long the labels are.
void salesPrintPair(EscPosBuilder& b, const QString& label, const QString& value, bool bold = false) {
    b.row({EscPosCell{label, 5, PrintAlign::left, bold}, EscPosCell{value, 7, PrintAlign::right, bold}});
}

}  // namespace

// The single instance is made on the first call and holds no data; the layout itself is a static
// method and needs no instance.
SalesReportPrintService& SalesReportPrintService::instance() {
    static SalesReportPrintService service;
    return service;
}

// The time is passed in, so the "Generated" line does not depend on when this runs. The web host
// in the footer is not passed in; it is read from the current settings during the build.
QByteArray SalesReportPrintService::generateReceiptContent(const SalesReportAnswer& r, const SalesReportFilter& filter,
                                                           const QString& businessName, const QString& currency,
                                                           const std::optional<QString>& customerName, const QDateTime& now) {
    EscPosBuilder b;
    const EscPosStyle centred{PrintAlign::center, false, false};
    const EscPosStyle centredBold{PrintAlign::center, true, false};
    const EscPosStyle leftBold{PrintAlign::left, true, false};
    const EscPosStyle plain{PrintAlign::left, false, false};
    // The rules are 32 characters long; the dashed rule above the footer has the same length, so a
    // change to one needs the other changed too.
    const QString doubleRule(32, QLatin1Char('='));
    auto money = [&currency](double v) { return ReportFigures::money(v, currency); };

    b.text(doubleRule, centred);
    b.text(QStringLiteral("SALES REPORT"), {PrintAlign::center, true, true});
    b.text(doubleRule, centred);
    b.feed(1);
    b.text(businessName, centredBold);
    b.text(ReportFigures::day(filter.dateRange.start) + QStringLiteral(" - ") + ReportFigures::day(filter.dateRange.end), centred);
    b.text(QStringLiteral("Generated: ") + ReportFigures::printStamp(now), centred);
    // The customer's name comes from the caller, while the sales person comes from the filter.
    // Either line is left out when its value is not set, so a report for everyone shows neither.
    if (customerName) b.text(QStringLiteral("Customer: ") + *customerName, centred);
    if (filter.staffMember) b.text(QStringLiteral("Sales Person: ") + salesPrintMemberName(*filter.staffMember), centred);
    b.feed(1);

    b.text(QStringLiteral("--- SUMMARY ---"), centredBold);
    b.feed(1);
    salesPrintPair(b, QStringLiteral("Total Sales:"), money(r.summary.totalSales), true);
    salesPrintPair(b, QStringLiteral("Total Orders:"), ReportFigures::count(r.summary.totalOrders));
    salesPrintPair(b, QStringLiteral("Successful:"), ReportFigures::count(r.summary.successfulOrders));
    salesPrintPair(b, QStringLiteral("Failed:"), ReportFigures::count(r.summary.failedOrders));
    salesPrintPair(b, QStringLiteral("Avg Order:"), money(r.summary.averageOrderValue));
    b.feed(1);

    if (r.hasInsights()) {
        b.text(QStringLiteral("--- INSIGHTS ---"), centredBold);
        b.feed(1);
        // One insight can be present without the other, so each optional is tested before it is
        // read, even inside the hasInsights() block.
        if (r.bestPerformer) {
            b.text(QStringLiteral("Best Performer:"), leftBold);
            b.text(QStringLiteral("  ") + r.bestPerformer->employeeName, plain);
            b.text(QStringLiteral("  ") + money(r.bestPerformer->totalSales), plain);
        }
        if (r.mostBoughtProduct) {
            b.text(QStringLiteral("Top Product:"), leftBold);
            b.text(QStringLiteral("  ") + r.mostBoughtProduct->productName, plain);
            b.text(QStringLiteral("  ") + ReportFigures::count(r.mostBoughtProduct->quantitySold) + QStringLiteral(" units sold"), plain);
        }
        b.feed(1);
    }

    if (!r.topProducts.isEmpty()) {
        b.text(QStringLiteral("--- TOP PRODUCTS ---"), centredBold);
        b.feed(1);
        // Products print in the order the report holds them, with no sorting here. Of 14 products
        // the first ten print, numbered 1 to 10, and the other four are left out without a note.
        for (int i = 0; i < r.topProducts.size() && i < 10; ++i) {
            const auto& p = r.topProducts[i];
            // A product whose figures could not be read still prints its number and name, so the
            // numbering has no gap, but it shows no quantity or revenue that could pass for a real
            // zero.
            if (!p.readable()) {
                b.text(QStringLiteral("%1. %2").arg(i + 1).arg(p.productName), leftBold);
                continue;
            }
            b.text(QStringLiteral("%1. %2 x%3").arg(i + 1).arg(p.productName).arg(p.quantitySold), leftBold);
            salesPrintPair(b, QStringLiteral("   Revenue:"), money(p.totalRevenue));
        }
        b.feed(1);
    }

    if (!r.salesByEmployee.isEmpty()) {
        b.text(QStringLiteral("--- SALES BY EMPLOYEE ---"), centredBold);
        b.feed(1);
        for (int i = 0; i < r.salesByEmployee.size() && i < 10; ++i) {
            const auto& e = r.salesByEmployee[i];
            b.text(e.employeeName, leftBold);
            // The name is already printed by now; an unreadable employee gets no figures line, and
            // the loop goes on with the next one.
            if (!e.readable()) continue;
            salesPrintPair(b, QStringLiteral("  ") + ReportFigures::count(e.orderCount) + QStringLiteral(" orders"), money(e.totalSales));
        }
        b.feed(1);
    }

    b.text(QString(32, QLatin1Char('-')), centred);
    b.text(QStringLiteral("Devid Avererud Adurave"), centred);
    b.text(AppSettings::current().webHost(), centred);
    b.text(doubleRule, centred);
    b.feed(2);
    // The cut has to be added before bytes() is taken, or the printout would carry no cut command.
    b.cut();
    return b.bytes();
}

// The printed time comes from SalesReportService::now(), so a clock set there also decides the
// "Generated" line. `done` is moved on to the print road, which makes it unusable here afterwards.
void SalesReportPrintService::printReport(QObject* screen, const QString& businessName, const QString& currency,
                                          const std::optional<QString>& customerName, const SalesReportFilter& filter,
                                          const SalesReportAnswer& report, std::function<void(bool printed)> done) {
    // The bytes first: a name the printer cannot show prints "?" and never
    // stops the print.
    const QByteArray bytes =
        generateReceiptContent(report, filter, businessName, currency, customerName, SalesReportService::now());
    ReportPrintRoad::print(screen, bytes, std::move(done));
}

}  // namespace app
