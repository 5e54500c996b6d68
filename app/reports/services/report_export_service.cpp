/*
 * Builds the sales report PDF from one Input and saves and opens it. exportToPdf calls buildPdf,
 * which draws the summary page and, when there are orders, a ruled table that flows over further
 * pages and ends in a grand total. The drawing helpers share no state beyond the document, whose
 * current y position carries the table from row to row; the summary page works with fixed
 * coordinates instead. Each table row's minimum height comes from calculateDetailsHeight and
 * productsHeight, so those two must stay in step with the blocks exportOrderCells lays out.
 */
#include "reports/services/report_export_service.h"

#include "services_and_utils/money_text.h"

#include "business/business.h"
#include "business_user/business_user.h"
#include "currency/currency_model.h"
#include "documents/document_files.h"
#include "documents/document_pdf_layout.h"
#include "documents/report_figures.h"
#include "order/models/order_product.h"
#include "order/models/order_user.h"
#include "payments/models/payment_model.h"
#include "services_and_utils/support/app_assets.h"
#include "services_and_utils/support/date_service.h"
#include "users/user_model.h"

#include <QDebug>
#include <QFile>

namespace app {

namespace {

using Doc = DocumentPdfLayout;

const QColor kExportPrimary(76, 175, 80);
const QColor kExportPrimaryDark(56, 142, 60);
const QColor kExportHeaderBg(232, 245, 233);
const QColor kExportTextDark(33, 33, 33);
const QColor kExportTextGrey(117, 117, 117);
const QColor kExportAlternateRow(245, 245, 245);
const QColor kExportBorder(189, 189, 189);
const QColor kExportTrophy(255, 193, 7);
const QColor kExportStar(253, 216, 53);

// The name and phone a customer line shows: its member's user, else the
// contact; none without a name.
struct ExportCustomer {
    bool counted = false;  // takes room in the row's height
    QString name;
    QString phone;
};

// The member's user wins over the contact, even when that user's name is empty; the contact is not
// consulted then. `counted` can thus be true with an empty name: calculateDetailsHeight still
// reserves room for such a customer, while exportOrderCells prints nothing for it.
ExportCustomer exportCustomerOf(const OrderUser& u) {
    ExportCustomer c;
    if (u.businessUser && u.businessUser->user) {
        c.counted = true;
        c.name = u.businessUser->user->name;
        c.phone = u.businessUser->user->phoneNumber.value_or(QString());
    } else if (u.contactName) {
        c.counted = true;
        c.name = *u.contactName;
        // A contact's phone is kept only beside a name, because the row skips customers without
        // one.
        if (!c.name.isEmpty()) c.phone = u.contactPhoneNumber.value_or(QString());
    }
    return c;
}

// An insight's label after its mark, drawn as a shape: the embedded fonts
// have no trophy or star glyph.
void exportInsightLabel(Doc& doc, Doc::Mark mark, const QColor& markColour, const QString& label, qreal y,
                        const QFont& font) {
    doc.drawMark(mark, QRectF(0, y + 2, 12, 12), markColour);
    // The label box runs from 16 to 120, which is where the summary page starts the insight's
    // value. Widening one means moving the other.
    doc.drawText(QRectF(16, y, 104, 18), label, font, kExportTextGrey);
}

// Logo at the lower left, 25 high with its proportions kept, and the time right-aligned in a box
// 10 wider than its measured text. A null logo leaves only the time.
void exportFooter(Doc& doc, const QImage& logo, const QDateTime& now) {
    const qreal w = doc.width(), h = doc.height();
    if (!logo.isNull() && logo.height() > 0)
        doc.drawImage(QRectF(0, h - 30, 25.0 * logo.width() / logo.height(), 25), logo);
    const QString text = QStringLiteral("Generated on ") + ReportFigures::footerStamp(now);
    const QFont f = Doc::regular(9);
    const qreal tw = Doc::textWidth(text, f);
    doc.drawText(QRectF(w - tw - 10, h - 15, tw + 10, 15), text, f, kExportTextGrey, Qt::AlignRight);
}

// Draw order matters: the white fill goes down first, then the outline, then the accent strip over
// the left edge, then the text.
void exportSummaryCard(Doc& doc, const QString& label, const QString& value, const QColor& accent, qreal x, qreal y, qreal cw) {
    doc.fillRect(QRectF(x, y, cw, 60), Qt::white);
    doc.strokeRect(QRectF(x, y, cw, 60), QColor(220, 220, 220), 1);
    doc.fillRect(QRectF(x, y, 4, 60), accent);
    doc.drawText(QRectF(x + 15, y + 10, cw - 20, 15), label, Doc::regular(10), kExportTextGrey);
    doc.drawText(QRectF(x + 15, y + 28, cw - 20, 25), value, Doc::bold(18), kExportTextDark);
}

// Everything is placed downwards from `top`, which is 100, or 130 when a customer line is printed
// above the summary heading. No step here starts a new page.
void exportSummaryPage(Doc& doc, const ReportExportService::Input& in) {
    const qreal w = doc.width(), h = doc.height();
    const auto& r = in.report;
    doc.fillRect(QRectF(0, 0, w, 80), kExportPrimary);
    doc.drawText(QRectF(20, 15, w - 40, 30), in.businessName, Doc::bold(22), Qt::white);
    doc.drawText(QRectF(20, 45, w - 40, 20), QStringLiteral("Orders (Sales) Report"), Doc::regular(14), QColor(255, 255, 255, 200));
    doc.drawText(QRectF(20, 62, w - 40, 15),
                 QStringLiteral("Records of ") + ReportFigures::dayRange(in.filter.dateRange.start, in.filter.dateRange.end),
                 Doc::regular(9), QColor(255, 255, 255, 180));
    qreal top = 100;
    if (in.customerName) {
        doc.drawText(QRectF(0, 100, w, 20), QStringLiteral("Customer: ") + *in.customerName, Doc::italic(12), kExportTextGrey);
        top = 130;
    }
    doc.drawText(QRectF(0, top, w, 25), QStringLiteral("Summary"), Doc::bold(16), kExportTextDark);
    const qreal cw = (w - 20) / 2;
    const struct {
        QString label, value;
        QColor accent;
    } cards[] = {
        {QStringLiteral("Total Sales"), ReportFigures::money(r.summary.totalSales, in.currency), kExportPrimary},
        {QStringLiteral("Total Orders"), ReportFigures::count(r.summary.totalOrders), QColor(33, 150, 243)},
        {QStringLiteral("Successful Orders"), ReportFigures::count(r.summary.successfulOrders), QColor(76, 175, 80)},
        {QStringLiteral("Failed Orders"), ReportFigures::count(r.summary.failedOrders), QColor(244, 67, 54)},
        {QStringLiteral("Average Order Value"), ReportFigures::money(r.summary.averageOrderValue, in.currency), QColor(255, 152, 0)},
    };
    // Five cards fill three rows of two, the last slot staying empty. i / 2 is an integer
    // division, so card 4 stands on the left at top + 30 + 150.
    for (int i = 0; i < 5; ++i)
        exportSummaryCard(doc, cards[i].label, cards[i].value, cards[i].accent, i % 2 == 0 ? 0 : cw + 20, top + 30 + 75 * (i / 2), cw);

    // The third card row ends at top + 240, which leaves 35 before the next heading. Without a
    // customer line y starts at 375, with one at 405.
    qreal y = top + 275;
    if (r.hasInsights()) {
        doc.drawText(QRectF(0, y, w, 25), QStringLiteral("Performance Insights"), Doc::bold(16), kExportTextDark);
        y += 30;
        const QFont label = Doc::regular(11), value = Doc::bold(11);
        if (r.bestPerformer) {
            exportInsightLabel(doc, Doc::Mark::trophy, kExportTrophy, QStringLiteral("Best Performer: "), y, label);
            const qreal used = doc.drawText(QRectF(120, y, w - 120, 18),
                                            r.bestPerformer->employeeName + QStringLiteral(" - ") +
                                                ReportFigures::money(r.bestPerformer->totalSales, in.currency),
                                            value, kExportTextDark);
            // At least 22 per line; a long name that wraps pushes the next insight down by its
            // drawn height plus 4.
            y += std::max<qreal>(22, used + 4);
        }
        if (r.mostBoughtProduct) {
            exportInsightLabel(doc, Doc::Mark::star, kExportStar, QStringLiteral("Top Product: "), y, label);
            const qreal used = doc.drawText(QRectF(120, y, w - 120, 18),
                                            r.mostBoughtProduct->productName + QStringLiteral(" - ") +
                                                ReportFigures::count(r.mostBoughtProduct->quantitySold) + QStringLiteral(" units sold"),
                                            value, kExportTextDark);
            y += std::max<qreal>(22, used + 4);
        }
        y += 15;
    }
    // The table is left out when less than 150 remains below y. Heading and header band take 52
    // and five unwrapped rows of 18 take 90, together 142.
    if (!r.topProducts.isEmpty() && y < h - 150) {
        doc.drawText(QRectF(0, y, w, 25), QStringLiteral("Top Products"), Doc::bold(16), kExportTextDark);
        doc.fillRect(QRectF(0, y + 30, w, 20), kExportHeaderBg);
        const QFont title = Doc::bold(10), cell = Doc::regular(10);
        doc.drawText(QRectF(10, y + 34, 200, 16), QStringLiteral("Product"), title);
        doc.drawText(QRectF(220, y + 34, 80, 16), QStringLiteral("Qty Sold"), title);
        doc.drawText(QRectF(310, y + 34, 150, 16), QStringLiteral("Revenue"), title);
        qreal rowY = y + 52;
        for (int i = 0; i < r.topProducts.size() && i < 5; ++i) {
            const auto& p = r.topProducts[i];
            // A long name wraps and its row grows; the page holds five rows at most.
            const qreal rh = std::max<qreal>(18, Doc::textHeight(p.productName, cell, 200) + 2);
            // The stripe is drawn before the row's text so that it lies underneath it.
            if (i % 2 == 1) doc.fillRect(QRectF(0, rowY, w, rh), kExportAlternateRow);
            doc.drawText(QRectF(10, rowY + 3, 200, 16), p.productName, cell);
            // When the entry is not readable, its name still shows but quantity and revenue stay
            // blank instead of printing figures.
            if (p.readable()) {
                doc.drawText(QRectF(220, rowY + 3, 80, 16), ReportFigures::count(p.quantitySold), cell);
                doc.drawText(QRectF(310, rowY + 3, 150, 16), ReportFigures::money(p.totalRevenue, in.currency), cell);
            }
            rowY += rh;
        }
    }
}

// Builds the five cells of one order row. Their x positions and widths (5/20, 35/160, 205/170,
// 385/50, 445/60) repeat those of the columns in exportOrdersPages, so a change has to be made in
// both places.
QList<Doc::Cell> exportOrderCells(int number, const OrderModel& o, const QString& reportCurrency) {
    const QString currency = MoneyText::currency(o.currency ? o.currency->code : QString(), reportCurrency);
    // Used for the amounts inside the details and products cells, which go by this order's
    // currency. The discount and amount cells print bare figures, the report's currency being
    // passed to the amount column's title.
    const auto priced = [&currency](double v) { return MoneyText::of(v, currency, MoneyText::Format{0, true, false}); };
    Doc::Cell no{5, 20, 5, {{QString::number(number), Doc::bold(8), kExportTextDark, 15}}};
    Doc::Cell details{35, 160, 5, {}};
    // An order whose creation time cannot be parsed simply has no date line; the sale ID then
    // comes first.
    if (auto when = DateService::parseToLocal(o.createdAt))
        details.blocks.append({ReportFigures::orderStamp(*when), Doc::regular(8), kExportTextDark, 12, 12});
    // The order number is preferred, then the database id; with neither, the label stands alone.
    const QString saleId = o.orderNumber ? *o.orderNumber : (o.id ? QString::number(*o.id) : QString());
    details.blocks.append({QStringLiteral("Sale ID: ") + saleId, Doc::regular(7), kExportTextGrey, 10, 12});
    if (!o.orderUsers.isEmpty()) {
        // Only the first customer actually printed gets the gap of 4 above it. It is cleared after
        // the name check, so a skipped nameless customer does not use it up.
        qreal gap = 4;
        for (const OrderUser& u : o.orderUsers) {
            const ExportCustomer c = exportCustomerOf(u);
            if (c.name.isEmpty()) continue;
            details.blocks.append({QStringLiteral("Name: ") + c.name, Doc::bold(8), kExportTextDark, 10, 10, gap});
            gap = 0;
            if (!c.phone.isEmpty()) details.blocks.append({c.phone, Doc::regular(7), kExportTextGrey, 10, 10});
            // A payment without an amount counts as no payment here, so the customer's own total
            // is used. If that is missing too, the line is left out rather than shown as zero.
            std::optional<double> paid = u.payment && u.payment->amount ? u.payment->amount : u.total;
            if (paid)
                details.blocks.append({QStringLiteral("Amount paid: ") + priced(*paid),
                                       Doc::regular(7), kExportPrimaryDark, 10, 10});
        }
    } else {
        details.blocks.append({QStringLiteral("Details: Walk-in Customer."), Doc::regular(7), kExportTextGrey, 10, 10});
    }
    if (o.notes && !o.notes->isEmpty())
        details.blocks.append({QStringLiteral("Notes: ") + *o.notes, Doc::regular(7), kExportTextGrey, 20, 20, 4});

    Doc::Cell products{205, 170, 5, {}};
    if (o.orderProducts.isEmpty())
        products.blocks.append({QStringLiteral("No products"), Doc::regular(7), kExportTextGrey, 12});
    // Missing values do not drop a line: quantity and price fall back to 0 and the name to
    // "Unknown Product".
    for (const OrderProduct& line : o.orderProducts)
        products.blocks.append({QString::number(line.quantity.value_or(0)) + QLatin1Char(' ') +
                                    line.productName().value_or(QStringLiteral("Unknown Product")) + QStringLiteral(" at ") +
                                    priced(line.price.value_or(0)) +
                                    QStringLiteral(" each"),
                                Doc::regular(7), kExportTextDark, 22, 14});
    // Zero, negative and missing discounts all print a grey dash; only a positive one shows as a
    // red figure.
    const double discount = o.discount.value_or(0);
    Doc::Cell disc{385, 50, 5, {{discount > 0 ? ReportFigures::money(discount) : QStringLiteral("-"), Doc::regular(8),
                                 discount > 0 ? QColor(244, 67, 54) : kExportTextGrey, 15}}};
    Doc::Cell amount{445, 60, 5, {{ReportFigures::money(o.grandTotal.value_or(0)), Doc::bold(8), kExportPrimaryDark, 15}}};
    return {no, details, products, disc, amount};
}

// Lays out the order table on a page of its own, apart from the summary. The caller skips this for
// an empty order list, so no table with only a header appears.
void exportOrdersPages(Doc& doc, const ReportExportService::Input& in) {
    const qreal w = doc.width();
    doc.newPage();
    doc.drawText(QRectF(0, 0, w, 25), QStringLiteral("Orders List (%1 orders)").arg(in.orders.size()), Doc::bold(16), kExportTextDark);
    Doc::Table table;
    table.columns = {{QStringLiteral("No."), 5, 20},
                     {QStringLiteral("Details"), 35, 160},
                     {QStringLiteral("Products"), 205, 170},
                     {QStringLiteral("Discount"), 385, 50},
                     {MoneyText::titled(QStringLiteral("Amt"), in.currency), 445, 60}};
    table.headerFont = Doc::bold(9);
    table.headerFill = kExportPrimary;
    table.alternateFill = kExportAlternateRow;
    table.outline = kExportBorder;
    table.bottomPadding = 2;
    // The header band is drawn by hand for this first page and then registered for the pages that
    // follow. The bottom limit keeps rows clear of the lowest 60, where the footer stands on the
    // last page.
    doc.setY(35);
    doc.drawTableHeader(table);
    doc.repeatTableHeader(table);
    doc.setBottomLimit(doc.height() - 60);
    double sum = 0;
    for (int i = 0; i < in.orders.size(); ++i) {
        const OrderModel& o = in.orders[i];
        // The tallest part decides. One contact, no notes and three products give 74 for the
        // details and 52 for the products, so the row gets at least 74; with six products the 94
        // of the product list wins.
        const qreal minHeight = std::max({ReportExportService::calculateDetailsHeight(o), ReportExportService::productsHeight(o), qreal(25)});
        doc.drawTableRow(table, i, exportOrderCells(i + 1, o, in.currency), minHeight);
        // An order without a grand total adds 0, matching the figure its row shows.
        sum += o.grandTotal.value_or(0);
    }
    // The total row never runs off the page.
    doc.ensureSpace(25);
    // Read y only after ensureSpace, which may have moved to a new page; a value taken earlier
    // could point to the old page's bottom.
    const qreal y = doc.y();
    doc.fillRect(QRectF(0, y, w, 25), kExportPrimary);
    doc.drawText(QRectF(5, y + 6, 100, 15), QStringLiteral("GRANDTOTAL"), Doc::bold(9), Qt::white);
    // Same x and width as the amount column, so the total stands under the figures it adds up.
    doc.drawText(QRectF(445, y + 6, 60, 15), ReportFigures::money(sum), Doc::bold(9), Qt::white);
    doc.advance(25);
}

}  // namespace

// A null business, a missing name and an empty name all give "Business", so the band has a heading
// in each case.
QString ReportExportService::businessNameOf(const Business* business) {
    return business && business->name && !business->name->isEmpty() ? *business->name : QStringLiteral("Business");
}

QString ReportExportService::currencyOf(const Business* business) {
    return MoneyText::currencyOf(business);
}

QImage ReportExportService::loadLogo() {
    const QString path = assetPath(QStringLiteral("assets/images/korvo_logo.png"));
    QImage logo;
    // A missing file and one that cannot be decoded are treated alike: logged, then a null image.
    // The report still goes out, as the footer tests for a null logo.
    if (!QFile::exists(path) || !logo.load(path)) {
        qDebug().noquote() << QStringLiteral("Error loading logo: cannot read ") + path;
        return {};
    }
    return logo;
}

// Works from counts and does not measure text. A walk-in order takes 40 + 10 = 50, or 74 with
// notes; an order with two counted customers takes 34 + 60 + 10 = 104.
qreal ReportExportService::calculateDetailsHeight(const OrderModel& order) {
    qreal h = 0;
    if (order.orderUsers.isEmpty()) {
        h = 40;
    } else {
        h = 34;
        // Uses `counted`, not the name, so each counted customer adds 30 whether or not a name
        // gets printed.
        for (const OrderUser& u : order.orderUsers)
            if (exportCustomerOf(u).counted) h += 30;
    }
    if (order.notes && !order.notes->isEmpty()) h += 24;
    return h + 10;
}

// 14 for each product line plus 10 of padding: four lines give 66. An empty list gives 25, room
// for the "No products" line.
qreal ReportExportService::productsHeight(const OrderModel& order) {
    return order.orderProducts.isEmpty() ? 25 : 14.0 * order.orderProducts.size() + 10;
}

// Both lambdas refer to the caller's input, which outlives the render call. That matters for the
// footer, since it can still run for the last page after the content lambda has returned.
std::optional<QByteArray> ReportExportService::buildPdf(const Input& input, QString* error) {
    DocumentPdfLayout::Options options;
    options.pageNumbers = input.pageNumbers;
    options.title = QStringLiteral("Orders (Sales) Report");
    return DocumentPdfLayout::render(
        [&input](Doc& doc, QString*) {
            // The footer on the summary page and on the last page only.
            doc.setFooter([&input](Doc& d, int page, int, bool last) {
                // Pages are counted from 1. A report without orders has a single page that is both
                // first and last, and it still gets one footer.
                if (page == 1 || last) exportFooter(d, input.logo, input.now);
            });
            exportSummaryPage(doc, input);
            if (!input.orders.isEmpty()) exportOrdersPages(doc, input);
            return true;
        },
        options, error);
}

// Returns false when layout or saving fails. Once the file is written the result is true, and a
// failed opening is only logged.
bool ReportExportService::exportToPdf(const Input& input, QString* savedPath) {
    QString why;
    const auto bytes = buildPdf(input, &why);
    if (!bytes) {
        qDebug().noquote() << QStringLiteral("Error exporting PDF: ") + why;
        return false;
    }
    // The name uses the same input.now as the footer, so the file and its printed time agree.
    const auto path = DocumentFiles::save(*bytes, DocumentFiles::timedName(QStringLiteral("sales_report_"), input.now));
    if (!path) return false;
    // Set before the file is opened, so the caller has the path even when no application takes it.
    if (savedPath) *savedPath = *path;
    // The file is written: that is the export. Whether an application took
    // it the person is told by DocumentFiles.
    if (!DocumentFiles::open(*path)) qDebug().noquote() << QStringLiteral("Error exporting PDF: the file could not be handed to the opener");
    return true;
}

}  // namespace app
