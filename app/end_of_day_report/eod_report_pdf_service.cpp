/*
 * Draws one day's report as a PDF, then saves the file and opens it. exportToPdf calls buildPdf,
 * which passes DocumentPdfLayout::render a callback that creates an EODPdfWriter and runs its
 * build(). That method sets the page limit, the new-page handler and the footer first, then draws
 * the header and the wanted sections in page order. The sections share one cursor, held by the
 * layout: each reserves room, draws at the cursor and moves it on, so the order of calls is the
 * order on paper. The report data is only read.
 */
#include "end_of_day_report/eod_report_pdf_service.h"

#include "services_and_utils/money_text.h"

#include "documents/document_files.h"
#include "documents/document_pdf_layout.h"
#include "documents/report_figures.h"
#include "reports/services/report_export_service.h"
#include "services_and_utils/support/app_settings.h"

#include <QDebug>

#include <exception>

namespace app {

// _primaryColor and _indigoColor hold the same value but colour different parts: the first the
// header band and stock transfers, the second the summary and custom order titles. Changing one
// alone makes those parts differ.
const QColor EODReportPdfService::_primaryColor(0x3F, 0x51, 0xB5);
const QColor EODReportPdfService::_indigoColor(0x3F, 0x51, 0xB5);
const QColor EODReportPdfService::_greenColor(0x4C, 0xAF, 0x50);
const QColor EODReportPdfService::_redColor(0xF4, 0x43, 0x36);
const QColor EODReportPdfService::_blueColor(0x21, 0x96, 0xF3);
const QColor EODReportPdfService::_orangeColor(0xFF, 0x98, 0x00);
const QColor EODReportPdfService::_tealColor(0x00, 0x96, 0x88);
const QColor EODReportPdfService::_amberColor(0xFF, 0xA0, 0x00);
const QColor EODReportPdfService::_purpleColor(0x9C, 0x27, 0xB0);
const QColor EODReportPdfService::_textDark(0x21, 0x21, 0x21);
const QColor EODReportPdfService::_textGrey(0x75, 0x75, 0x75);
const QColor EODReportPdfService::_alternateRow(0xF5, 0xF5, 0xF5);
const QColor EODReportPdfService::_lightBg(0xFA, 0xFA, 0xFA);
const QColor EODReportPdfService::_white(0xFF, 0xFF, 0xFF);

namespace {

using Doc = DocumentPdfLayout;
using S = EODReportPdfService;

constexpr qreal kW = Doc::kWidth;    // 535
constexpr qreal kH = Doc::kHeight;   // 782
// 782 - 50 = 732. The footer's rule lies at 752, so 20 units stay free between the body and the
// footer.
constexpr qreal kLimit = kH - 50;    // the body never goes below this
// Also tells tableRow that a page is still empty, so the new-page handler and that test must use
// the same value.
constexpr qreal kNewPageTop = 10;

// One line of a payment breakdown, already filtered by what the business accepts and ready to
// draw.
struct EODPaymentMethodRow {
    QString label;
    int64_t count = 0;
    double amount = 0;
    QColor color;
};

// One export's drawing: the fonts, the cursor on the shared layout and the
// primitives every section is drawn with.
class EODPdfWriter {
public:
    // Dereferences in.data without a test, so buildPdf has to turn away a null report first. Apart
    // from the currency code the writer holds only references, and must not outlive the input or
    // the layout.
    EODPdfWriter(Doc& doc, const S::Input& in) : doc_(doc), in_(in), d_(*in.data), code_(in.business.currency) {}

    void build() {
        doc_.setBottomLimit(kLimit);
        // A new page starts 10 below the top; no header, title or band repeats.
        doc_.setContinuation([](Doc& d) { d.setY(kNewPageTop); });
        const QString host = AppSettings::current().webHost();
        // The host is captured by value and drawFooter is static, so the handler does not depend
        // on this writer, a temporary in buildPdf that may be gone by the time a footer is drawn.
        doc_.setFooter([host](Doc& d, int page, int count, bool) { drawFooter(d, host, page, count); });
        doc_.setY(0);
        drawHeader();
        // The header leaves the cursor at 85, so the first section starts at 100.
        doc_.advance(15);
        const EODReportPreferences& p = in_.preferences;
        const auto& st = d_.stockTransfers;
        // A section needs both its switch and something to show; the summary alone is drawn even
        // when its figures are all zero. The drawing methods rely on these tests: several take the
        // first element of a list or dereference an optional without checking again.
        if (p.showSummary) section([this] { drawSummarySection(); });
        if (p.showTopProducts && !d_.topProducts.isEmpty()) section([this] { drawProductsSection(); });
        if (p.showTopStaff && !d_.topStaff.isEmpty()) section([this] { drawStaffSection(); });
        // Decided by the total alone: with a total of 0, neither categories nor expense items are
        // printed.
        if (p.showExpenses && d_.expenses.total > 0) section([this] { drawExpensesSection(); });
        if (p.showCustomOrders && d_.customOrders && d_.customOrders->hasData()) section([this] { drawCustomOrdersSection(); });
        if (p.showStockTransfers && (st.incomingCount > 0 || st.outgoingCount > 0)) section([this] { drawStockTransfersSection(); });
        // Unpaid orders make sense only where paying later is allowed, so the business setting
        // overrides the user's switch.
        if (in_.business.payLaterAllowed() && p.showPendingOrders && !d_.pendingOrders.isEmpty())
            section([this] { drawPendingOrdersSection(); });
        // Last on the page, so it is called directly, without the gap that section() adds.
        if (p.showMarginAnalysis && d_.marginAnalysis && d_.marginAnalysis->hasCostPriceData) drawMarginSection();
    }

private:
    // ---- primitives, as thin calls onto the layout ----
    qreal y() const { return doc_.y(); }
    // Call this before taking coordinates from y(), because it may move the cursor to a new page.
    // A block that ends exactly on the limit still fits: at 660 a need of 72 reaches 732 and
    // stays, while 73 starts a new page.
    void _ensureSpace(qreal needed) {
        if (doc_.y() + needed > kLimit) _addNewPage();
    }
    void _addNewPage() { doc_.newPage(); }
    void _drawSectionTitle(const QString& title, const QColor& color) {
        doc_.fillRect(QRectF(0, y(), 4, 18), color);
        // drawText's result is used as the height taken. A one-line title of 18 advances 25, the
        // figure the sections reserve; a title that wraps to 36 advances 43, so what follows does
        // not overlap it.
        const qreal used = doc_.drawText(QRectF(10, y(), kW - 10, 18), title, Doc::bold(14), color);
        doc_.advance(std::max<qreal>(25, used + 7));
    }
    void _drawSubSectionTitle(const QString& title, const QColor& color) {
        const qreal used = doc_.drawText(QRectF(0, y(), kW, 14), title, Doc::bold(10), color);
        // A one-line heading of 14 advances 18, the amount drawOwedBlock counts for it.
        doc_.advance(std::max<qreal>(18, used + 4));
    }
    // Leaves the cursor alone so that boxes can stand side by side; the caller advances once after
    // the last one. The subtitle is normally the currency code, since the value is printed without
    // it.
    void _drawStatBox(const QRectF& box, const QString& label, const QString& value, const std::optional<QString>& subtitle,
                      const QColor& color) {
        doc_.fillRect(box, S::_lightBg);
        doc_.strokeRect(box, color, 1);
        doc_.fillRect(QRectF(box.left(), box.top(), 4, box.height()), color);
        const qreal w = box.width() - 16;
        doc_.drawText(QRectF(box.left() + 10, box.top() + 8, w, 12), label, Doc::regular(8), S::_textGrey);
        doc_.drawText(QRectF(box.left() + 10, box.top() + 22, w, 20), value, Doc::bold(14), S::_textDark);
        if (subtitle) doc_.drawText(QRectF(box.left() + 10, box.top() + 38, w, 12), *subtitle, Doc::regular(8), color);
    }
    void _drawHighlightRow(const QString& left, const QString& right, const QColor& color) {
        // A copy is made translucent, about 12 percent opaque, so the text can still use the full
        // colour.
        QColor band = color;
        band.setAlpha(30);
        doc_.fillRect(QRectF(0, y(), kW, 28), band);
        doc_.drawText(QRectF(10, y() + 7, kW / 2, 15), left, Doc::bold(10), color);
        doc_.drawText(QRectF(kW / 2, y() + 7, kW / 2 - 10, 15), right, Doc::bold(10), color, Qt::AlignRight);
        // A band of 28 and a gap of 3; drawOwedBlock counts on this 31.
        doc_.advance(31);
    }
    void _drawInfoRow(const QString& label, const QString& value, const QColor& labelColor) {
        doc_.fillRect(QRectF(0, y(), kW, 26), QColor(0xFA, 0xFA, 0xFA));
        doc_.drawText(QRectF(10, y() + 6, kW / 2, 14), label, Doc::regular(9), labelColor);
        doc_.drawText(QRectF(kW / 2, y() + 6, kW / 2 - 10, 14), value, Doc::bold(10), S::_textDark, Qt::AlignRight);
        // A row of 26 and a gap of 3, matching the 29 reserved for the average order value.
        doc_.advance(29);
    }

    // For places that state the currency once nearby, such as a box subtitle or the note under the
    // staff table; money() is for figures that stand alone.
    QString amount(double v) const { return S::_formatNumber(v); }
    QString money(double v) const { return MoneyText::of(v, code_, MoneyText::report()); }
    // 1 gives "1 order"; 0 and 2 give "0 orders" and "2 orders".
    static QString orders(int64_t n) { return QString::number(n) + (n == 1 ? QStringLiteral(" order") : QStringLiteral(" orders")); }

    // The gap is added here and not in the sections, so it also follows one that returns early. It
    // may push the cursor past the limit: a section ending at 725 leaves it at 740, and the next
    // section's own space check then starts a new page.
    template <class F>
    void section(F draw) {
        draw();
        doc_.advance(15);
    }

    // A table row: a new page first when the row (its check height above its
    // step) does not fit; `decorate` draws what is not text at the row's top.
    void tableRow(const Doc::Table& table, int index, const QList<Doc::Cell>& cells, qreal step, qreal check,
                  const std::function<void(qreal top, qreal height)>& decorate = {}) {
        const qreal rh = doc_.rowHeight(cells, step, table);
        // Rows usually pass a step of 20 and a check of 22, which keeps 2 spare units. At 710 a
        // row of 20 reaches 732 and fits; at 711 it moves to the next page. The second test keeps
        // a row taller than a whole page from leaving a blank page when it already stands at the
        // top.
        if (y() + rh + (check - step) > kLimit && y() > kNewPageTop) _addNewPage();
        // Runs after any page change, so top is the row's final position, and before the text, so
        // fills lie beneath it.
        if (decorate) decorate(y(), rh);
        doc_.drawTableRow(table, index, cells, step);
    }
    // A cell with a single piece of text. x is measured from the left edge of the body and top
    // from the top of the row.
    static Doc::Cell cell(qreal x, qreal width, qreal top, const QString& text, const QFont& font, const QColor& color,
                          Qt::Alignment align = Qt::AlignLeft, qreal box = 15) {
        return Doc::Cell{x, width, top, {{text, font, color, box, -1, 0, align}}};
    }
    // Holds only the look of the rows. It has no columns, because each cell carries its own x and
    // width; those numbers have to agree by hand with the columns given to headerBand.
    static Doc::Table rowsTable(const QColor& shading, qreal padding) {
        Doc::Table t;
        t.alternateFill = shading;
        t.bottomPadding = padding;
        return t;
    }
    // Uses a table of its own, apart from the one for the rows. Its height of 22 with no gap after
    // it is the 22 that the sections include in their space checks.
    void headerBand(const QColor& fill, const QList<Doc::Column>& columns) {
        Doc::Table t;
        t.columns = columns;
        t.headerFont = Doc::bold(9);
        t.headerFill = fill;
        t.headerText = S::_textDark;
        t.headerHeight = 22;
        t.titleTop = 5;
        t.titleHeight = 15;
        t.gapAfterHeader = 0;
        doc_.drawTableHeader(t);
    }

    // ---- header and footer ----
    void drawHeader() {
        // The header is placed at fixed coordinates from the top of the page, not at the cursor,
        // so it belongs on the first page only.
        doc_.fillRect(QRectF(0, 0, kW, 75), S::_primaryColor);
        const bool logo = !in_.logo.isNull();
        if (logo) doc_.drawImage(QRectF(15, 15, 44, 44), in_.logo);
        // A logo ends at 15 + 44 = 59, so the text starts at 70; without one it moves left to 15.
        // The width shrinks by the same amount, which keeps the right edge 10 units inside the
        // band.
        const qreal a = logo ? 70 : 15;
        doc_.drawText(QRectF(a, 15, kW - 10 - a, 25), QStringLiteral("End of Day Report"), Doc::bold(20), S::_white);
        const QColor soft(255, 255, 255, 200);
        doc_.drawText(QRectF(a, 38, kW - 10 - a, 15), in_.business.name.value_or(QStringLiteral("Business")).toUpper(),
                      Doc::regular(10), soft);
        doc_.drawText(QRectF(0, 55, kW - 15, 15), ReportFigures::format(d_.selectedDate, QStringLiteral("dddd, dd MMMM yyyy")),
                      Doc::regular(9), soft, Qt::AlignRight);
        doc_.setY(85);
    }
    static void drawFooter(Doc& d, const QString& host, int page, int count) {
        // Half a unit thick and centred on kH - 30, hence the quarter unit taken off the top.
        d.fillRect(QRectF(0, kH - 30 - 0.25, kW, 0.5), QColor(0xC8, 0xC8, 0xC8));
        d.drawText(QRectF(0, kH - 22, kW - 60, 12),
                   QStringLiteral("Generated by Devid Avererud Adurave  \u2022  ") + host, Doc::regular(8), S::_textGrey);
        // The page text needs the total, so a count of 0 leaves it out and the rest of the footer
        // stays.
        if (count > 0)
            d.drawText(QRectF(0, kH - 22, kW, 12), QStringLiteral("Page %1 of %2").arg(page).arg(count), Doc::regular(8),
                       S::_textGrey, Qt::AlignRight);
    }

    // ---- sections ----
    QList<EODPaymentMethodRow> methodRows(EODOrderGroup g) const {
        const EODSummaryStats& s = d_.summary;
        const EODReportBusiness& b = in_.business;
        QList<EODPaymentMethodRow> rows;
        // A method the business has switched off gets no row, whatever its figures; one that is
        // switched on is listed even at zero.
        auto add = [&](bool on, const char* label, EODPaymentMethod m, const QColor& c) {
            if (on) rows.append({QLatin1String(label), s.countBy(g, m), s.amountBy(g, m), c});
        };
        // This is the printed order and may differ from the enum's, since figures are looked up by
        // enumerator, not by position.
        add(b.cash, "Cash", EODPaymentMethod::cash, S::_greenColor);
        add(b.mobileMoney, "Mobile Money", EODPaymentMethod::mobileMoney, S::_orangeColor);
        add(b.entityWallets, "Customer Wallets", EODPaymentMethod::entityWallet, S::_blueColor);
        add(b.bank, "Bank / Card", EODPaymentMethod::bank, S::_tealColor);
        add(b.externalPayment, "External Payment", EODPaymentMethod::externalPayment, QColor(0x9C, 0x27, 0xB0));
        return rows;
    }
    // Must equal what drawPaymentBreakdown advances, as drawOwedBlock reserves room with it. Three
    // rows give 60 + 8 + 5 = 73; no rows draw nothing and take 0.
    static qreal breakdownHeight(int rows) { return rows == 0 ? 0 : 20.0 * rows + 8 + 5; }

    void drawPaymentBreakdown(EODOrderGroup g) {
        const QList<EODPaymentMethodRow> rows = methodRows(g);
        if (rows.isEmpty()) return;
        const qreal h = 20.0 * rows.size() + 8;
        _ensureSpace(h + 5);  // never broken inside
        doc_.fillRect(QRectF(0, y(), kW, h), QColor(0xFA, 0xFA, 0xFC));
        for (int k = 0; k < rows.size(); ++k) {
            const EODPaymentMethodRow& r = rows[k];
            // Four units of padding above the first line and four below the last make up the 8 in
            // h. The cursor stays put during the loop, so line k = 1 starts 24 below it.
            const qreal top = y() + 4 + 20.0 * k;
            doc_.fillRect(QRectF(10, top + 4, 8, 8), r.color);
            doc_.drawText(QRectF(24, top + 2, 130, 14), r.label, Doc::regular(9), S::_textGrey);
            doc_.drawText(QRectF(kW - 160, top + 2, 30, 14), QString::number(r.count), Doc::bold(9), S::_textGrey, Qt::AlignRight);
            doc_.drawText(QRectF(kW - 120, top + 2, 115, 14), money(r.amount), Doc::bold(9), S::_textDark, Qt::AlignRight);
        }
        doc_.advance(h + 5);
    }

    void drawOwedBlock(const QString& title, const QColor& color, int64_t count, double amountOwed, EODOrderGroup g) {
        // The heading, its highlight row and its breakdown stay together.
        _ensureSpace(std::max<qreal>(80, 5 + 18 + 31 + 3 + breakdownHeight(methodRows(g).size())));
        doc_.advance(5);
        _drawSubSectionTitle(title, color);
        _drawHighlightRow(orders(count), money(amountOwed), color);
        doc_.advance(3);
        drawPaymentBreakdown(g);
    }

    void drawSummarySection() {
        const EODSummaryStats& s = d_.summary;
        // The title's 25 and the boxes' 65, so the title is not left alone at the foot of a page.
        _ensureSpace(25 + 65);
        _drawSectionTitle(QStringLiteral("Summary"), S::_indigoColor);
        // (535 - 12) / 2 = 261.5 each; the second box starts at 273.5 and ends at the right edge.
        const qreal bw = (kW - 12) / 2;
        _drawStatBox(QRectF(0, y(), bw, 55), QStringLiteral("Completed Orders"), QString::number(s.completedCount), std::nullopt,
                     S::_greenColor);
        _drawStatBox(QRectF(bw + 12, y(), bw, 55), QStringLiteral("Total Order Revenue"), amount(s.totalRevenue), code_, S::_blueColor);
        doc_.advance(65);
        if (s.completedCount > 0) drawPaymentBreakdown(EODOrderGroup::completed);
        // An average of 0 means there is nothing to average, so the row is left out.
        if (s.averageOrderValue > 0) {
            _ensureSpace(29 + 5);
            _drawInfoRow(QStringLiteral("Average Order Value"), money(s.averageOrderValue), QColor(0x64, 0x64, 0x64));
            doc_.advance(5);
        }
        // What follows concerns unpaid orders only, so it is skipped as a whole where paying later
        // is not allowed, even if the figures are not zero.
        if (!in_.business.payLaterAllowed()) return;
        if (s.newPendingTodayCount > 0)
            drawOwedBlock(QStringLiteral("New Unpaid Orders"), S::_orangeColor, s.newPendingTodayCount, s.newPendingTodayAmount,
                          EODOrderGroup::newPending);
        if (s.debtsCollectedCount > 0)
            drawOwedBlock(QStringLiteral("Debts Cleared"), S::_tealColor, s.debtsCollectedCount, s.debtsCollectedAmount,
                          EODOrderGroup::debtsCollected);
        if (s.debtsLostCount > 0) {
            // The block uses 45 of these 50: a gap of 5, the box of 35 and 5 beneath it.
            _ensureSpace(50);
            doc_.advance(5);
            // Taken after the advance, since the box stores its position and would not follow the
            // cursor.
            const QRectF box(0, y(), kW, 35);
            doc_.fillRect(box, QColor(0xFF, 0xEB, 0xEE));
            doc_.strokeRect(box, S::_redColor, 1.5);
            doc_.fillRect(QRectF(0, y(), 4, 35), S::_redColor);
            doc_.drawText(QRectF(12, y() + 5, 150, 15), QStringLiteral("Lost Revenue"), Doc::bold(10), S::_redColor);
            doc_.drawText(QRectF(kW - 200, y() + 5, 90, 15), orders(s.debtsLostCount), Doc::bold(9), S::_redColor, Qt::AlignRight);
            doc_.drawText(QRectF(kW - 110, y() + 5, 100, 15), money(s.debtsLostAmount), Doc::bold(10), S::_redColor, Qt::AlignRight);
            doc_.drawText(QRectF(12, y() + 20, 200, 12), QStringLiteral("Defaulted or cancelled"), Doc::regular(8), S::_redColor);
            doc_.advance(40);
        }
    }

    QList<Doc::Cell> productCells(int i, const EODTopProduct& p) const {
        static const QColor ranks[] = {QColor(0xFF, 0xA0, 0x00), QColor(0x9E, 0x9E, 0x9E), QColor(0x8D, 0x6E, 0x63)};
        // i counts from 0, so the printed rank is i + 1. Only the first three ranks have a colour
        // of their own, and the i < 3 test also keeps the index inside the array.
        QList<Doc::Cell> cells{
            cell(8, 20, 4, QString::number(i + 1), Doc::bold(9), i < 3 ? ranks[i] : S::_textGrey),
            cell(30, 180, 4, p.name, Doc::regular(9), S::_textDark),
            cell(kW - 170, 35, 4, QStringLiteral("x") + QString::number(p.quantitySold), Doc::bold(9), S::_amberColor, Qt::AlignHCenter),
            p.marginPercent ? cell(kW - 130, 40, 4, ReportFigures::percent(*p.marginPercent, 0), Doc::bold(9),
                                   S::marginColor(*p.marginPercent), Qt::AlignHCenter)
                            : cell(kW - 130, 40, 4, QStringLiteral("-"), Doc::regular(9), S::_textGrey, Qt::AlignHCenter),
            cell(kW - 85, 80, 4, money(p.totalRevenue), Doc::regular(9), S::_textDark, Qt::AlignRight)};
        return cells;
    }

    void drawProductsSection() {
        const Doc::Table rows = rowsTable(S::_alternateRow, 4);
        // The first row is built early to measure it, as a long product name can make it taller,
        // and is then reused for row 0. The list must not be empty; build() sees to that.
        const QList<Doc::Cell> first = productCells(0, d_.topProducts.first());
        // Title, header band and first row stay together. A row of 20 makes 25 + 22 + 20 + 2 = 69,
        // so 80 applies; a row of 40 makes 89 and takes over.
        _ensureSpace(std::max<qreal>(80, 25 + 22 + doc_.rowHeight(first, 20, rows) + 2));
        _drawSectionTitle(QStringLiteral("Products Sold"), S::_amberColor);
        headerBand(QColor(0xFF, 0xF8, 0xE1), {{QStringLiteral("#"), 8, 20},
                                             {QStringLiteral("Product"), 30, 180},
                                             {QStringLiteral("Qty"), kW - 170, 35, Qt::AlignHCenter},
                                             {QStringLiteral("Margin"), kW - 130, 40, Qt::AlignHCenter},
                                             {QStringLiteral("Revenue"), kW - 85, 80, Qt::AlignRight}});
        for (int i = 0; i < d_.topProducts.size(); ++i)
            tableRow(rows, i, i == 0 ? first : productCells(i, d_.topProducts[i]), 20, 22);
    }

    QList<Doc::Cell> staffCells(int i, const EODTopStaff& s, bool wallets) const {
        QList<Doc::Cell> cells{cell(8, 20, 4, QString::number(i + 1), Doc::regular(9), S::_textGrey),
                               cell(28, 100, 4, s.name, Doc::regular(9), S::_textDark),
                               cell(130, 40, 4, QString::number(s.orderCount), Doc::regular(9), S::_textGrey, Qt::AlignHCenter)};
        // With wallets there are six columns and the amounts go without a currency; without them
        // there are four and sales carry it. The columns in drawStaffSection branch on the same
        // flag and must use the same positions.
        if (wallets) {
            cells << cell(175, 75, 4, amount(s.totalSales), Doc::regular(9), S::_greenColor, Qt::AlignRight)
                  << cell(255, 75, 4, amount(s.walletDeposits), Doc::regular(9), S::_blueColor, Qt::AlignRight)
                  << cell(kW - 80, 75, 4, amount(s.walletReductions), Doc::regular(9), S::_redColor, Qt::AlignRight);
        } else {
            cells << cell(kW - 90, 85, 4, money(s.totalSales), Doc::regular(9), S::_greenColor, Qt::AlignRight);
        }
        return cells;
    }

    void drawStaffSection() {
        const bool wallets = in_.business.entityWallets;
        const Doc::Table rows = rowsTable(S::_alternateRow, 4);
        const QList<Doc::Cell> first = staffCells(0, d_.topStaff.first(), wallets);
        _ensureSpace(std::max<qreal>(80, 25 + 22 + doc_.rowHeight(first, 20, rows) + 2));
        _drawSectionTitle(QStringLiteral("Staff Activity"), S::_purpleColor);
        QList<Doc::Column> columns{{QStringLiteral("#"), 8, 20}, {QStringLiteral("Name"), 28, 100},
                                   {QStringLiteral("Orders"), 130, 40, Qt::AlignHCenter}};
        if (wallets)
            columns << Doc::Column{QStringLiteral("Sales"), 175, 75, Qt::AlignRight}
                    << Doc::Column{QStringLiteral("Deposits"), 255, 75, Qt::AlignRight}
                    << Doc::Column{QStringLiteral("Reductions"), kW - 80, 75, Qt::AlignRight};
        else
            columns << Doc::Column{QStringLiteral("Sales"), kW - 90, 85, Qt::AlignRight};
        headerBand(QColor(0xF3, 0xE5, 0xF5), columns);
        for (int i = 0; i < d_.topStaff.size(); ++i)
            tableRow(rows, i, i == 0 ? first : staffCells(i, d_.topStaff[i], wallets), 20, 22);
        // Only the wallet layout prints bare amounts, so only it needs this note.
        if (wallets) {
            _ensureSpace(2 + 14);
            doc_.advance(2);
            doc_.drawText(QRectF(0, y(), kW, 12), QStringLiteral("All amounts in ") + code_, Doc::regular(8), S::_textGrey, Qt::AlignRight);
            doc_.advance(14);
        }
    }

    // The name, then its category in grey after it inside the same box; when
    // both do not fit one line the category goes under the name.
    QList<Doc::Cell> expenseCells(const EODExpenseItem& e) const {
        // 535 - 140 = 395, which ends the name box at 403, clear of the amount that starts at 435.
        const qreal boxWidth = kW - 140;
        const QFont nameFont = Doc::regular(9), categoryFont = Doc::regular(8);
        QList<Doc::Cell> cells;
        if (e.categoryName) {
            const QString category = QStringLiteral("(") + *e.categoryName + QLatin1Char(')');
            const qreal nameWidth = Doc::textWidth(e.name, nameFont);
            const qreal categoryWidth = Doc::textWidth(category, categoryFont);
            // A name 200 wide with a category of 60 needs 264 and shares the line, the category
            // starting at 8 + 200 + 4 = 212. A name of 350 needs 414, more than 395, so both go
            // into one cell as two stacked texts and the row grows taller.
            if (nameWidth + 4 + categoryWidth <= boxWidth) {
                cells << cell(8, nameWidth + 1, 3, e.name, nameFont, S::_textDark, Qt::AlignLeft, 14)
                      << cell(8 + nameWidth + 4, boxWidth - nameWidth - 4, 4, category, categoryFont, S::_textGrey, Qt::AlignLeft, 14);
            } else {
                cells << Doc::Cell{8, boxWidth, 3,
                                   {{e.name, nameFont, S::_textDark, 14, 0, 0}, {category, categoryFont, S::_textGrey, 12, 0, 0}}};
            }
        } else {
            cells << cell(8, boxWidth, 3, e.name, nameFont, S::_textDark, Qt::AlignLeft, 14);
        }
        cells << cell(kW - 100, 95, 3, money(e.amount), Doc::bold(9), S::_redColor, Qt::AlignRight, 14);
        return cells;
    }

    void drawExpensesSection() {
        const EODExpensesSummary& e = d_.expenses;
        _ensureSpace(std::max<qreal>(80, 25 + 7 + 16 + 20));
        _drawSectionTitle(QStringLiteral("Expenses"), S::_redColor);
        // Steps back up to put the total on the title's line. The title moved the cursor 25 down,
        // so -18 leaves it 7 below the title's top, and the following 22 brings it to 29.
        doc_.advance(-18);
        doc_.drawText(QRectF(0, y(), kW, 15), money(e.total), Doc::bold(11), S::_redColor, Qt::AlignRight);
        doc_.advance(22);
        if (!e.categoryBreakdown.isEmpty()) {
            // The heading and one single-line category row, so the heading does not end a page on
            // its own.
            _ensureSpace(16 + 18);
            doc_.drawText(QRectF(0, y(), kW, 14), QStringLiteral("By Category"), Doc::bold(9), S::_textGrey);
            doc_.advance(16);
            const Doc::Table plain = rowsTable(QColor(), 2);
            for (const auto& [name, value] : e.categoryBreakdown) {
                const QList<Doc::Cell> cells{cell(14, kW - 120, 1, name, Doc::regular(9), S::_textDark, Qt::AlignLeft, 14),
                                             cell(kW - 100, 95, 1, money(value), Doc::bold(9), S::_redColor, Qt::AlignRight, 14)};
                // Index 0 is passed for each row and the shading is an invalid colour, so this
                // list is not striped. The square takes x 0 to 8 and the name starts at 14.
                tableRow(plain, 0, cells, 16, 18, [this](qreal top, qreal) { doc_.fillRect(QRectF(0, top + 3, 8, 8), S::_redColor); });
            }
            doc_.advance(5);
        }
        if (!e.topExpenses.isEmpty()) {
            const Doc::Table rows = rowsTable(QColor(0xFF, 0xEB, 0xEE), 3);
            const QList<Doc::Cell> first = expenseCells(e.topExpenses.first());
            // The added 2 is the same spare room that tableRow asks for with a step of 18 and a
            // check of 20, so the first item follows its heading on the same page.
            _ensureSpace(16 + doc_.rowHeight(first, 18, rows) + 2);
            doc_.drawText(QRectF(0, y(), kW, 14), QStringLiteral("Expense Items"), Doc::bold(9), S::_textGrey);
            doc_.advance(16);
            for (int i = 0; i < e.topExpenses.size(); ++i) tableRow(rows, i, i == 0 ? first : expenseCells(e.topExpenses[i]), 18, 20);
        }
    }

    void drawCustomOrdersSection() {
        const EODCustomOrdersSummary& c = *d_.customOrders;
        _ensureSpace(std::max<qreal>(100, 25 + 57));
        _drawSectionTitle(QStringLiteral("Custom Orders"), S::_indigoColor);
        // Three boxes with two gaps of 10: (535 - 20) / 3 is about 171.7.
        const qreal bw = (kW - 20) / 3;
        _drawStatBox(QRectF(0, y(), bw, 45), QStringLiteral("Active Custom Orders"), QString::number(c.activeCount), std::nullopt,
                     S::_indigoColor);
        _drawStatBox(QRectF(bw + 10, y(), bw, 45), QStringLiteral("Payments Today"), amount(c.paymentsToday), code_, S::_greenColor);
        _drawStatBox(QRectF(2 * (bw + 10), y(), bw, 45), QStringLiteral("Expenses Today"), amount(c.expensesToday), code_, S::_redColor);
        doc_.advance(57);
        if (c.recentActivity.isEmpty()) return;
        _ensureSpace(16 + 22);
        doc_.drawText(QRectF(0, y(), kW, 14), QStringLiteral("Recent Activity"), Doc::bold(9), S::_textDark);
        doc_.advance(16);
        const Doc::Table rows = rowsTable(QColor(), 6);
        // At most five entries are printed, however many the answer holds.
        for (int i = 0; i < c.recentActivity.size() && i < 5; ++i) {
            const EODCustomOrderItem& a = c.recentActivity[i];
            // Types other than these two, including the default "unknown", are drawn in indigo.
            const QColor color = a.type == u"payment" ? S::_greenColor : a.type == u"expense" ? S::_redColor : S::_indigoColor;
            QList<Doc::Cell> cells{cell(12, 180, 4, a.customOrderName, Doc::bold(9), S::_textDark, Qt::AlignLeft, 14)};
            // A missing description or amount leaves its place blank; the other cells do not
            // shift, as each has a fixed x.
            if (a.description) cells << cell(200, 180, 4, *a.description, Doc::regular(9), S::_textGrey, Qt::AlignLeft, 14);
            if (a.amount) cells << cell(385, kW - 5 - 385, 4, money(*a.amount), Doc::bold(9), color, Qt::AlignRight, 14);
            // The table's own shading is off, so the stripe is painted here on every second row, 2
            // units shorter than the row. It comes before the coloured bar, which it would
            // otherwise cover.
            tableRow(rows, i, cells, 22, 22, [this, i, color](qreal top, qreal height) {
                if (i % 2 == 1) doc_.fillRect(QRectF(0, top, kW, height - 2), S::_alternateRow);
                doc_.fillRect(QRectF(0, top + 4, 4, 12), color);
            });
        }
    }

    void drawStockTransfersSection() {
        const EODStockTransfersSummary& s = d_.stockTransfers;
        // 25 + 50 = 75, so the minimum of 80 decides.
        _ensureSpace(std::max<qreal>(80, 25 + 50));
        _drawSectionTitle(QStringLiteral("Stock Transfers"), S::_primaryColor);
        const qreal bw = (kW - 12) / 2;
        _drawStatBox(QRectF(0, y(), bw, 50), QStringLiteral("Incoming (") + QString::number(s.incomingCount) + QLatin1Char(')'),
                     amount(s.incomingValue), code_, S::_greenColor);
        _drawStatBox(QRectF(bw + 12, y(), bw, 50), QStringLiteral("Outgoing (") + QString::number(s.outgoingCount) + QLatin1Char(')'),
                     amount(s.outgoingValue), code_, S::_redColor);
        doc_.advance(50);
    }

    void drawPendingOrdersSection() {
        const Doc::Table rows = rowsTable(S::_alternateRow, 4);
        // Title, band and one row at its check height make 69, so 80 applies. The row is not
        // measured first as in the product table, because it holds no free text.
        _ensureSpace(std::max<qreal>(80, 25 + 22 + 22));
        _drawSectionTitle(QStringLiteral("Pending Orders (") + QString::number(d_.pendingOrders.size()) + QLatin1Char(')'), S::_amberColor);
        headerBand(QColor(0xFF, 0xF8, 0xE1), {{QStringLiteral("Order #"), 10, 80}, {QStringLiteral("Amount"), kW - 100, 90, Qt::AlignRight}});
        for (int i = 0; i < d_.pendingOrders.size(); ++i) {
            const OrderModel& o = d_.pendingOrders[i];
            // An order without an id prints a bare "#", and one without a total prints as 0.
            tableRow(rows, i,
                     {cell(10, 80, 4, QStringLiteral("#") + (o.id ? QString::number(*o.id) : QString()), Doc::regular(9), S::_textDark),
                      cell(kW - 100, 90, 4, money(o.grandTotal.value_or(0)), Doc::regular(9), S::_amberColor, Qt::AlignRight)},
                     20, 22);
        }
    }

    void drawMarginSection() {
        const EODMarginAnalysis& m = *d_.marginAnalysis;
        // 25 + 60 + 55 = 140 covers the whole section, which therefore needs no further checks and
        // stays on one page.
        _ensureSpace(std::max<qreal>(120, 25 + 60 + 55));
        _drawSectionTitle(QStringLiteral("Margin Analysis"), S::_greenColor);
        const qreal bw = (kW - 12) / 2;
        _drawStatBox(QRectF(0, y(), bw, 50), QStringLiteral("Revenue"), amount(m.totalRevenue), code_, S::_primaryColor);
        _drawStatBox(QRectF(bw + 12, y(), bw, 50), QStringLiteral("Cost"), amount(m.totalCost), code_, S::_redColor);
        doc_.advance(60);
        // Fixed before drawing so that the fill and the border share one rectangle; the 55
        // advanced afterwards is its height of 45 and a gap of 10.
        const QRectF band(0, y(), kW, 45);
        doc_.fillRect(band, QColor(0xE8, 0xF5, 0xE9));
        doc_.strokeRect(band, S::_greenColor, 2);
        doc_.drawText(QRectF(12, y() + 6, 100, 14), QStringLiteral("Gross Profit"), Doc::regular(10), S::_textGrey);
        doc_.drawText(QRectF(12, y() + 22, 200, 20), money(m.grossProfit), Doc::bold(14), S::_greenColor);
        doc_.drawText(QRectF(0, y() + 18, kW - 12, 18), ReportFigures::percent(m.marginPercentage, 1) + QStringLiteral(" margin"),
                      Doc::bold(11), S::_greenColor, Qt::AlignRight);
        doc_.advance(55);
    }

    Doc& doc_;
    const S::Input& in_;
    const EODReportData& d_;
    QString code_;
};

}  // namespace

// Created on the first call; the language guarantees that this happens once, even with several
// threads.
EODReportPdfService& EODReportPdfService::instance() {
    static EODReportPdfService service;
    return service;
}

QString EODReportPdfService::_formatNumber(std::optional<double> value) { return ReportFigures::money(value); }

// The bounds belong to the better colour: 30 is green, 29.9 and 15 are orange, and 14.9 or a loss
// is red.
QColor EODReportPdfService::marginColor(double percent) {
    return percent >= 30 ? _greenColor : percent >= 15 ? _orangeColor : _redColor;
}

// A null image is acceptable here: drawHeader then leaves the logo out and moves its text left.
QImage EODReportPdfService::loadLogo() { return ReportExportService::loadLogo(); }

// Built from the report's day, not the time of export: 5 March 2024 gives eod_report_20240305.pdf,
// and a second export of that day asks for the same name.
QString EODReportPdfService::fileName(const EODReportData& data) {
    return QStringLiteral("eod_report_") + ReportFigures::format(data.selectedDate, QStringLiteral("yyyyMMdd")) + QStringLiteral(".pdf");
}

std::optional<QByteArray> EODReportPdfService::buildPdf(const Input& input, QString* error) {
    // The writer binds a reference to *input.data, so a missing report has to end here.
    if (!input.data) {
        if (error) *error = QStringLiteral("no report");
        return std::nullopt;
    }
    DocumentPdfLayout::Options options;
    options.countPages = input.pageNumbers;
    options.title = QStringLiteral("End of Day Report");
    return DocumentPdfLayout::render(
        [&input](Doc& doc, QString*) {
            // A new writer for each call, so no state carries over from one run of the callback to
            // another. It keeps references into input, which the lambda captures by reference as
            // well.
            EODPdfWriter(doc, input).build();
            return true;
        },
        options, error);
}

// True means that the file was saved. savedPath may be null and is written only once the file
// exists, so after a failure it still holds the caller's old value.
bool EODReportPdfService::exportToPdf(const Input& input, QString* savedPath) {
    try {
        QString why;
        const auto bytes = buildPdf(input, &why);
        if (!bytes) {
            qDebug().noquote() << QStringLiteral("Error exporting EOD PDF: ") + why;
            return false;
        }
        // input.data can be dereferenced here, because buildPdf returns nothing for a null report
        // and that case has already left the function.
        const auto path = DocumentFiles::save(*bytes, fileName(*input.data));
        if (!path) return false;
        if (savedPath) *savedPath = *path;
        // The file is written; whether an application took it is not the export's outcome.
        if (!DocumentFiles::open(*path, input.tellWhere)) qDebug().noquote() << QStringLiteral("EOD PDF written but not opened: ") + *path;
        return true;
    } catch (const std::exception& e) {
        qDebug().noquote() << QStringLiteral("Error exporting EOD PDF: ") + QString::fromUtf8(e.what());
        return false;
    }
}

}  // namespace app
