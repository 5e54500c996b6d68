// The four procurement documents as their receivers read them: A4 pages with
// the embedded Nimbus Sans faces, every line in order across as many pages
// as it takes under a repeated header row, the money as the screen shows it,
// the running numbers, the rejection details, texts that grow their boxes,
// safe file names, and the export road with the business's logo fetched from
// the fake back end (missing, broken, too large or stalled), the file in
// Downloads and the opener.

#include "business/business.h"
#include "business/entity_management.h"
#include "documents/document_files.h"
#include "images/network_image_cache.h"
#include "procurement/models/goods_received_note.h"
#include "procurement/models/procurement_purchase_order.h"
#include "procurement/models/procurement_quotation.h"
#include "procurement/models/procurement_rfq.h"
#include "procurement/pdf/grn_pdf_service.h"
#include "procurement/pdf/po_pdf_service.h"
#include "procurement/pdf/procurement_pdf_page.h"
#include "procurement/pdf/rfq_pdf_service.h"
#include "procurement/quotations/quotation_pdf_service.h"
#include "procurement/widgets/document_totals_footer.h"
#include "reports/pdf_probe.h"
#include "services_and_utils/support/app_settings.h"
#include "support/fake_backend.h"
#include "support/temp_environment.h"
#include "support/logged_lines.h"

#include "support/qtest_kit.h"

#include <nlohmann/json.hpp>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

namespace test_document_pdfs {

using namespace app;
using Json = nlohmann::ordered_json;
using testsupport::CannedResponse;
using testsupport::PdfProbe;

// The order matters: everyLineOnEveryPage_data uses these values as indexes into its names, and
// they travel through the test table as plain ints.
enum Kind { rfq, po, grn, quotation };

Json supplierJson() {
    return {{"id", 11}, {"name", "Kampala Paper Mills"}, {"email", "sales@kpm.example"}, {"phone", "+256700111222"}};
}

// `n` product lines named "Item 001" ... in the shape of the kind's lines.
Json itemsJson(Kind kind, int n) {
    Json items = Json::array();
    for (int i = 1; i <= n; ++i) {
        // Three digits with leading zeros keep one name from being the start of another: "Item
        // 002" is not found in "Item 020", as "Item 2" would be in "Item 20".
        Json l{{"id", i}, {"product_name", QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')).toStdString()},
               {"unit", "pcs"}, {"sort_order", i}, {"is_section", false}, {"is_note", false}};
        if (kind == grn) {
            l["ordered_quantity"] = i;
            l["received_quantity"] = i;
            l["rejected_quantity"] = 0;
        } else {
            l["quantity"] = i;
        }
        if (kind == po || kind == quotation) {
            l["unit_price"] = 1000;
            l["line_total"] = 1000 * i;
        }
        items.push_back(l);
    }
    return items;
}

// A base document that the tests alter. Its id 17 is what file names fall back to, and its
// reference holds a slash and a blank that file names have to replace.
Json documentJson(Kind kind, const Json& items) {
    Json d{{"id", 17}, {"reference_number", "PO/2025 01"}, {"status", "sent"}, {"items", items}};
    if (kind == quotation) d["customer"] = {{"id", 3}, {"name", "Mulago Clinic"}, {"email", "stores@mulago.example"}};
    else d["supplier"] = supplierJson();
    if (kind != grn) d["currency"] = "UGX";
    // The totals are fixed and fit five lines: 1000 + 2000 + 3000 + 4000 + 5000 = 15,000, less 10%
    // = 13,500. With 20 or 200 lines they stay the same, so what is expected in the PDF is the
    // amount sent, not a sum of its lines.
    if (kind == po || kind == quotation) {
        d["subtotal"] = 15000;
        d["discount_type"] = "percentage";
        d["discount_value"] = 10;
        d["tax_total"] = 0;
        d["grand_total"] = 13500;
    }
    if (kind == grn) d["received_date"] = "2025-01-31";
    return d;
}

template <class R>
R read(const Json& j) {
    QString why;
    const auto r = R::fromJson(j, &why);
    // A record that cannot be read is logged with its reason and replaced by a default one, so the
    // test goes on and the trouble shows at a later check; the warning tells why.
    if (!r) qWarning() << why;
    return r.value_or(R{});
}

// The null image means documents built with this header carry no logo; the name is printed in
// capitals.
const ProcurementPdfExport::Header kHeader{QStringLiteral("Sample Supplies Ltd"), QImage()};

std::optional<QByteArray> build(Kind kind, const Json& j, QString* error = nullptr) {
    // No default case, so a compiler that checks switches over enums can point out a kind added
    // without a service. The return below covers an int cast to no known kind.
    switch (kind) {
    case rfq: return RfqPdfService::buildPdf(read<ProcurementRfq>(j), kHeader, error);
    case po: return PoPdfService::buildPdf(read<ProcurementPurchaseOrder>(j), kHeader, error);
    case grn: return GrnPdfService::buildPdf(read<GoodsReceivedNote>(j), kHeader, error);
    case quotation: return QuotationPdfService::buildPdf(read<ProcurementQuotation>(j), kHeader, error);
    }
    return std::nullopt;
}

// The layout text's line holding `needle`.
QString lineWith(const QString& text, const QString& needle) {
    for (const QString& l : text.split('\n'))
        if (l.contains(needle)) return l;
    // An empty string when nothing matches, so the caller's contains() or pattern then fails.
    return {};
}

int imagesIn(const QString& pdfPath) {
    QProcess p;
    p.start("pdfimages", {"-list", pdfPath});
    p.waitForFinished(testsupport::kProcessDeadlineMs);
    // pdfimages -list prints two heading lines and then one line per image. Empty output still
    // splits into one empty string, 1 - 2 = -1, which max raises to 0.
    return std::max<int>(0, int(QString::fromUtf8(p.readAllStandardOutput()).trimmed().split('\n').size()) - 2);
}

QByteArray logoPng() {
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(QColor(0x21, 0x96, 0xF3));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Documents go from JSON through fromJson and a service's buildPdf to bytes, and PdfProbe reads
// the text, fonts and page count back from those. exportRoad alone takes the whole way with a back
// end, a folder lookup and an opener, whose settings are global and have to be put back.
class TestDocumentPdfs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Page counts follow from the layout: rows of 22 points above 742, the
    // first page's table under the header, details and party boxes (RFQ 18
    // rows, PO 17, GRN 19, quotation 18), every further page 32 rows.
    void everyLineOnEveryPage_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        const char* names[] = {"rfq", "po", "grn", "quotation"};
        // 200 lines on a PO: 17 on the first page leave 183, and 183 / 32 rounds up to 6, so 7
        // pages. 20 lines pass even the GRN's 19 rows, and 5 leave room for all else on one page.
        for (int k : {rfq, po, grn, quotation})
            for (auto [n, pages] : {std::pair{5, 1}, std::pair{20, 2}, std::pair{200, 7}})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(names[k]).arg(n))) << k << n << pages;
    }
    void everyLineOnEveryPage() {
        QFETCH(int, kind);
        QFETCH(int, lines);
        QFETCH(int, pages);
        QString error;
        const auto bytes = build(Kind(kind), documentJson(Kind(kind), itemsJson(Kind(kind), lines)), &error);
        QVERIFY2(bytes, qPrintable(error));
        PdfProbe pdf(*bytes);
        QVERIFY2(pdf.info().contains(QRegularExpression("Page size:\\s+595 x 842 pts \\(A4\\)")), qPrintable(pdf.info()));
        if (lines == 200) {
            // Kept for looking at by eye. chopped(4) takes the picture extension off the path; a
            // file that cannot be opened does not fail the test.
            QFile keep(testsupport::screenshotPath(QStringLiteral("doc_%1_200").arg(kind)).chopped(4) + ".pdf");
            if (keep.open(QIODevice::WriteOnly)) keep.write(*bytes);
        }
        QCOMPARE(pdf.pages(), pages);
        const QString fonts = pdf.fonts();
        // An embedded subset is listed with a tag and a plus sign before its name, hence the
        // optional plus in the pattern; the row must also have a "yes" column.
        for (const char* face : {"NimbusSans-Regular", "NimbusSans-Bold"})
            QVERIFY2(QRegularExpression(QString("(^|\\+)") + face + "\\s.*\\syes\\s", QRegularExpression::MultilineOption).match(fonts).hasMatch(), qPrintable(fonts));

        const QString text = pdf.text();
        // at moves forward with each hit, so a line that is missing (-1) or printed out of order
        // fails. The first line may stand at position 0, which next > at alone would refuse.
        qsizetype at = 0;
        for (int i = 1; i <= lines; ++i) {
            const qsizetype next = text.indexOf(QStringLiteral("Item %1").arg(i, 3, 10, QLatin1Char('0')), at);
            QVERIFY2(next > at || (i == 1 && next >= 0), qPrintable(QString::number(i)));
            at = next;
        }
        if (kind == po || kind == quotation) {
            // Once and after the last line: the totals are not repeated on each page.
            QCOMPARE(text.count("Grand Total"), 1);
            QVERIFY(text.indexOf("Grand Total") > at);
            QVERIFY(lineWith(text, "Grand Total").contains("UGX 13,500"));
        }
        const QString header = kind == grn ? QStringLiteral("Recv") : QStringLiteral("Product / Description");
        // A later page must have the repeated header row and at least one line, so totals that
        // spill over alone onto a new page would fail here.
        for (int p = 2; p <= pages; ++p) {
            const QString page = pdf.text(p);
            QVERIFY2(page.contains(header) && page.contains(QRegularExpression("Item \\d{3}")), qPrintable(page));
            QVERIFY(!page.contains("Document Details"));
        }
        if (lines == 200 && kind == po) {
            QVERIFY(pdf.render(1, testsupport::screenshotPath("po_pdf_page1").chopped(4)));
            QVERIFY(pdf.render(2, testsupport::screenshotPath("po_pdf_page2").chopped(4)));
        }
    }

    // Prices, totals and the discount as the screen's footer reads them;
    // numbers only for product lines; quantities as written.
    void figuresAndNumbering() {
        // Six entries, three of them products, which are numbered 1 to 3 past the sections and the
        // note. Paper has no line_total and gets 4 x 2500 = 10,000; with 1,234.5 and 3,765.5 that
        // makes the subtotal of 15,000. The last section has no description and prints as
        // "Section".
        Json items = Json::array(
            {{{"is_section", true}, {"description", "Stationery"}},
             {{"product_name", "Paper P1"}, {"quantity", 4}, {"unit", "reams"}, {"unit_price", 2500}},
             {{"is_note", true}, {"description", "Deliver before noon"}},
             {{"product_name", "Toner P2"}, {"quantity", 2.5}, {"unit_price", 493.8}, {"line_total", 1234.5}},
             {{"product_name", "Folder P3"}, {"line_total", 3765.5}},
             {{"is_section", true}}});
        Json j = documentJson(po, items);
        j["shipping_cost"] = 0;
        const auto order = read<ProcurementPurchaseOrder>(j);
        const auto bytes = PoPdfService::buildPdf(order, kHeader);
        QVERIFY(bytes);
        PdfProbe pdf(*bytes);
        const QString text = pdf.text();
        QVERIFY2(QRegularExpression("^\\s*1\\s+Paper P1\\s+4\\s+reams\\s+2,500\\s+10,000\\s*$", QRegularExpression::MultilineOption)
                     .match(text).hasMatch(), qPrintable(text));
        // Whole amounts print without decimals, others with two: 2,500 but 493.80. Toner's missing
        // unit leaves its cell blank.
        QVERIFY(QRegularExpression("^\\s*2\\s+Toner P2\\s+2\\.5\\s+493\\.80\\s+1,234\\.50\\s*$", QRegularExpression::MultilineOption)
                    .match(text).hasMatch());
        // Folder has neither quantity nor price: the quantity reads "—", the price 0, and the
        // given line_total is kept rather than worked out as 0.
        QVERIFY(QRegularExpression("^\\s*3\\s+Folder P3\\s+—\\s+0\\s+3,765\\.50\\s*$", QRegularExpression::MultilineOption)
                    .match(text).hasMatch());
        QVERIFY(QRegularExpression("^\\s*Deliver before noon\\s*$", QRegularExpression::MultilineOption).match(text).hasMatch());
        QVERIFY(QRegularExpression("^\\s*Stationery\\s*$", QRegularExpression::MultilineOption).match(text).hasMatch());
        QVERIFY(QRegularExpression("^\\s*Section\\s*$", QRegularExpression::MultilineOption).match(text).hasMatch());
        QVERIFY(QRegularExpression("NimbusSans-Italic\\s").match(pdf.fonts()).hasMatch());
        QVERIFY(!text.contains("Shipping"));  // 0 gives no row

        // The discount row: its rate, and the amount the screen's footer shows.
        DocumentTotalsFooter footer({order.subtotal, order.discountValue, order.discountType, order.shippingCost, order.taxTotal,
                                     order.grandTotal, std::nullopt, std::nullopt, order.currency});
        // 10% of 15,000. The two renderings differ by one blank, "-UGX" in the footer and "- UGX"
        // in the PDF, so the texts cannot be compared directly.
        QCOMPARE(footer.calculatedDiscount().value_or(0), 1500.0);
        QString shown;
        for (const auto& [label, value] : footer.rows())
            if (label.startsWith("Discount")) shown = label + "|" + value;
        QCOMPARE(shown, QStringLiteral("Discount (10%)|-UGX 1,500"));
        const QString row = lineWith(text, "Discount");
        QVERIFY2(QRegularExpression("Discount \\(10%\\)\\s+- UGX 1,500\\s*$").match(row).hasMatch(), qPrintable(row));
        QVERIFY(lineWith(text, "Subtotal").contains("UGX 15,000"));

        // A fixed discount prints its value.
        j["discount_type"] = "fixed";
        j["discount_value"] = 500;
        // j still carries the earlier changes, so this is the same order with a fixed 500. A 1,500
        // in the text would be the old percentage still at work; the unchanged total 13,500 does
        // not contain that string.
        PdfProbe fixed(*PoPdfService::buildPdf(read<ProcurementPurchaseOrder>(j), kHeader));
        const QString fixedText = fixed.rawText().replace(QChar(0xFB01), QLatin1String("fi"));  // the face's "fi" glyph
        QVERIFY(fixedText.contains("Discount (fixed)") && fixedText.contains("- UGX 500") && !fixedText.contains("1,500"));
        // A document without a currency (a Kenyan shop's, say) prints its
        // figures without a code, as its footer shows them.
        j.erase("currency");
        const auto bareOrder = read<ProcurementPurchaseOrder>(j);
        PdfProbe bare(*PoPdfService::buildPdf(bareOrder, kHeader));
        const QString bareText = bare.text();
        QVERIFY2(!bareText.contains("UGX") && !bareText.contains("USh"), qPrintable(bareText));
        QVERIFY2(QRegularExpression("Grand Total\\s+13,500\\s*$").match(lineWith(bareText, "Grand Total")).hasMatch(), qPrintable(bareText));
        QVERIFY(QRegularExpression("Subtotal\\s+15,000\\s*$").match(lineWith(bareText, "Subtotal")).hasMatch());
        DocumentTotalsFooter bareFooter({bareOrder.subtotal, bareOrder.discountValue, bareOrder.discountType, bareOrder.shippingCost,
                                         bareOrder.taxTotal, bareOrder.grandTotal, std::nullopt, std::nullopt, bareOrder.currency});
        QStringList footerValues;
        for (const auto& [label, value] : bareFooter.rows())
            if (label == u"Grand Total" || label == u"Subtotal") footerValues << value;
        // The list follows the order of rows(), so this also holds the subtotal ahead of the grand
        // total.
        QCOMPARE(footerValues, (QStringList{"15,000", "13,500"}));
    }

    void detailsPartiesAndNotes() {
        testsupport::TempEnvironment env;
        // The variable has to be set before reload() for the supplier's address below, which ends
        // in this domain, to count as a placeholder.
        env.set("TAVU_PLACEHOLDER_EMAIL_DOMAIN", "noemail.example");
        AppSettings::reload();
        // A request without reference, status, currency or dates; the
        // supplier's placeholder address is hidden.
        Json r = documentJson(rfq, itemsJson(rfq, 2));
        r.erase("reference_number");
        r.erase("status");
        r.erase("currency");
        r["supplier"] = {{"name", "Nile Hardware"}, {"email", "nile@noemail.example"}};
        r["notes"] = "Quote by Friday";
        PdfProbe request(*RfqPdfService::buildPdf(read<ProcurementRfq>(r), {"", QImage()}));
        const QString rt = request.text();
        QVERIFY2(QRegularExpression("^\\s*RFQ\\s*$", QRegularExpression::MultilineOption).match(rt).hasMatch(), qPrintable(rt));
        QVERIFY(QRegularExpression("Status\\s+Draft\\s+Currency\\s+—").match(rt).hasMatch());
        QVERIFY(QRegularExpression("Request Date\\s+—\\s+Response Deadline\\s+—").match(rt).hasMatch());
        QVERIFY(rt.contains("Nile Hardware") && !rt.contains("noemail"));
        QVERIFY(rt.indexOf("Internal Notes") > rt.indexOf("Item 002") && rt.contains("Quote by Friday"));
        // Without a reference the file name is the kind's prefix and the id.
        QCOMPARE(RfqPdfService::fileName(read<ProcurementRfq>(r)), QStringLiteral("RFQ-17.pdf"));

        // A note without status: "Status" stays empty; the linked order
        // without a reference shows "—"; Cement is in the rejection details.
        Json g = documentJson(grn, Json::array());
        g.erase("status");
        g["received_by_name"] = "Okello";
        g["inspected_by"] = "Auma";
        g["purchase_order"] = {{"id", 4}};
        g["vehicle_number"] = "UBA 123X";
        // Cement gives a rejection line with its reason. Sand, with 0 rejected, gives none; the
        // nameless line is called "Product" and has no reason to add; the note is left out even
        // though it carries 9.
        g["items"] = Json::array(
            {{{"product_name", "Cement"}, {"ordered_quantity", 10}, {"received_quantity", 8}, {"rejected_quantity", 2},
              {"rejection_reason", "Damaged"}, {"batch_number", "B-7"}, {"storage_location", "Bay 3"}},
             {{"product_name", "Sand"}, {"ordered_quantity", 5}, {"received_quantity", 5}, {"rejected_quantity", 0}},
             {{"description", "no name"}, {"ordered_quantity", 1}, {"received_quantity", 0}, {"rejected_quantity", 1}},
             {{"is_note", true}, {"description", "Rain on arrival"}, {"rejected_quantity", 9}}});
        const auto note = read<GoodsReceivedNote>(g);
        QCOMPARE(GrnPdfService::rejectionLines(note),
                 QStringList({QStringLiteral("Cement: 2 rejected — Damaged"), QStringLiteral("Product: 1 rejected")}));
        PdfProbe received(*GrnPdfService::buildPdf(note, kHeader));
        const QString gt = received.text();
        // The label is followed straight by the next one: a note without a status stays blank,
        // where the request above falls back to "Draft".
        QVERIFY2(QRegularExpression("Status\\s+Received Date\\s+31 Jan 2025").match(gt).hasMatch(), qPrintable(gt));
        QVERIFY(!gt.contains("Draft"));
        QVERIFY(QRegularExpression("Linked PO\\s+—").match(gt).hasMatch());
        QVERIFY(QRegularExpression("Vehicle Number\\s+UBA 123X").match(gt).hasMatch());
        QVERIFY(QRegularExpression("^\\s*1\\s+Cement\\s+10\\s+8\\s+2\\s+B-7\\s+Bay 3\\s*$", QRegularExpression::MultilineOption)
                    .match(gt).hasMatch());
        QVERIFY(gt.indexOf("Cement: 2 rejected — Damaged") > gt.indexOf("Rain on arrival"));
        // count() is case-sensitive by default, so this counts the two rejection lines and would
        // notice a third for Sand or the note.
        QCOMPARE(gt.count("rejected"), 2);

        // A quotation: a null e-mail prints nothing, a numeric phone its
        // digits; the customer's note comes before the internal notes.
        Json q = documentJson(quotation, itemsJson(quotation, 1));
        // The phone number is above the 32-bit range and has to come out as its full digits, not
        // in exponent form or cut off.
        q["customer"] = {{"name", "Acacia Offices"}, {"email", nullptr}, {"phone_number", 256772000111}};
        q["customer_note"] = "Prices valid for 30 days";
        q["notes"] = "Margin 12%";
        PdfProbe quote(*QuotationPdfService::buildPdf(read<ProcurementQuotation>(q), kHeader));
        const QString qt = quote.text();
        QVERIFY2(QRegularExpression("^\\s*256772000111\\s*$", QRegularExpression::MultilineOption).match(qt).hasMatch(), qPrintable(qt));
        // indexOf gives -1 for a missing text, so a later section that is absent fails these order
        // checks as well.
        QVERIFY(qt.indexOf("Customer Note") > qt.indexOf("Grand Total"));
        QVERIFY(qt.indexOf("Internal Notes") > qt.indexOf("Prices valid for 30 days"));
        QVERIFY(qt.contains("SAMPLE SUPPLIES LTD"));
        AppSettings::reload();
    }

    // A name longer than its cell and notes longer than a page: every word
    // and every line is in the file.
    void longTextsGrow() {
        Json items = itemsJson(po, 3);
        QStringList words;
        for (int i = 0; i < 60; ++i) words << QStringLiteral("w%1").arg(i);
        // Sixty words, w0 to w59, in the middle line of three, so the row that grows has ordinary
        // rows on both sides.
        items[1]["product_name"] = words.join(' ').toStdString();
        Json j = documentJson(po, items);
        QStringList notes;
        for (int i = 1; i <= 90; ++i) notes << QStringLiteral("Note line %1").arg(i);
        j["notes"] = notes.join('\n').toStdString();
        PdfProbe pdf(*PoPdfService::buildPdf(read<ProcurementPurchaseOrder>(j), kHeader));
        QCOMPARE(pdf.pages(), 3);  // the notes alone are taller than a page
        const QString raw = pdf.rawText();
        for (const QString& w : words) QVERIFY2(raw.contains(QRegularExpression("\\b" + w + "\\b")), qPrintable(w));
        for (const QString& n : notes) QVERIFY2(raw.contains(n + "\n"), qPrintable(n));
        QVERIFY(pdf.text(1).contains("Note line 1\n") && pdf.text(3).contains("Note line 90"));
        QVERIFY(raw.indexOf("Item 003") < raw.indexOf("Grand Total"));
    }

    void fileNames_data() {
        QTest::addColumn<QString>("reference");  // "<none>": missing
        QTest::addColumn<QString>("name");
        QTest::newRow("slash and blank") << "PO/2025 01" << "PO_2025_01.pdf";
        QTest::newRow("missing") << "<none>" << "PO-17.pdf";
        QTest::newRow("empty") << "" << "PO-17.pdf";
        // Each character here outside ASCII letters, digits, hyphens and underscores becomes one
        // underscore, with no runs merged: É, é and the tab give three. "../../etc" below gives
        // six, so no separator is left to lead out of the folder.
        QTest::newRow("accents and a tab") << "Bon-Été\t7_x" << "Bon-_t__7_x.pdf";
        QTest::newRow("dots and a path") << "../../etc" << "______etc.pdf";
    }
    void fileNames() {
        QFETCH(QString, reference);
        QFETCH(QString, name);
        Json j{{"id", 17}};
        // An absent key and an empty string are separate inputs; both fall back to the id.
        if (reference != "<none>") j["reference_number"] = reference.toStdString();
        QCOMPARE(PoPdfService::fileName(read<ProcurementPurchaseOrder>(j)), name);
    }

    // The export road: the logo from the fake back end in every state, the
    // file in Downloads, the opener handed its link; a second export
    // replaces the file; an unwritable Downloads gives false and opens nothing.
    void exportRoad_data() {
        QTest::addColumn<QString>("logo");  // the route's answer
        // The export succeeds in each row: a logo that cannot be had leaves the document with no
        // image. Of the failures, undecodable bytes are the one kind expected in the log.
        QTest::addColumn<int>("images");
        QTest::addColumn<bool>("logged");  // "Error loading business logo: "
        QTest::newRow("a picture") << "png" << 1 << false;
        QTest::newRow("provided logo only") << "provided" << 1 << false;
        QTest::newRow("no link") << "none" << 0 << false;
        QTest::newRow("404") << "404" << 0 << false;
        QTest::newRow("garbage bytes") << "garbage" << 0 << true;
        QTest::newRow("21 MB") << "huge" << 0 << false;
        QTest::newRow("stall past the time-out") << "stall" << 0 << false;
    }
    void exportRoad() {
        QFETCH(QString, logo);
        QFETCH(int, images);
        QFETCH(bool, logged);
        testsupport::TempEnvironment env;
        testsupport::FakeBackend backend;
        QVERIFY(backend.start());
        // Each row has a path of its own, so a picture cached for one row cannot answer for
        // another.
        const QString path = "/storage/logos/" + QString(QTest::currentDataTag()).replace(' ', '_') + ".png";
        // The route stays a good picture for "png" and "provided", and for "none", where the
        // business has no link to ask with.
        CannedResponse answer = CannedResponse::raw(logoPng(), 200, "image/png");
        if (logo == "404") answer = CannedResponse::json({{"message", "Not found"}}, 404);
        if (logo == "garbage") answer = CannedResponse::raw("this is no picture", 200, "image/png");
        if (logo == "huge") answer = CannedResponse::raw(QByteArray(21 * 1024 * 1024, 'x'), 200, "image/png");
        if (logo == "stall") answer.neverAnswer = true;
        backend.on("GET", path, answer);
        NetworkImageCache::setTimeoutMs(logo == "stall" ? 300 : 0);

        // entities and screen are tied together just by having root as parent; screen is what the
        // export is given.
        QObject root;
        auto* entities = new EntityManagement(&root);
        auto business = std::make_shared<Business>();
        business->name = "Sample Supplies Ltd";
        if (logo == "provided") business->providedLogo = backend.origin() + path;
        else if (logo != "none") business->logo = backend.origin() + path;
        entities->editBusinessModel(business, false);
        QObject screen(&root);

        const QString downloads = env.root() + "/Downloads";
        // Captured by reference in the lookup, so changing this variable later in the test moves
        // the Downloads folder without setting the hook again.
        QString downloadsFolder = downloads;
        DocumentFiles::setFolderLookup([&] { return downloadsFolder; }, [&] { return env.root() + "/Documents"; });
        QStringList opened;
        DocumentFiles::setOpener([&](const QString& link) {
            opened << link;
            return true;
        });
        // The hooks hold references to locals of this function. The guard is declared after those
        // locals, so it clears the hooks before they go, also when a QVERIFY returns early.
        const auto cleanup = qScopeGuard([] {
            DocumentFiles::setFolderLookup({}, {});
            DocumentFiles::setOpener({});
            NetworkImageCache::setTimeoutMs(0);
        });
        testsupport::LoggedLines log(testsupport::LoggedLines::Echo::quiet);
        auto order = read<ProcurementPurchaseOrder>(documentJson(po, itemsJson(po, 5)));
        std::optional<std::pair<bool, QString>> result;
        PoPdfService::exportToPdf(&screen, order, [&](bool written, const QString& error) { result = {written, error}; });
        QVERIFY(!result);  // answered on the event loop, never inside the call
        QVERIFY(testsupport::waitUntil([&] { return result.has_value(); }, testsupport::kStateDeadlineMs, testsupport::DeferredDeletes::run));
        log.stop();
        QVERIFY2(result->first, qPrintable(result->second));
        const QString file = downloads + "/PO_2025_01.pdf";
        QVERIFY(QFile::exists(file));
        QCOMPARE(opened, QStringList{QUrl::fromLocalFile(file).toString()});
        QCOMPARE(imagesIn(file), images);
        QCOMPARE(log.lines().filter("Error loading business logo: ").size(), logged ? 1 : 0);
        QVERIFY(PdfProbe(file).text().contains("SAMPLE SUPPLIES LTD"));
        if (logo != "png") return;

        // A second export replaces the file.
        order.notes = QStringLiteral("Second copy");
        // Without the reset the old value would end the wait below at once, before the second
        // export has written anything.
        result.reset();
        PoPdfService::exportToPdf(&screen, order, [&](bool written, const QString& error) { result = {written, error}; });
        QVERIFY(testsupport::waitUntil([&] { return result.has_value(); }, testsupport::kStateDeadlineMs, testsupport::DeferredDeletes::run));
        QVERIFY(result->first);
        // One name in the folder: the second copy took the place of the first, with no numbered
        // file beside it.
        QCOMPARE(QDir(downloads).entryList(QDir::Files), QStringList{"PO_2025_01.pdf"});
        QVERIFY(PdfProbe(file).text().contains("Second copy"));

        // Downloads cannot be written (a file stands where its parent should be).
        QFile blocker(env.root() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        downloadsFolder = env.root() + "/blocker/Downloads";
        opened.clear();
        result.reset();
        GrnPdfService::exportToPdf(&screen, read<GoodsReceivedNote>(documentJson(grn, itemsJson(grn, 2))),
                                   [&](bool written, const QString& error) { result = {written, error}; });
        QVERIFY(testsupport::waitUntil([&] { return result.has_value(); }, testsupport::kStateDeadlineMs, testsupport::DeferredDeletes::run));
        QVERIFY(!result->first);
        QVERIFY(opened.isEmpty());
        QVERIFY(!QDir(env.root() + "/Documents").exists());  // no second try elsewhere

        // A screen that closes before the answer hears nothing.
        downloadsFolder = downloads;
        bool heard = false;
        auto* gone = new QObject(&root);
        QuotationPdfService::exportToPdf(gone, read<ProcurementQuotation>(documentJson(quotation, itemsJson(quotation, 1))),
                                         [&](bool, const QString&) { heard = true; });
        // This function runs no event loop between the export call and the delete, so the answer
        // cannot have come first; the wait then gives a late one time to show.
        delete gone;
        QTest::qWait(200);
        QVERIFY(!heard);
    }
};

TAVU_TEST_MAIN(TestDocumentPdfs)
}  // namespace test_document_pdfs

#include "test_document_pdfs.moc"
