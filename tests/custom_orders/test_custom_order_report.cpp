// A custom order's report read back with poppler's tools: the summary page
// with the overview's figures, the expense, payment and timeline tables
// across pages under their repeated bands, totals that count only paid
// payments, timeline rows that grow with their text, the footer once on
// every page, and the file's name.

#include "custom_orders/custom_order_report_export_service.h"
#include "reports/pdf_probe.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QRegularExpression>

namespace test_custom_order_report {

using namespace app;
using Json = nlohmann::ordered_json;
using testsupport::PdfProbe;
using Input = CustomOrderReportExportService::Input;

template <class R>
R read(const Json& j) {
    QString why;
    const auto r = R::fromJson(j, &why);
    if (!r) qWarning() << why;
    return r.value_or(R{});
}

Input input(const Json& order) {
    Input in;
    in.businessName = "Sweet Crumbs Bakery";
    in.currency = "KES";
    in.now = QDateTime(QDate(2026, 3, 1), QTime(9, 30));
    in.order = read<CustomOrderModel>(order);
    return in;
}

Json orderJson() {
    return {{"id", 51}, {"name", "Wedding cake"}, {"description", "Three tiers, vanilla"}, {"total_worth", 450000},
            {"status", "ongoing"}, {"total_expenses", 120000}, {"total_payments_received", 300000}, {"profit_or_loss", 180000}};
}

Json expenseJson(int i) {
    return {{"id", i},
            {"expense", {{"id", 900 + i}, {"name", QStringLiteral("Flour %1").arg(i).toStdString()}, {"amount", 1000},
                         {"created_at", "2026-02-03T10:15:00"}, {"expense_categories", Json::array({{{"id", 1}, {"name", "Baking"}}})}}}};
}

Json paymentJson(int i, double amount, const char* status) {
    return {{"id", i}, {"payment", {{"id", std::to_string(i)}, {"amount", amount}, {"status", status},
                                    {"payment_reference", "REF-" + std::to_string(i)}, {"payer_name", "Amina"},
                                    {"created_at", "2026-02-04T11:00:00"}}}};
}

class TestCustomOrderReport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void anEmptyOrderIsOnePage() {
        QString error;
        const auto bytes = CustomOrderReportExportService::buildPdf(input(orderJson()), &error);
        QVERIFY2(bytes, qPrintable(error));
        PdfProbe pdf(*bytes);
        QVERIFY(pdf.info().contains(QRegularExpression("Page size:\\s+595 x 842 pts \\(A4\\)")));
        QCOMPARE(pdf.pages(), 1);
        // The face joins "fi" into one glyph; read it back as two letters.
        const QString t = pdf.text().replace(QChar(0xFB01), QLatin1String("fi"));
        for (const char* s : {"Sweet Crumbs Bakery", "Custom Order Report", "01 March 2026, 09:30", "Wedding cake", "Ongoing",
                              "KES 450,000", "Three tiers, vanilla", "Payment Collection Progress: 66.7%",
                              "Generated on 01 Mar 2026, 09:30"})
            QVERIFY2(t.contains(s), s);
        QVERIFY(t.contains("Profit") && t.contains("180,000"));
        QVERIFY(QRegularExpression("NimbusSans-Bold\\s").match(pdf.fonts()).hasMatch());
    }

    void profitOrLoss_data() {
        QTest::addColumn<QString>("profit");  // "none": not sent
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::newRow("a loss, truncated") << "-1500.7" << "Loss" << "1,500";
        QTest::newRow("999.99 shows 999") << "999.99" << "Profit" << "999";
        QTest::newRow("none: received less expenses") << "none" << "Profit" << "180,000";
    }
    void profitOrLoss() {
        QFETCH(QString, profit);
        QFETCH(QString, label);
        QFETCH(QString, value);
        Json o = orderJson();
        if (profit == "none") o.erase("profit_or_loss");
        else o["profit_or_loss"] = profit.toDouble();
        PdfProbe pdf(*CustomOrderReportExportService::buildPdf(input(o)));
        const QString t = pdf.text().replace(QChar(0xFB01), QLatin1String("fi"));
        // The third stat box: its label and its value, truncated.
        QVERIFY2(t.contains(label) && QRegularExpression("(^|\\s)" + QRegularExpression::escape(value) + "(\\s|$)").match(t).hasMatch(),
                 qPrintable(t));
        QCOMPARE(t.contains("Loss"), label == "Loss");
    }

    // A summary figure the answer left out is 0; one it sent that does not
    // read is said, and so is what is worked out from it.
    void summaryFiguresThatDoNotRead_data() {
        QTest::addColumn<QString>("change");  // key=JSON value, or -key to leave it out
        QTest::addColumn<int>("said");        // times "could not be read" is printed
        QTest::addColumn<QString>("shows");
        QTest::newRow("received") << "total_payments_received=\"abc\"" << 2 << "Payment Collection Progress: Amount could not be read";
        QTest::newRow("profit") << "profit_or_loss=\"n/a\"" << 1 << "Profit / Loss";
        QTest::newRow("expenses, no profit sent") << "total_expenses=true;-profit_or_loss" << 2 << "Profit / Loss";
        QTest::newRow("received left out, no profit sent") << "-total_payments_received;-profit_or_loss" << 0 << "Payment Collection Progress: 0.0%";
    }
    void summaryFiguresThatDoNotRead() {
        QFETCH(QString, change);
        QFETCH(int, said);
        QFETCH(QString, shows);
        Json o = orderJson();
        for (const QString& c : change.split(';')) {
            if (c.startsWith('-')) o.erase(c.mid(1).toStdString());
            else o[c.section('=', 0, 0).toStdString()] = Json::parse(c.section('=', 1).toStdString());
        }
        PdfProbe pdf(*CustomOrderReportExportService::buildPdf(input(o)));
        const QString t = pdf.text().replace(QChar(0xFB01), QLatin1String("fi")).simplified();
        QVERIFY2(t.count("Amount could not be read") == said, qPrintable(t));
        QVERIFY2(t.contains(shows), qPrintable(t));
        if (said == 2) QVERIFY(pdf.render(1, testsupport::screenshotPath(QStringLiteral("custom_order_report_unreadable_%1").arg(QTest::currentDataTag()).replace(' ', '_').replace(',', "")).chopped(4)));
        // Received 0 less expenses of 120,000 is a loss; a figure that does
        // not read names neither ("Profit / Loss").
        QCOMPARE(QString(t).remove(QStringLiteral("Profit / Loss")).contains("Loss"), said == 0);
    }

    // 33 rows on the first table page (the last ending at 719), 7 on the next.
    void fortyExpensesOverTwoPages() {
        Input in = input(orderJson());
        for (int i = 1; i <= 40; ++i) in.expenses << read<CustomOrderExpense>(expenseJson(i));
        PdfProbe pdf(*CustomOrderReportExportService::buildPdf(in));
        QCOMPARE(pdf.pages(), 3);
        const QString second = pdf.text(2), third = pdf.text(3);
        QVERIFY(second.contains("Expenses (40)") && second.contains("Date & Time") && second.contains("Amount (KES)"));
        QVERIFY2(QRegularExpression("33\\s+03 Feb, 10:15\\s+Flour 33\\s+Baking\\s+1,000").match(second).hasMatch(), qPrintable(second));
        QVERIFY(!second.contains("Flour 34") && !second.contains("TOTAL EXPENSES"));
        QVERIFY(third.contains("Date & Time") && !third.contains("Expenses (40)"));
        QVERIFY(third.contains("Flour 34") && third.contains("Flour 40"));
        QVERIFY(QRegularExpression("TOTAL EXPENSES\\s+KES 40,000").match(third).hasMatch());
        for (int p = 1; p <= 3; ++p) QCOMPARE(pdf.text(p).count("Generated on"), 1);
        QVERIFY(pdf.render(2, testsupport::screenshotPath("custom_order_report_expenses").chopped(4)));
    }

    // Paid is "successful" or "completed" in any case; pending ones are
    // listed and left out of the total. Payments follow the summary directly.
    void onlyPaidPaymentsAddUp() {
        Input in = input(orderJson());
        in.payments << read<CustomOrderPayment>(paymentJson(1, 300000, "successful"))
                    << read<CustomOrderPayment>(Json{{"id", 9}})  // no record: counted and numbered, not drawn
                    << read<CustomOrderPayment>(paymentJson(2, 50000, "pending"))
                    << read<CustomOrderPayment>(paymentJson(3, 20000.9, "COMPLETED"));
        PdfProbe pdf(*CustomOrderReportExportService::buildPdf(in));
        QCOMPARE(pdf.pages(), 2);
        const QString t = pdf.text(2);
        QVERIFY(t.contains("Payments Received (4)"));
        const auto row = [&t](int n) { return QRegularExpression(QStringLiteral("^\\s*%1\\s+04 Feb, 11:00").arg(n), QRegularExpression::MultilineOption).match(t).hasMatch(); };
        QVERIFY(row(1) && !row(2) && row(3) && row(4));
        QVERIFY(QRegularExpression("pending\\s+50,000").match(t).hasMatch());
        QVERIFY2(QRegularExpression("TOTAL PAYMENTS RECEIVED\\s+KES 320,000").match(t).hasMatch(), qPrintable(t));
    }

    // An amount that does not read is never a zero: its row and the total
    // it would have joined say so.
    void anAmountThatDoesNotReadIsNoTotal() {
        Input in = input(orderJson());
        Json missing = expenseJson(2);
        missing["expense"].erase("amount");
        in.expenses << read<CustomOrderExpense>(expenseJson(1)) << read<CustomOrderExpense>(missing);
        Json unpaid = paymentJson(2, 0, "pending"), paid = paymentJson(3, 0, "successful");
        unpaid["payment"].erase("amount");
        paid["payment"].erase("amount");
        in.payments << read<CustomOrderPayment>(paymentJson(1, 300000, "successful")) << read<CustomOrderPayment>(unpaid);
        PdfProbe kept(*CustomOrderReportExportService::buildPdf(in));
        // A pending payment without its amount is listed so, and left out of the total as before.
        QVERIFY2(QRegularExpression("TOTAL PAYMENTS RECEIVED\\s+KES 300,000").match(kept.text()).hasMatch(), qPrintable(kept.text()));
        QVERIFY2(QRegularExpression("TOTAL EXPENSES\\s+Amount could not be read").match(kept.text()).hasMatch(), qPrintable(kept.text()));
        QCOMPARE(kept.text().count("Amount could not be read"), 3);  // two rows and the expenses' total
        in.payments << read<CustomOrderPayment>(paid);
        PdfProbe lost(*CustomOrderReportExportService::buildPdf(in));
        QVERIFY2(QRegularExpression("TOTAL PAYMENTS RECEIVED\\s+Amount could not be read").match(lost.text()).hasMatch(),
                 qPrintable(lost.text()));
    }

    // An update of 90 lines is all in the file, across a page break.
    void aLongUpdateGrows() {
        Input in = input(orderJson());
        QStringList lines;
        for (int i = 1; i <= 90; ++i) lines << QStringLiteral("Step %1 done").arg(i);
        in.updates << read<CustomOrderUpdate>(Json{{"id", 1}, {"type", "custom_order_created"}, {"title", "Order placed"},
                                                   {"creator", {{"id", 4}, {"name", "Joan"}}}})
                   << read<CustomOrderUpdate>(Json{{"id", 2}, {"type", "status_changed"}, {"title", "Progress"},
                                                   {"description", lines.join('\n').toStdString()}})
                   << read<CustomOrderUpdate>(Json{{"id", 3}, {"type", "payment_received"}, {"amount", 2500.9}});
        PdfProbe pdf(*CustomOrderReportExportService::buildPdf(in));
        QCOMPARE(pdf.pages(), 3);
        const QString raw = pdf.rawText();
        for (const QString& l : lines) QVERIFY2(raw.contains(l + "\n") || raw.contains(l + " "), qPrintable(l));
        QVERIFY(pdf.text(2).contains("Step 1 done") && pdf.text(3).contains("Step 90 done"));
        QVERIFY(pdf.text(3).contains("Event"));  // the band again over the rest
        QVERIFY(QRegularExpression("Payment Received\\s+-\\s+KES 2,500").match(pdf.text(3)).hasMatch());
        QVERIFY(QRegularExpression("Order Created\\s+Joan\\s+Order placed").match(pdf.text(2)).hasMatch());
        QVERIFY(pdf.render(3, testsupport::screenshotPath("custom_order_report_timeline").chopped(4)));
    }

    void fileNames_data() {
        QTest::addColumn<QString>("name");  // "<none>": not sent
        QTest::addColumn<QString>("start");
        QTest::newRow("the Part's example") << "Wedding Cake #2 (Large)" << "custom_order_wedding_cake_2_large_";
        QTest::newRow("no name") << "<none>" << "custom_order_custom_order_";
        QTest::newRow("a tab and a line break") << "Tab\tName\nX" << "custom_order_tab_name_x_";
        QTest::newRow("a path") << "../../x" << "custom_order_x_";
    }
    void fileNames() {
        QFETCH(QString, name);
        QFETCH(QString, start);
        Json o{{"id", 5}};
        if (name != "<none>") o["name"] = name.toStdString();
        const QString file = CustomOrderReportExportService::fileName(read<CustomOrderModel>(o), QDateTime(QDate(2026, 3, 1), QTime(9, 5, 7)));
        QCOMPARE(file, start + "20260301_090507.pdf");
    }
};

TAVU_TEST_MAIN(TestCustomOrderReport)
}  // namespace test_custom_order_report

#include "test_custom_order_report.moc"
