// The shared document layer on its own: A4 pages with the embedded Nimbus
// Sans faces, text boxes that grow instead of losing lines, tables whose
// header repeats on every page, rows that continue across a break, page
// numbers, the report figures, and where files are saved and how they open.

#include "documents/document_files.h"
#include "documents/document_pdf_layout.h"
#include "documents/report_figures.h"
#include "reports/pdf_probe.h"
#include "support/temp_environment.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace test_document_layout {

using app::DocumentPdfLayout;
using Doc = app::DocumentPdfLayout;
using testsupport::PdfProbe;

// The tests reuse this one table style. The first two numbers of every cell they draw repeat those
// of its column, (5, 200) under "Item" and (215, 300) under "Notes", so a change here has to be
// made in the cells too.
Doc::Table layoutTestTable() {
    Doc::Table t;
    t.columns = {{"Item", 5, 200}, {"Notes", 215, 300}};
    t.headerFont = Doc::bold(9);
    t.headerFill = QColor(76, 175, 80);
    t.alternateFill = QColor(245, 245, 245);
    t.outline = QColor(189, 189, 189);
    return t;
}

QString numberedLines(const QString& stem, int count) {
    QStringList lines;
    // The stem goes in first and the number second, so a stem must not hold a place marker such as
    // %1, which the second arg() would fill instead.
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("%1 line %2").arg(stem).arg(i);
    return lines.join('\n');
}

// Qt Test runs each private slot as a test of its own, except money_data, which supplies the rows
// for money. The font directory, folder lookup and opener are set through static calls and outlive
// a test, so the tests that change them put them back.
class TestDocumentLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void a4WithEmbeddedFaces() {
        QString error;
        auto bytes = Doc::render(
            [](Doc& doc, QString*) {
                doc.drawText(QRectF(0, 0, 300, 20), "Regular face", Doc::regular(12));
                doc.drawText(QRectF(0, 20, 300, 20), "Bold face", Doc::bold(12));
                doc.drawText(QRectF(0, 40, 300, 20), "Italic face", Doc::italic(12));
                doc.drawText(QRectF(0, 60, 300, 20), "Bold italic face", Doc::font(Doc::Face::boldItalic, 12));
                return true;
            },
            {}, &error);
        QVERIFY2(bytes, qPrintable(error));
        PdfProbe pdf(*bytes);
        QVERIFY2(pdf.info().contains(QRegularExpression("Page size:\\s+595 x 842 pts \\(A4\\)")), qPrintable(pdf.info()));
        const QString fonts = pdf.fonts();
        // A face passes in either of two forms: its plain name with a "yes" later in the output,
        // or a name behind a "+", the mark of an embedded subset. The whitespace required after
        // the name keeps "NimbusSans-Bold" from being satisfied by "NimbusSans-BoldItalic".
        for (const char* face : {"NimbusSans-Regular", "NimbusSans-Bold", "NimbusSans-Italic", "NimbusSans-BoldItalic"})
            QVERIFY2(QRegularExpression(QString(face) + "\\s.*\\syes\\s").match(fonts).hasMatch() ||
                         QRegularExpression(QString("\\+") + face + "\\s").match(fonts).hasMatch(),
                     qPrintable(fonts));
        QVERIFY(pdf.rawText().contains("Bold italic face"));
    }

    void aRowGrowsToHoldEveryLine() {
        const QString text = numberedLines("Grows", 40);
        qreal rowHeight = 0;
        auto bytes = Doc::render(
            [&](Doc& doc, QString*) {
                const auto table = layoutTestTable();
                doc.drawTableHeader(table);
                const QList<Doc::Cell> cells = {{5, 200, 5, {{"Row one", Doc::bold(8), Qt::black, 15}}},
                                                {215, 300, 5, {{text, Doc::regular(7), Qt::black, 15}}}};
                // The height is measured with the same cells, minimum and table as the row drawn
                // next, and is kept in a captured variable so it can be checked once rendering is
                // over.
                rowHeight = doc.rowHeight(cells, 25, table);
                doc.drawTableRow(table, 0, cells, 25);
                return true;
            },
            {}, nullptr);
        QVERIFY(bytes);
        // The minimum passed in was 25, so the 40 lines must push the row past 250 points, which
        // takes more than 6.25 points a line. A row left at its minimum fails here even if its
        // text spilled out below.
        QVERIFY2(rowHeight > 25 * 10, qPrintable(QString::number(rowHeight)));
        PdfProbe pdf(*bytes);
        QCOMPARE(pdf.pages(), 1);
        const QString all = pdf.rawText();
        for (int i = 1; i <= 40; ++i) QVERIFY2(all.contains(QStringLiteral("Grows line %1\n").arg(i)), qPrintable(QString::number(i)));
    }

    void aTableOverThreePagesRepeatsItsHeader() {
        auto bytes = Doc::render(
            [](Doc& doc, QString*) {
                const auto table = layoutTestTable();
                doc.drawText(QRectF(0, 0, doc.width(), 25), "Inventory", Doc::bold(16));
                doc.setY(35);
                doc.drawTableHeader(table);
                // drawTableHeader has put the header on this page only. This call hands the same
                // table over for the pages that follow, where the test expects the headings again.
                doc.repeatTableHeader(table);
                // The limit keeps rows out of the last 60 points of the page, and moving it
                // changes how many rows fit. The row numbers checked below depend on it: 13 + 14 =
                // 27 rows fill two pages and the other 9 go on the third.
                doc.setBottomLimit(doc.height() - 60);
                // 50-point rows: 13 on the first page, 14 on the next ones.
                for (int i = 0; i < 36; ++i)
                    doc.drawTableRow(table, i, {{5, 200, 5, {{QStringLiteral("Row %1").arg(i + 1), Doc::regular(8), Qt::black, 15}}}}, 50);
                return true;
            },
            {.pageNumbers = true, .countPages = true}, nullptr);
        QVERIFY(bytes);
        PdfProbe pdf(*bytes);
        QCOMPARE(pdf.pages(), 3);
        for (int page : {1, 2, 3}) {
            const QString text = pdf.text(page);
            QVERIFY2(text.contains("Item") && text.contains("Notes"), qPrintable(text));
            // The total has to be right on page 1 as well, before the later pages are drawn;
            // countPages is switched on for this.
            QVERIFY2(text.contains(QStringLiteral("Page %1 of 3").arg(page)), qPrintable(text));
        }
        QVERIFY(pdf.text(1).contains("Row 13"));
        QVERIFY(!pdf.text(1).contains("Row 14"));
        QVERIFY(pdf.text(2).contains("Row 14"));
        // The title was drawn as ordinary text, so unlike the table header it must not come back
        // on later pages.
        QVERIFY(!pdf.text(2).contains("Inventory"));
        QVERIFY(pdf.text(3).contains("Row 36"));
    }

    void aRowTallerThanAPageContinues() {
        const QString text = numberedLines("Tall", 70);
        auto bytes = Doc::render(
            [&](Doc& doc, QString*) {
                const auto table = layoutTestTable();
                doc.setBottomLimit(doc.height() - 60);
                // Starting this low forces the break inside the row. At most 842 - 60 - 500 = 282
                // points are left, room for fewer than 24 lines of 12 points even without the
                // header, so most of the 70 lines must move on.
                doc.setY(500);
                doc.drawTableHeader(table);
                doc.repeatTableHeader(table);
                // 70 lines of 12 points: taller than a page.
                doc.drawTableRow(table, 0, {{215, 300, 5, {{text, Doc::regular(10), Qt::black, 15}}}}, 25);
                // A normal row after the tall one shows that the drawing position is right again
                // after the break: it must land on the last page.
                doc.drawTableRow(table, 1, {{5, 200, 5, {{"After the tall row", Doc::regular(8), Qt::black, 15}}}}, 25);
                return true;
            },
            {true, {}}, nullptr);
        QVERIFY(bytes);
        PdfProbe pdf(*bytes);
        QVERIFY(pdf.pages() >= 2);
        const QString all = pdf.rawText();
        for (int i = 1; i <= 70; ++i) QVERIFY2(all.contains(QStringLiteral("Tall line %1\n").arg(i)), qPrintable(QString::number(i)));
        QVERIFY(pdf.text(2).contains("Notes"));
        QVERIFY(pdf.text(pdf.pages()).contains("After the tall row"));
        // Each line once: nothing drawn twice across the break.
        QCOMPARE(all.count("Tall line 7\n"), 1);
    }

    void headerPieces() {
        QImage logo(40, 20, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so it is filled before it is drawn.
        logo.fill(Qt::darkGreen);
        const QString notes = numberedLines("Note", 90);
        auto bytes = Doc::render(
            [&](Doc& doc, QString*) {
                doc.drawBand(60, QColor(76, 175, 80), logo, "Kampala Traders Ltd", "Purchase Order PO-0042");
                doc.advance(10);
                // Pairs come out as "Name: Jinja Mills". The address has an empty key, and the
                // test looks for its value alone.
                doc.drawKeyValueBoxes({{"Supplier", {{"Name", "Jinja Mills"}, {"Phone", "+256700123456"}, {"", "Plot 4, Main Street, Jinja"}}},
                                       {"Deliver to", {{"Name", "Kampala Traders Ltd"}, {"Date", "05 Mar 2026"}}}});
                doc.advance(10);
                // The limit is set before the notes because they are the part that has to break:
                // 90 lines do not fit under the band and the boxes.
                doc.setBottomLimit(doc.height() - 40);
                doc.drawNotesBox("Notes", notes);
                return true;
            },
            {true, {}}, nullptr);
        QVERIFY(bytes);
        PdfProbe pdf(*bytes);
        QVERIFY(pdf.pages() >= 2);
        const QString page1 = pdf.text(1);
        for (const char* t : {"Kampala Traders Ltd", "Purchase Order PO-0042", "Supplier", "Deliver to", "Name: Jinja Mills",
                              "Plot 4, Main Street, Jinja", "Date: 05 Mar 2026", "Notes"})
            QVERIFY2(page1.contains(t), t);
        const QString all = pdf.rawText();
        for (int i = 1; i <= 90; ++i) QVERIFY2(all.contains(QStringLiteral("Note line %1\n").arg(i)), qPrintable(QString::number(i)));
        // Page 2 is also saved as a picture, which shows how the notes box looks where it
        // continues. chopped(4) takes the last four characters off the path before it is passed
        // on.
        QVERIFY(pdf.render(2, testsupport::screenshotPath("document_notes_continued").chopped(4)));
    }

    void aMissingFontFileFailsAndNamesIt() {
        QTemporaryDir empty;
        Doc::setFontDirectory(empty.path());
        QString error;
        // The callback draws nothing, so the failure comes from loading the faces and not from any
        // text that uses them.
        auto bytes = Doc::render([](Doc&, QString*) { return true; }, {}, &error);
        // The directory is put back before the checks, since a failing QVERIFY returns from the
        // test at once and would leave later tests without fonts.
        Doc::setFontDirectory({});
        QVERIFY(!bytes);
        QVERIFY2(error.contains("NimbusSans-Regular.otf"), qPrintable(error));
        // Rendering works again in the same process, so the earlier failure has not been
        // remembered.
        QVERIFY(Doc::render([](Doc&, QString*) { return true; }, {}, nullptr));
    }

    void money_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("999") << 999.0 << "999";
        QTest::newRow("1000") << 1000.0 << "1,000";
        QTest::newRow("cut, not rounded") << 1234567.89 << "1,234,567";
        // Cutting goes towards zero, so -1234.5 gives -1,234 where rounding down would give
        // -1,235.
        QTest::newRow("negative") << -1234.5 << "-1,234";
        // The sign goes when nothing is left of the number: the result is "0", not "-0".
        QTest::newRow("less than one below zero") << -0.5 << "0";
        QTest::newRow("zero") << 0.0 << "0";
    }
    void money() {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(app::ReportFigures::money(value), text);
    }

    void figures() {
        using app::ReportFigures;
        using Json = nlohmann::ordered_json;
        QCOMPARE(ReportFigures::money(std::nullopt), QStringLiteral("0"));
        QCOMPARE(ReportFigures::money(1234500.0, "UGX"), QStringLiteral("1,234,500 UGX"));
        QCOMPARE(ReportFigures::parseInt(Json("12")), int64_t(12));
        QCOMPARE(ReportFigures::parseInt(Json(12.9)), int64_t(12));
        // Text that is not a number and a JSON null both give 0 instead of an error.
        QCOMPARE(ReportFigures::parseInt(Json("abc")), int64_t(0));
        QCOMPARE(ReportFigures::parseInt(Json()), int64_t(0));
        QCOMPARE(ReportFigures::parseDouble(Json("12.5")), 12.5);
        QCOMPARE(ReportFigures::parseDouble(Json(7)), 7.0);
        QCOMPARE(ReportFigures::parseDouble(Json("x")), 0.0);
        QCOMPARE(ReportFigures::percent(41.666, 0), QStringLiteral("42%"));
        // Percentages are rounded, unlike money. 12.25 is exact in binary, so this is a true tie,
        // and it goes up to 12.3 rather than to the even 12.2.
        QCOMPARE(ReportFigures::percent(12.25, 1), QStringLiteral("12.3%"));
        QCOMPARE(ReportFigures::amountWithRate(1500, 10), QStringLiteral("1,500 (10%)"));
        // The single-digit day, minute and second show where zeros are added, and the afternoon
        // hour tells 24-hour stamps (14:07) from 12-hour ones (02:07 PM). Only orderStamp leaves
        // the day as a bare 5.
        const QDateTime t(QDate(2025, 3, 5), QTime(14, 7, 2));
        QCOMPARE(ReportFigures::footerStamp(t), QStringLiteral("05 Mar 2025, 14:07"));
        QCOMPARE(ReportFigures::fileStamp(t), QStringLiteral("20250305_140702"));
        QCOMPARE(ReportFigures::orderStamp(t), QStringLiteral("Wed Mar 5, 2025  02:07 PM"));
        QCOMPARE(ReportFigures::printStamp(t), QStringLiteral("05 Mar 2025, 02:07 PM"));
    }

    void filesGoToDownloadsAndOpen() {
        testsupport::TempEnvironment env;
        QStringList opened;
        app::DocumentFiles::setOpener([&](const QString& link) {
            opened << link;
            return true;
        });
        QString downloads = env.root() + "/Downloads/deep";
        const QString documents = env.root() + "/Documents";
        // Both lambdas capture by reference, so assigning to downloads further down changes the
        // answer of the next save without another call here.
        app::DocumentFiles::setFolderLookup([&] { return downloads; }, [&] { return documents; });

        // A missing Downloads folder is made.
        auto path = app::DocumentFiles::save("%PDF-1.4", "sales_report_20250305_140702.pdf");
        QVERIFY(path);
        QCOMPARE(*path, downloads + "/sales_report_20250305_140702.pdf");
        QVERIFY(QFile::exists(*path));
        QVERIFY(app::DocumentFiles::open(*path));
        // The opener gets a file URL, not the bare path that was passed to open.
        QCOMPARE(opened, QStringList{QUrl::fromLocalFile(*path).toString()});

        // No Downloads location: the documents folder.
        downloads.clear();
        path = app::DocumentFiles::save("x", "a.pdf");
        QVERIFY(path);
        QCOMPARE(*path, documents + "/a.pdf");

        // An unwritable Downloads folder (a file stands where its parent
        // should be, which even root cannot write into): no file.
        QFile blocker(env.root() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        downloads = env.root() + "/blocker/Downloads";
        path = app::DocumentFiles::save("x", "b.pdf");
        QVERIFY(!path);
        QVERIFY(!QFile::exists(downloads + "/b.pdf"));
        // Still one entry: saving alone opens nothing, and only the explicit open call above added
        // a link.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(app::DocumentFiles::timedName("sales_report_", QDateTime(QDate(2025, 1, 31), QTime(17, 45, 2))),
                 QStringLiteral("sales_report_20250131_174502.pdf"));
        // The installed lambdas refer to local variables of this test, so empty functions replace
        // them before those variables go away.
        app::DocumentFiles::setFolderLookup({}, {});
        app::DocumentFiles::setOpener({});
    }
};

// This stays inside the namespace so that the bare class name resolves. The moc include follows
// because the generated code needs the complete class.
TAVU_TEST_MAIN(TestDocumentLayout)
}  // namespace test_document_layout

#include "test_document_layout.moc"
