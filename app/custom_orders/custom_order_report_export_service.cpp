/*
 * Turns one order and its lists into a PDF, saves it, opens it and reports the outcome.
 * exportToPdf copies its arguments into an Input and defers the work to the event loop, where
 * buildPdf has DocumentPdfLayout::render call back into a short-lived ReportWriter. The writer
 * draws from top to bottom through the layout's cursor: the summary first, then a table section
 * for each list that is not empty. A section starts with beginTable, which sets the column
 * positions that cell and row read, and ends by clearing the repeated header. A figure that could
 * not be read stays an empty optional all the way to the page, where words replace the number.
 */
#include "custom_orders/custom_order_report_export_service.h"

#include "services_and_utils/money_text.h"

#include "business/business_service.h"
#include "documents/document_files.h"
#include "documents/document_pdf_layout.h"
#include "documents/report_figures.h"
#include "payments/models/payment_display.h"
#include "payments/models/payment_method.h"
#include "reports/services/report_export_service.h"
#include "services_and_utils/payment_status_poller.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <exception>

namespace app {

// One palette for the whole report. Red marks expenses and losses, green marks money received and
// profits, and orange marks payments not counted as paid and status changes, so a changed value
// shows in the boxes, the table bands and the row text together.
const QColor CustomOrderReportExportService::_primaryColor(63, 81, 181);
const QColor CustomOrderReportExportService::_primaryDark(48, 63, 159);
const QColor CustomOrderReportExportService::_greenColor(76, 175, 80);
const QColor CustomOrderReportExportService::_redColor(244, 67, 54);
const QColor CustomOrderReportExportService::_textDark(33, 33, 33);
const QColor CustomOrderReportExportService::_textGrey(117, 117, 117);
const QColor CustomOrderReportExportService::_borderColor(189, 189, 189);
const QColor CustomOrderReportExportService::_alternateRow(245, 245, 245);
const QColor CustomOrderReportExportService::_orange(255, 152, 0);
const QColor CustomOrderReportExportService::_infoFill(232, 234, 246);
const QColor CustomOrderReportExportService::_statFill(250, 250, 250);
const QColor CustomOrderReportExportService::_progressTrack(224, 224, 224);

namespace custom_order_report_cpp {

using S = CustomOrderReportExportService;
using Doc = DocumentPdfLayout;
constexpr qreal kW = Doc::kWidth;
constexpr qreal kH = Doc::kHeight;
// The footer's logo starts at kH - 30 and its text at kH - 15, so stopping here leaves 30 points
// clear between the last row and the footer.
constexpr qreal kRowsEnd = kH - 60;  // 722: no row runs below this

// Missing and empty text both print "-", so a cell never looks as if it had been forgotten.
QString dash(const std::optional<QString>& text) { return text && !text->isEmpty() ? *text : QStringLiteral("-"); }

// Prints the stamp as it is held, with no change of time zone here; a missing or invalid one gives
// "-".
QString cellStamp(const std::optional<QDateTime>& t) {
    return t && t->isValid() ? ReportFigures::format(*t, QStringLiteral("dd MMM, HH:mm")) : QStringLiteral("-");
}

// Expenses carry their creation time as text, while payments and updates hold a QDateTime, so only
// the expenses table needs this step. ISO form is tried first, then the form with a blank between
// date and time; text that fits neither gives none, which cellStamp prints as "-".
std::optional<QDateTime> stampOf(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return std::nullopt;
    QDateTime t = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!t.isValid()) t = QDateTime::fromString(*text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return t.isValid() ? std::optional<QDateTime>(t) : std::nullopt;
}

// At most one column of a table may have width 0: beginTable gives such a column everything the
// fixed ones leave, so two of them would overlap or run off the page.
struct Column {
    QString title;
    qreal width = 0;  // 0: the rest of the width
};

// Holds the layout and the input by reference, so both must outlive build(). The table members
// describe the section being drawn and are replaced by the next beginTable, so sections cannot be
// interleaved.
class ReportWriter {
public:
    ReportWriter(Doc& doc, const S::Input& in) : d_(doc), in_(in), code_(in.currency) {}

    void build() {
        // The limit and the footer are set before anything is drawn, so they hold from the first
        // page on. The summary is drawn even when all three lists are empty, and an empty list
        // gets no page of its own.
        d_.setBottomLimit(kRowsEnd);
        d_.setContinuation({});
        // The last page's footer is drawn after this writer is gone: it keeps its own copies.
        d_.setFooter([logo = in_.logo, now = in_.now](Doc& d, int, int, bool) { drawFooter(d, logo, now); });
        summaryPage();
        if (!in_.expenses.isEmpty()) expensesPages();
        if (!in_.payments.isEmpty()) paymentsPages();
        if (!in_.updates.isEmpty()) timelinePages();
    }

private:
    // An amount that did not read says so rather than print a zero.
    QString amount(std::optional<double> v) const { return v ? ReportFigures::money(v) : PaymentDisplay::unreadableAmount(); }
    // Adds the currency code, which amount() leaves out because the stat boxes print it on a line
    // of their own and the expenses table has it in a column title. The callers here check that
    // there is a value first.
    QString money(std::optional<double> v) const { return MoneyText::of(v, code_, MoneyText::Format{0, true, false}); }

    // Static on purpose: the footer callback can run after the writer is destroyed, so it must not
    // reach any member.
    static void drawFooter(Doc& d, const QImage& logo, const QDateTime& now) {
        d.drawText(QRectF(0, kH - 15, kW - 5, 15), QStringLiteral("Generated on ") + ReportFigures::footerStamp(now), Doc::regular(9),
                   S::_textGrey, Qt::AlignRight);
        // Scales the logo to 25 points high and keeps its proportions: 200 by 100 pixels becomes
        // 50 by 25. The height test keeps the division from meeting zero.
        if (!logo.isNull() && logo.height() > 0) d.drawImage(QRectF(0, kH - 30, 25.0 * logo.width() / logo.height(), 25), logo);
    }

    // ---- the summary page ----
    void summaryPage() {
        const QString name = in_.businessName;
        // A one-line name keeps the minimum of 30. If the name wraps to a height of 60, extra is
        // 30: the band becomes 110 high, the subtitle moves from 45 to 75 and the content starts
        // at 150 instead of 120.
        const qreal nameHeight = std::max<qreal>(30, Doc::textHeight(name, Doc::bold(22), kW - 40));
        const qreal extra = nameHeight - 30;  // a long name pushes the band down, never out
        d_.fillRect(QRectF(0, 0, kW, 80 + extra), S::_primaryColor);
        d_.drawText(QRectF(20, 15, kW - 40, nameHeight), name, Doc::bold(22), Qt::white);
        d_.drawText(QRectF(20, 45 + extra, kW - 40, 20), QStringLiteral("Custom Order Report"), Doc::regular(14), QColor(255, 255, 255, 200));
        d_.drawText(QRectF(20, 62 + extra, kW - 40, 15), ReportFigures::format(in_.now, QStringLiteral("dd MMMM yyyy, HH:mm")),
                    Doc::regular(9), QColor(255, 255, 255, 180));
        d_.setY(120 + extra);
        infoSection();
        d_.advance(20);
        financialSummary();
    }

    static Doc::TextBlock text(const QString& t, const QFont& f, const QColor& c, qreal box) { return {t, f, c, box, -1, 0}; }

    void infoSection() {
        const CustomOrderModel& o = in_.order;
        d_.drawText(QRectF(0, d_.y(), kW, 20), QStringLiteral("Custom Order Information"), Doc::bold(14), S::_primaryDark);
        d_.advance(25);
        auto field = [](qreal x, qreal width, const QString& label, const QString& value, const QColor& color) {
            return Doc::Cell{x, width, 10,
                             {text(label, Doc::regular(9), S::_textGrey, 14), text(value, Doc::bold(11), color, 16)}};
        };
        // The three known values match in exact lower case; any other status is printed as
        // received, so a new one still shows, and an empty one gives "-".
        QString status = QStringLiteral("-");
        if (o.status == u"ongoing") status = QStringLiteral("Ongoing");
        else if (o.status == u"completed") status = QStringLiteral("Completed");
        else if (o.status == u"failed") status = QStringLiteral("Failed");
        else if (!o.status.isEmpty()) status = o.status;
        QList<Doc::Cell> cells{field(15, 200, QStringLiteral("Custom Order Name"), dash(o.name), S::_textDark),
                               field(250, 100, QStringLiteral("Status"), status, S::_textDark)};
        // Left out altogether when there is no total worth, rather than shown as "-".
        if (o.totalWorth) cells.append(field(380, 150, QStringLiteral("Total Worth"), money(o.totalWorth), S::_primaryDark));
        Doc::Table box;
        box.outline = S::_borderColor;
        box.outlineWidth = 0.5;
        box.bottomPadding = 6;
        if (o.description && !o.description->isEmpty()) {
            // Measures the cells gathered so far without bottom padding, so the description can
            // start 10 points under the tallest of them. A measured height of 72 puts it at 82,
            // while a short one keeps it at 50. This must come before the description cell is
            // appended, or that cell would be measured too.
            Doc::Table bare;
            bare.bottomPadding = 0;
            const qreal top = std::max<qreal>(50, d_.rowHeight(cells, 0, bare) + 10);  // below a name that wraps
            cells.append(Doc::Cell{15, kW - 30, top,
                                   {text(QStringLiteral("Description"), Doc::regular(9), S::_textGrey, 14),
                                    text(*o.description, Doc::regular(10), S::_textDark, 30)}});
        }
        // 100 and 70 are minimum heights, with and without a description; longer text makes the
        // box grow.
        d_.drawTableRow(box, 0, cells, o.description ? 100 : 70, S::_infoFill);
    }

    void statBox(const QRectF& r, const QString& label, const QString& value, const QColor& accent) {
        d_.fillRect(r, S::_statFill);
        d_.strokeRect(r, accent, 1);
        d_.fillRect(QRectF(r.left(), r.top(), 4, r.height()), accent);
        // The text starts 10 points in, clear of the 4-point accent strip, and ends 6 points
        // before the right edge.
        const qreal x = r.left() + 10, w = r.width() - 16;
        d_.drawText(QRectF(x, r.top() + 8, w, 12), label, Doc::regular(8), S::_textGrey);
        // A value too wide for the box (the words of one that did not read) is set smaller, on one line.
        int size = 14;
        while (size > 7 && Doc::textWidth(value, Doc::bold(size)) > w) --size;
        d_.drawText(QRectF(x, r.top() + 22, w, 20), value, Doc::bold(size), S::_textDark);
        d_.drawText(QRectF(x, r.top() + 38, w, 12), code_, Doc::regular(8), accent);
    }

    // The second return value of this page's figures is their state: each is an optional, and an
    // empty one is worded by amount() instead of being taken as zero.
    void financialSummary() {
        const CustomOrderModel& o = in_.order;
        // The figures of the order's overview tab; one that did not read is said.
        const std::optional<double> received = o.receivedFigure();
        const std::optional<double> expenses = o.expensesFigure();
        const std::optional<double> result = o.resultFigure();
        // Also guards the division below: without a total worth above zero there is no ratio, and
        // the progress part is left out.
        const bool progress = o.totalWorth && *o.totalWorth > 0;
        // Reserves the whole block at once so the boxes and the bar stay on one page: the boxes
        // end at 25 + 55 = 80 and the bar at 113 + 12 = 125. Change these together with the
        // offsets below. y is read afterwards because reserving may move to a new page.
        d_.ensureSpace(progress ? 125 : 80);
        const qreal y = d_.y();
        d_.fillRect(QRectF(0, y, 4, 18), S::_primaryDark);
        d_.drawText(QRectF(10, y, kW - 10, 20), QStringLiteral("Financial Summary"), Doc::bold(14), S::_primaryDark);
        // Three boxes with two gaps of 10: the third starts at 2 * (b + 10) and ends exactly at
        // kW.
        const qreal b = (kW - 20) / 3;
        statBox(QRectF(0, y + 25, b, 55), QStringLiteral("Payments Received"), amount(received), S::_greenColor);
        statBox(QRectF(b + 10, y + 25, b, 55), QStringLiteral("Total Expenses"), amount(expenses), S::_redColor);
        if (result)
            statBox(QRectF(2 * (b + 10), y + 25, b, 55), *result >= 0 ? QStringLiteral("Profit") : QStringLiteral("Loss"),
                    amount(std::abs(*result)), *result >= 0 ? S::_greenColor : S::_redColor);
        else
            statBox(QRectF(2 * (b + 10), y + 25, b, 55), QStringLiteral("Profit / Loss"), amount(std::nullopt), S::_textGrey);
        d_.setY(y + 80);
        if (!progress) return;
        // 150 received of 200 gives 0.75, printed as 75.0%. Receiving 250 of 200 is held at
        // 100.0%, so the bar cannot run past its track, and a negative sum is held at 0.
        // Unreadable receipts give 0 for the bar only; the text says they did not read.
        const double ratio = received ? std::clamp(*received / *o.totalWorth, 0.0, 1.0) : 0.0;
        d_.drawText(QRectF(0, y + 95, kW, 15),
                    QStringLiteral("Payment Collection Progress: ") +
                        (received ? QString::number(ratio * 100, 'f', 1) + QLatin1Char('%') : PaymentDisplay::unreadableAmount()),
                    Doc::regular(10), S::_textDark);
        d_.fillRect(QRectF(0, y + 113, kW, 12), S::_progressTrack);
        if (ratio > 0) d_.fillRect(QRectF(0, y + 113, kW * ratio, 12), S::_greenColor);
        d_.setY(y + 125);
    }

    // ---- the table pages ----
    void beginTable(const QString& title, const QList<Column>& columns, const QColor& color) {
        // Cleared before the page break, so a header left from an earlier table cannot appear
        // above this section's title.
        d_.setContinuation({});
        d_.newPage();
        d_.drawText(QRectF(0, 0, kW, 25), title, Doc::bold(16), S::_textDark);
        // Starts from a fresh Table, so no columns of the previous section remain when the new
        // ones are appended.
        table_ = Doc::Table();
        table_.headerFont = Doc::bold(9);
        table_.headerFill = color;
        table_.headerText = Qt::white;
        table_.headerHeight = 22;
        table_.titleTop = 5;
        table_.titleHeight = 14;
        table_.gapAfterHeader = 2;
        table_.alternateFill = S::_alternateRow;
        table_.outline = S::_borderColor;
        table_.outlineWidth = 0.5;
        // A one-line row is 20 points high, whatever the face's line height.
        table_.bottomPadding = std::max<qreal>(0, 20 - 5 - Doc::textHeight(QStringLiteral("X"), Doc::regular(8), 100));
        // Positions and widths are kept beside the table's own columns because cell() places body
        // text from them, with the same inset of 5 on each side as the titles; changing one inset
        // alone would misalign the body and its header.
        xs_.clear();
        widths_.clear();
        // The fixed widths are summed first, since the flexible column needs the full sum. In the
        // expenses table they come to 360, and Amount takes kW - 360.
        qreal fixed = 0;
        for (const Column& c : columns) fixed += c.width;
        qreal x = 0;
        for (const Column& c : columns) {
            const qreal w = c.width > 0 ? c.width : kW - fixed;
            xs_.append(x);
            widths_.append(w);
            table_.columns.append({c.title, x + 5, w - 10, Qt::AlignLeft});
            x += w;
        }
        d_.setY(35);
        d_.drawTableHeader(table_);
        // Registered after the first header is drawn, and in force until the section clears it.
        d_.repeatTableHeader(table_);  // rows go on at 24 under the band on a new page
    }

    // Valid only after beginTable, and column must be an index into the list given there.
    Doc::Cell cell(int column, const QString& t, const QFont& font, const QColor& color) const {
        return Doc::Cell{xs_[column] + 5, widths_[column] - 10, 5, {text(t, font, color, 12)}};
    }

    // position is the entry's index in its list, not a count of rows drawn, so a skipped entry
    // still uses up its position.
    void row(int position, const QList<Doc::Cell>& cells) { d_.drawTableRow(table_, position, cells, 20); }

    // A total with an amount that did not read is no total: it says so.
    void totalBand(const QString& label, qreal labelWidth, std::optional<double> total, const QColor& color) {
        d_.ensureSpace(25);  // a band that does not fit goes to the next page
        const qreal y = d_.y();
        d_.fillRect(QRectF(0, y, kW, 25), color);
        d_.drawText(QRectF(5, y + 6, labelWidth, 15), label, Doc::bold(9), Qt::white);
        d_.drawText(QRectF(0, y + 6, kW - 5, 15), total ? money(total) : PaymentDisplay::unreadableAmount(), Doc::bold(9),
                    Qt::white, Qt::AlignRight);
        d_.advance(25);
    }

    void expensesPages() {
        const auto& list = in_.expenses;
        beginTable(QStringLiteral("Expenses (%1)").arg(list.size()),
                   {{QStringLiteral("No."), 25}, {QStringLiteral("Date & Time"), 90}, {QStringLiteral("Name"), 145},
                    {QStringLiteral("Category"), 100}, {MoneyText::titled(QStringLiteral("Amount"), code_), 0}},
                   S::_redColor);
        // Starts at zero and becomes empty at the first amount that did not read; the test before
        // adding keeps it empty. 10, unreadable, 5 therefore ends with no total, not 15.
        std::optional<double> total = 0.0;
        const QFont f = Doc::regular(8);
        for (int i = 0; i < list.size(); ++i) {
            // With three entries and the second one empty, the title says 3 and the rows are
            // numbered 1 and 3. Such an entry does not touch the total either.
            if (!list[i].expense) continue;  // counted and numbered, not drawn
            const Expense& e = *list[i].expense;
            QString categories = QStringLiteral("-");
            if (e.expenseCategories) {
                QStringList names;
                for (const ExpenseCategory& c : *e.expenseCategories)
                    if (c.name) names << *c.name;
                categories = names.join(QStringLiteral(", "));
            }
            row(i, {cell(0, QString::number(i + 1), f, S::_textDark), cell(1, cellStamp(stampOf(e.createdAt)), f, S::_textDark),
                    cell(2, dash(e.name), f, S::_textDark), cell(3, categories, f, S::_textGrey),
                    cell(4, amount(e.amount), f, S::_redColor)});
            if (total) total = e.amount ? std::optional<double>(*total + *e.amount) : std::nullopt;
        }
        totalBand(QStringLiteral("TOTAL EXPENSES"), 150, total, S::_redColor);
        // Cleared only after the total band, so a band that moves to a new page still comes under
        // the repeated header.
        d_.setContinuation({});
    }

    void paymentsPages() {
        const auto& list = in_.payments;
        beginTable(QStringLiteral("Payments Received (%1)").arg(list.size()),
                   {{QStringLiteral("No."), 25}, {QStringLiteral("Date & Time"), 90}, {QStringLiteral("Method"), 65},
                    {QStringLiteral("Payment Ref"), 100}, {QStringLiteral("Notes / Payer"), 85}, {QStringLiteral("Status"), 55},
                    {QStringLiteral("Amount"), 0}},
                   S::_greenColor);
        std::optional<double> total = 0.0;
        const QFont f = Doc::regular(8);
        for (int i = 0; i < list.size(); ++i) {
            if (!list[i].payment) continue;
            const PaymentModel& p = *list[i].payment;
            // One reading of a payment's status everywhere: "successful" or "completed", any case.
            const bool paid = p.status && PaymentStatusPoller::countsAsPaid(*p.status);
            QString who = QStringLiteral("-");
            // Shows the first that is not empty, in this order: notes, payer's name, payer's
            // phone. The braced list copies the three and compiles only while they share one type.
            for (const auto& part : {p.notes, p.payerName, p.payerPhone})
                if (part && !part->isEmpty()) {
                    who = *part;
                    break;
                }
            row(i, {cell(0, QString::number(i + 1), f, S::_textDark), cell(1, cellStamp(p.createdAt), f, S::_textDark),
                    cell(2, p.paymentMethod ? dash(p.paymentMethod->name) : QStringLiteral("-"), f, S::_textDark),
                    cell(3, dash(p.paymentReference), f, S::_textDark), cell(4, who, f, S::_textGrey),
                    cell(5, dash(p.status), f, paid ? S::_greenColor : S::_orange),
                    cell(6, amount(p.amount), f, paid ? S::_textDark : S::_orange)});
            // Only paid entries count: 100 paid and 50 pending give a total of 100, though both
            // rows are listed. An unreadable amount voids the total only if its payment is paid.
            if (paid && total) total = p.amount ? std::optional<double>(*total + *p.amount) : std::nullopt;
        }
        totalBand(QStringLiteral("TOTAL PAYMENTS RECEIVED"), 200, total, S::_greenColor);
        d_.setContinuation({});
    }

    void timelinePages() {
        const auto& list = in_.updates;
        beginTable(QStringLiteral("Timeline (%1)").arg(list.size()),
                   {{QStringLiteral("No."), 25}, {QStringLiteral("Date & Time"), 90}, {QStringLiteral("Event"), 100},
                    {QStringLiteral("By"), 80}, {QStringLiteral("Details"), 0}},
                   S::_primaryColor);
        const QFont f = Doc::regular(8);
        for (int i = 0; i < list.size(); ++i) {
            const CustomOrderUpdate& u = list[i];
            QStringList parts;
            if (u.title && !u.title->isEmpty()) parts << *u.title;
            if (u.description && !u.description->isEmpty()) parts << *u.description;
            // A missing, zero or negative amount adds nothing to the details. A title and an
            // amount without a description read as "title - amount".
            if (u.amount.value_or(0) > 0) parts << money(u.amount);
            const QString details = parts.isEmpty() ? QStringLiteral("-") : parts.join(QStringLiteral(" - "));
            QString event = QStringLiteral("-");
            QColor color = S::_textDark;
            if (u.type) {
                // A type not listed here is printed as received in the dark colour. In the
                // branches that also set a colour, the comma keeps both assignments in one
                // statement under the same condition.
                const QString& t = *u.type;
                event = t;
                if (t == u"custom_order_created") event = QStringLiteral("Order Created");
                else if (t == u"payment_received") event = QStringLiteral("Payment Received"), color = S::_greenColor;
                else if (t == u"expense_created") event = QStringLiteral("Expense Added"), color = S::_redColor;
                else if (t == u"file_uploaded") event = QStringLiteral("File Uploaded");
                else if (t == u"status_changed") event = QStringLiteral("Status Changed"), color = S::_orange;
            }
            // The row grows with its details; none is cut.
            row(i, {cell(0, QString::number(i + 1), f, S::_textDark), cell(1, cellStamp(u.createdAt), f, S::_textDark),
                    cell(2, event, Doc::bold(8), color),
                    cell(3, u.creator && !u.creator->name.isEmpty() ? u.creator->name : QStringLiteral("-"), f, S::_textGrey),
                    cell(4, details, f, S::_textDark)});
        }
        d_.setContinuation({});
    }

    Doc& d_;
    // A reference, not a copy: buildPdf's input stays alive through the render call that runs the
    // writer.
    const S::Input& in_;
    QString code_;
    Doc::Table table_;
    QList<qreal> xs_;
    QList<qreal> widths_;
};

}  // namespace custom_order_report_cpp

// "Oak Table #2" becomes "oak_table_2" between the prefix and the time stamp. Characters outside
// the listed set, such as dots, slashes and accented letters, are dropped, so a name made only of
// those leaves that part empty. Each character adds at most one, which makes the cut at 100 exact.
QString CustomOrderReportExportService::fileName(const CustomOrderModel& order, const QDateTime& now) {
    const QString name = order.name ? *order.name : QStringLiteral("custom_order");
    QString safe;
    for (const QChar c : name) {
        if (c.isSpace()) safe += QLatin1Char('_');  // a tab or line break as well as a blank
        else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-')
            safe += c.toLower();
        if (safe.size() >= 100) break;  // a file name the system accepts
    }
    return QStringLiteral("custom_order_") + safe + QLatin1Char('_') + ReportFigures::fileStamp(now) + QStringLiteral(".pdf");
}

std::optional<QByteArray> CustomOrderReportExportService::buildPdf(const Input& input, QString* error) {
    DocumentPdfLayout::Options options;
    options.title = QStringLiteral("Custom Order Report");
    // The writer is a temporary that ends with its statement, before render has finished the
    // document. Its callback always returns true, so a failure reported here comes from render,
    // which also receives error.
    return DocumentPdfLayout::render(
        [&input](DocumentPdfLayout& doc, QString*) {
            custom_order_report_cpp::ReportWriter(doc, input).build();
            return true;
        },
        options, error);
}

void CustomOrderReportExportService::exportToPdf(QObject* context, const CustomOrderModel& order,
                                                 const QList<CustomOrderExpense>& expenses, const QList<CustomOrderPayment>& payments,
                                                 const QList<CustomOrderUpdate>& updates, Done done) {
    const auto business = BusinessService::getBusiness(context);
    // Everything is copied, because the drawing runs after this call has returned and the caller's
    // references may be gone by then. The copied payment and expense entries share their const
    // models through shared_ptr.
    Input in;
    in.businessName = ReportExportService::businessNameOf(business.get());
    in.currency = ReportExportService::currencyOf(business.get());
    in.order = order;
    in.expenses = expenses;
    in.payments = payments;
    in.updates = updates;
    // The timer is bound to the receiver: if context is destroyed before it fires, nothing is
    // drawn and done is not called. Without a context the application object stands in.
    QObject* receiver = context ? context : QCoreApplication::instance();
    // Drawn on the event loop: the caller's button shows its busy state first.
    QTimer::singleShot(0, receiver, [in = std::move(in), done = std::move(done)]() mutable {
        auto answer = [&done](bool written, const QString& error) {
            if (done) done(written, error);
        };
        try {
            // Taken once, so the summary page, the footers and the file name carry the same time.
            // The logo must also be in place before buildPdf, which hands both to the footer.
            in.now = QDateTime::currentDateTime();
            in.logo = ReportExportService::loadLogo();
            QString why;
            const auto bytes = buildPdf(in, &why);
            if (!bytes) {
                qDebug().noquote() << QStringLiteral("Error exporting custom order PDF: ") + why;
                return answer(false, why);
            }
            const auto path = DocumentFiles::save(*bytes, fileName(in.order, in.now));
            // From here the steps depend on one another: a file is opened only once saved, and
            // success is reported only after that.
            if (!path) return answer(false, QStringLiteral("the file could not be saved"));
            DocumentFiles::open(*path);  // its outcome is not the export's
            answer(true, QString());
        } catch (const std::exception& e) {
            // Exceptions are turned into a failed answer here, so the caller's done still hears of
            // them and they do not escape into the event loop.
            qDebug().noquote() << QStringLiteral("Error exporting custom order PDF: ") + QString::fromUtf8(e.what());
            answer(false, QString::fromUtf8(e.what()));
        }
    });
}

}  // namespace app
