// Timing of the customers and payments reports. Not a test; run it by hand:
// bench_customer_reports
//
// pdf    the customers PDF of 10,000 customers (summary and list pages),
//        beside a bare loop drawing the same texts with QPainter::drawText
//        into a QPdfWriter; time and the process's peak memory after each.
// fetch  every payment of a report of 10,000 payments, 200 pages of 50,
//        from the fake back end answering each page after 100 ms, behind
//        the progress dialog; the time beside the bound of 200 x 100 ms and
//        the longest gap between two ticks of a 10 ms timer meanwhile.

#include "order/orders_world.h"
#include "reports/customer_reports_world.h"

#include "reports/customers_report_export_service.h"
#include "reports/customers_report_service.h"
#include "reports/ui/user_payments_report_results_view.h"
#include "reports/user_payments_report_filter.h"
#include "support/bench_figures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QTimer>
#include <QBuffer>

#include <sys/resource.h>

#include <cstdio>

namespace {

using Json = nlohmann::ordered_json;
using namespace app;

// Linux reports ru_maxrss in kilobytes, hence the single division: 204800 gives 200 MB. It is a
// high-water mark that never falls, so each figure printed also covers everything the process did
// before it.
double peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024.0;
}

void pdf() {
    Json list = Json::array();
    for (int i = 0; i < 10000; ++i)
        list.push_back(testsupport::customerJson(QStringLiteral("Customer %1").arg(i), QStringLiteral("+256772%1").arg(i, 6, 10, QChar('0')),
                                                 (i % 7 - 3) * 1250.5, i % 40, "2025-03-01T10:00:00.123456Z", i,
                                                 QStringLiteral("c%1@example.com").arg(i)));
    QString why;
    const auto report = CustomersReportService::readAnswer(list, &why);
    if (!testsupport::measured(bool(report), "pdf: the customers answer did not read")) return;
    CustomersReportExportService::Input in;
    in.exportMap = report->toExportMap();
    in.wallets = true;
    in.now = QDateTime::currentDateTime();
    // The clock starts once the answer is read and the input filled, so the time is that of
    // buildPdf alone.
    QElapsedTimer t;
    t.start();
    const auto bytes = CustomersReportExportService::buildPdf(in, &why);
    const qint64 ours = t.elapsed();
    // A failed build does not end the run: the size prints as -1 KB and the bare loop is still
    // timed.
    testsupport::measured(bool(bytes), "pdf: the customers PDF was not built");
    std::printf("pdf   customers PDF of 10,000: %lld ms, %lld KB, peak %.0f MB\n", ours, bytes ? (long long)bytes->size() / 1024 : -1LL, peakMb());

    QByteArray bare;
    QBuffer buffer(&bare);
    buffer.open(QIODevice::WriteOnly);
    t.restart();
    {
        // The inner block matters: leaving it destroys the painter and then the writer, which
        // completes the PDF in the buffer before the time and size are read.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // At 72 dots per inch one drawing unit is one point, so rows are 20 points high. It has to
        // be set before the painter begins on the writer.
        writer.setResolution(72);
        QPainter p(&writer);
        const qreal widths[] = {30, 130, 100, 120, 70, 80};
        int row = 0;
        for (const Json& c : in.exportMap["all_customers"]) {
            // The 36 rows span 60 to 780, within A4's 842 points; 10,000 customers fill 277 pages
            // and 28 rows of another.
            if (row == 36) {
                writer.newPage();
                row = 0;
            }
            // The row number restarts at 1 on each page. get<std::string>() throws on a null, so
            // this loop relies on every sample customer having an email.
            const QString cells[] = {QString::number(row + 1), QString::fromStdString(c["name"].get<std::string>()),
                                     QString::fromStdString(c["phone_number"].get<std::string>()),
                                     QString::fromStdString(c["email"].get<std::string>()), QString::number(c["order_count"].get<int64_t>()),
                                     QString::number(c["wallet_balance"].get<double>(), 'f', 0)};
            qreal x = 30;
            for (int k = 0; k < 6; ++k) {
                p.drawText(QRectF(x, 60 + row * 20, widths[k], 20), cells[k]);
                x += widths[k];
            }
            ++row;
        }
    }
    std::printf("pdf   bare drawText loop:        %lld ms, %lld KB, peak %.0f MB\n", t.elapsed(), (long long)bare.size() / 1024, peakMb());
}

void fetch() {
    testsupport::OrdersWorld w;
    // The fake back end ignores the filter and looks only at the page number. Ids run on across
    // pages: page 3 holds 101 to 150. Exactly one of the three kind flags is set on each payment.
    w.backend.on("POST", "payments/list", [](const testsupport::RecordedRequest& r) {
        const int page = testsupport::intIn(r.json, "page", 1);
        Json data = Json::array();
        for (int i = 0; i < 50; ++i) data.push_back(testsupport::paymentJson((page - 1) * 50 + i + 1, 100, i % 3 == 0, i % 3 == 1, i % 3 == 2));
        auto c = testsupport::CannedResponse::json({{"data", data}, {"meta", {{"last_page", 200}, {"total", 10000}}}});
        c.delayMs = 100;
        return c;
    });
    UserPaymentsReportFilter f;
    f.dateRange = {QDateTime(QDate(2025, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 3, 31), QTime(23, 59))};
    QWidget host;
    host.resize(400, 300);
    host.show();
    // Declared after its parent on the stack, so it is destroyed first; the other way round, the
    // host would delete a dialog it does not own.
    PaymentsFetchDialog dialog(f.queryParams(7, std::nullopt), &host);
    QElapsedTimer gap, total;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(10);
    // restart() returns the time since the previous tick and begins the next gap. An idle loop
    // gives about 10 ms; work that holds the event loop for 80 ms shows up as a gap of about 80.
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, gap.restart());
    });
    bool done = false;
    int count = 0;
    QObject::connect(&dialog, &PaymentsFetchDialog::completed, [&](const UserPaymentsFetch::Result& r) {
        done = true;
        count = int(r.payments.size());
    });
    // open() returns at once, where exec() would block here and the fetch below would never be
    // started.
    dialog.open();
    // The gap clock must run before the first tick, which restarts it.
    gap.start();
    total.start();
    tick.start();
    // Started last, with the completion handler connected and the clocks running. The loop below
    // delivers the answers and the ticks, and gives up after 600,000 ms; count then stays 0 and
    // the check fails.
    dialog.fetch()->start();
    while (!done && total.elapsed() < 600000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    testsupport::measured(done && count == 10000, "fetch: not every payment was gathered");
    std::printf("fetch 10,000 payments in 200 pages: %lld ms (bound 20000 ms), %d gathered, longest gap %lld ms, peak %.0f MB\n",
                total.elapsed(), count, longest, peakMb());
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication picks its platform when constructed, so this comes first. An empty variable
    // counts as unset.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // Read after QApplication, which takes Qt's own options out of argv. With no name both parts
    // run; an unknown name runs neither.
    const QString which = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    if (which.isEmpty() || which == QLatin1String("pdf")) pdf();
    if (which.isEmpty() || which == QLatin1String("fetch")) fetch();
    return 0;
}
