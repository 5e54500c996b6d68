/*
 * Writes a finished expenses report as a PDF or as an Excel workbook. Both PDF entry points hand
 * ReportDocumentFrame a callback that draws the summary page and then, if there are expenses, the
 * list. exportToExcel has writeWorkbook fill a temporary file and renames it once it is complete.
 * The two formats share expenseName, expenseCategories and expenseDate, so a missing value is
 * worded alike in both. Figures come from input.result as they stand, apart from the list's total,
 * which is summed again from its rows.
 */
#include "reports/expenses_report_export_service.h"

#include "services_and_utils/money_text.h"

#include "documents/document_files.h"
#include "documents/report_figures.h"
#include "documents/xlsx_writer_library.h"
#include "reports/services/report_document_frame.h"
#include "services_and_utils/support/date_service.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace app {

namespace {

using Frame = ReportDocumentFrame;
using Doc = DocumentPdfLayout;

// Lays the page out from top to bottom with fixed positions for the band and cards, then a running
// y for what follows. Each later block starts where the one before it ended, so a new block has to
// move y on as well.
void expensesSummaryPage(Frame& f, const ExpensesReportExportService::Input& in) {
    Doc& doc = f.doc();
    const auto& m = f.member();
    const auto& r = in.result;
    f.drawBand(in.businessName, QStringLiteral("Period: ") + ReportFigures::dayRange(in.filter.dateRange.start, in.filter.dateRange.end));
    f.sectionHeading(100, QStringLiteral("Summary"));
    f.card(0, 130, QStringLiteral("Total Expenses"), ReportFigures::money(r.totalAmount, in.currency), m.primary);
    f.card(1, 130, QStringLiteral("Number of Expenses"), QString::number(r.expenseCount), QColor(255, 152, 0));
    f.card(2, 130, QStringLiteral("Average Expense"), ReportFigures::money(r.averageAmount, in.currency), QColor(156, 39, 176));
    // Where the next block starts when there are no insights; otherwise the heading takes 300, the
    // lines start at 330, and 15 is added after the last of them.
    qreal y = 300;
    if (r.topCategory || r.largestExpense) {
        f.sectionHeading(y, QStringLiteral("Insights"));
        y = 330;
        if (r.topCategory)
            y = f.insightLine(y, 100, QStringLiteral("Top Category: "),
                              r.topCategory->categoryName + QStringLiteral(" - ") + ReportFigures::money(r.topCategory->totalAmount, in.currency),
                              m.textDark);
        if (r.largestExpense)
            y = f.insightLine(y, 100, QStringLiteral("Largest Expense: "),
                              ExpensesReportExportService::expenseName(*r.largestExpense) + QStringLiteral(" - ") +
                                  ReportFigures::money(r.largestExpense->amount.value_or(0), in.currency),
                              m.textDark);
        y += 15;
    }
    // The category table is left out when the insights end within 150 of the foot of the page.
    if (!r.categorySummaries.isEmpty() && y < doc.height() - 150) {
        f.sectionHeading(y, QStringLiteral("Expenses by Category"));
        QList<QStringList> rows;
        // The cells carry bare amounts because the currency is handed to the column heading.
        for (const auto& c : r.categorySummaries)
            rows.append({c.categoryName, QString::number(c.expenseCount), ReportFigures::money(c.totalAmount)});
        f.compactTable(y + 30,
                       {{QStringLiteral("Category"), 10, 200},
                        {QStringLiteral("Count"), 220, 80},
                        {MoneyText::titled(QStringLiteral("Total"), in.currency), 310, 150}},
                       rows);
    }
}

// Draws the band at the current position without moving it, so a caller that goes on drawing must
// advance by the band's height of 25. The amount sits at 385 because the first four list columns
// take 30 + 150 + 100 + 100 = 380, plus 5 of padding; its width of 90 ends within the 100 wide
// Amount column.
void expensesTotalRow(Doc& doc, const QColor& fill, double total) {
    const qreal y = doc.y();
    doc.fillRect(QRectF(0, y, doc.width(), 25), fill);
    doc.drawText(QRectF(5, y + 6, 100, 15), QStringLiteral("TOTAL"), Doc::bold(9), Qt::white);
    doc.drawText(QRectF(385, y + 6, 90, 15), ReportFigures::money(total), Doc::bold(9), Qt::white);
}

void expensesListPages(Frame& f, const ExpensesReportExportService::Input& in) {
    Doc& doc = f.doc();
    const auto& m = f.member();
    const auto& list = in.result.expenses;
    double total = 0;
    // Summed before the table begins because the footer callback needs the finished figure. An
    // expense without an amount counts as 0, as it does in its row.
    for (const Expense& e : list) total += e.amount.value_or(0);
    // Copied into a local so that the callback can hold the colour and the total by value,
    // independent of this function's variables.
    const QColor primary = m.primary;
    f.beginRuledTable(QStringLiteral("Expenses List (%1 expenses)").arg(list.size()),
                      {{QStringLiteral("No."), 30},
                       {QStringLiteral("Name"), 150},
                       {QStringLiteral("Category"), 100},
                       {QStringLiteral("Date"), 100},
                       {MoneyText::titled(QStringLiteral("Amount"), in.currency), 100}},
                      [primary, total](Doc& d) { expensesTotalRow(d, primary, total); });
    const QColor dark = m.textDark, grey = m.textGrey, amount(211, 47, 47);
    for (int k = 0; k < list.size(); ++k) {
        const Expense& e = list[k];
        // Four cells for five columns: the No. column has no cell here, and the row index k is
        // passed on its own.
        f.ruledRow(k, {{ExpensesReportExportService::expenseName(e), dark},
                       {ExpensesReportExportService::expenseCategories(e), grey},
                       {ExpensesReportExportService::expenseDate(e), grey},
                       {ReportFigures::money(e.amount.value_or(0)), amount}});
    }
    f.endRuledTable();
    // Rows stop 60 above the foot, so the closing TOTAL row always fits.
    expensesTotalRow(doc, primary, total);
    // Moves past the 25 high TOTAL band just drawn.
    doc.advance(25);
}

// Workbook cells: text or number, and the width each column needs.
class ExpensesSheet {
public:
    // Keeps a reference to the library and a bare sheet pointer, so both the library and the open
    // workbook must outlive this object.
    ExpensesSheet(const XlsxWriterLibrary& x, lxw_worksheet* sheet) : x_(x), sheet_(sheet) {}
    void text(int row, int col, const QString& value, lxw_format* format = nullptr) {
        // Held in a local so that the bytes stay alive while the library reads them through
        // constData.
        const QByteArray utf8 = value.toUtf8();
        x_.writeString(sheet_, lxw_row_t(row), lxw_col_t(col), utf8.constData(), format);
        grow(col, value.size());
    }
    void number(int row, int col, double value, lxw_format* format = nullptr) {
        x_.writeNumber(sheet_, lxw_row_t(row), lxw_col_t(col), value, format);
        // The width is judged by the number's text at up to 15 significant digits: 1234.5 counts
        // as 6 characters.
        grow(col, QString::number(value, 'g', 15).size());
    }
    // Uses the widths gathered by text and number, so it belongs after the last cell is written. A
    // column of 20 characters gets 20 * 1.1 + 2 = 24, one that was never written counts as 8 and
    // gets 10.8, and from 71 characters on the limit of 80 applies.
    void fit(int from, int to) {
        for (int c = from; c <= to; ++c)
            x_.setColumn(sheet_, lxw_col_t(c), lxw_col_t(c), std::min(80.0, widths_.value(c, 8) * 1.1 + 2), nullptr);
    }

private:
    void grow(int col, qsizetype chars) { widths_[col] = std::max(widths_.value(col, 0), int(chars)); }
    const XlsxWriterLibrary& x_;
    lxw_worksheet* sheet_;
    QHash<int, int> widths_;
};

}  // namespace

// The fallback stands in for a missing name; a name that is present but empty is kept as it is.
QString ExpensesReportExportService::expenseName(const Expense& e) { return e.name.value_or(QStringLiteral("Unknown")); }

QString ExpensesReportExportService::expenseCategories(const Expense& e) {
    // An expense without categories joins to an empty text, which becomes a dash. Two categories A
    // and B give "A, B".
    const QString joined = e.categoryNames().join(QStringLiteral(", "));
    return joined.isEmpty() ? QStringLiteral("-") : joined;
}

QString ExpensesReportExportService::expenseDate(const Expense& e) {
    const auto when = DateService::parseToLocal(e.createdAt);
    return when ? ReportFigures::day(*when) : QStringLiteral("-");
}

std::optional<QByteArray> ExpensesReportExportService::buildPdf(const Input& input, QString* error) {
    // The callback holds input by reference, so input has to live until render is done with it.
    // The callback itself always returns true.
    return ReportDocumentFrame::render(
        [&input](Frame& f, QString*) {
            expensesSummaryPage(f, input);
            if (!input.result.expenses.isEmpty()) expensesListPages(f, input);
            return true;
        },
        ReportFrameMember::expenses(), input.logo, input.now, error);
}

bool ExpensesReportExportService::exportToPdf(const Input& input, QString* savedPath) {
    // Draws the same pages in the same order as buildPdf. A page added to one callback must be
    // added to the other for the saved file to match the built bytes.
    return ReportDocumentFrame::exportPdf(
        [&input](Frame& f, QString*) {
            expensesSummaryPage(f, input);
            if (!input.result.expenses.isEmpty()) expensesListPages(f, input);
            return true;
        },
        ReportFrameMember::expenses(), input.logo, input.now, savedPath);
}

// Creates the workbook at path, fills it and closes it. With widths false the columns keep the
// library's default width. On failure the result is false, and the reason is stored if error is
// given.
bool ExpensesReportExportService::writeWorkbook(const Input& input, const QString& path, QString* error, bool widths) {
    const XlsxWriterLibrary* lib = XlsxWriterLibrary::get(error);
    if (!lib) return false;
    const XlsxWriterLibrary& x = *lib;
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = x.workbookNew(file.constData());
    if (!book) {
        if (error) *error = QStringLiteral("the workbook could not be created");
        return false;
    }
    const auto& r = input.result;
    const QString cur = input.currency;
    // Formats belong to the workbook and are released with it when it is closed, so nothing here
    // frees them.
    lxw_format* title = x.addFormat(book);
    x.setBold(title);
    x.setFontSize(title, 18);
    lxw_format* bold = x.addFormat(book);
    x.setBold(bold);
    // Used for the headings of the Expenses sheet; the other two sheets use plain bold.
    lxw_format* header = x.addFormat(book);
    x.setBold(header);
    x.setBgColor(header, 0xF44336);
    x.setFontColor(header, 0xFFFFFF);
    x.setPattern(header, LXW_PATTERN_SOLID);

    // "Summary" comes first; the other sheets follow it.
    ExpensesSheet summary(x, x.addWorksheet(book, "Summary"));
    // Rows and columns count from 0, and row 2 is left blank between the period and the figures.
    // The title and period also count towards the width of column 0.
    summary.text(0, 0, QStringLiteral("Expenses Report"), title);
    summary.text(1, 0, QStringLiteral("Period: ") + ReportFigures::day(input.filter.dateRange.start) + QStringLiteral(" - ") +
                           ReportFigures::day(input.filter.dateRange.end));
    summary.text(3, 0, QStringLiteral("Metric"), bold);
    summary.text(3, 1, QStringLiteral("Value"), bold);
    summary.text(4, 0, MoneyText::titled(QStringLiteral("Total Expenses"), cur));
    summary.number(4, 1, r.totalAmount);
    summary.text(5, 0, QStringLiteral("Number of Expenses"));
    summary.number(5, 1, r.expenseCount);
    summary.text(6, 0, MoneyText::titled(QStringLiteral("Average Expense"), cur));
    summary.number(6, 1, r.averageAmount);

    // A sheet with no rows to show is not added, so a report without expenses or categories has
    // Summary alone.
    if (!r.expenses.isEmpty()) {
        ExpensesSheet sheet(x, x.addWorksheet(book, "Expenses"));
        const QStringList heads{QStringLiteral("No."), QStringLiteral("Name"), QStringLiteral("Category"), QStringLiteral("Creator"),
                                QStringLiteral("Date"), MoneyText::titled(QStringLiteral("Amount"), cur)};
        for (int c = 0; c < heads.size(); ++c) sheet.text(0, c, heads[c], header);
        for (int i = 0; i < r.expenses.size(); ++i) {
            const Expense& e = r.expenses[i];
            // Row 0 holds the headings, so expense i goes to row i + 1, which is also its printed
            // number: the first expense is row 1, number 1.
            sheet.number(i + 1, 0, i + 1);
            sheet.text(i + 1, 1, expenseName(e));
            sheet.text(i + 1, 2, expenseCategories(e));
            // A creator whose name is empty is shown as a dash, just like a missing one.
            sheet.text(i + 1, 3, e.creator && !e.creator->name.isEmpty() ? e.creator->name : QStringLiteral("-"));
            sheet.text(i + 1, 4, expenseDate(e));
            // Written as a number rather than formatted money, so the spreadsheet can calculate
            // with it.
            sheet.number(i + 1, 5, e.amount.value_or(0));
        }
        if (widths) sheet.fit(0, 5);
    }
    if (!r.categorySummaries.isEmpty()) {
        ExpensesSheet sheet(x, x.addWorksheet(book, "By Category"));
        sheet.text(0, 0, QStringLiteral("Category"), bold);
        sheet.text(0, 1, QStringLiteral("Count"), bold);
        sheet.text(0, 2, MoneyText::titled(QStringLiteral("Total"), cur), bold);
        for (int i = 0; i < r.categorySummaries.size(); ++i) {
            const auto& c = r.categorySummaries[i];
            sheet.text(i + 1, 0, c.categoryName);
            sheet.number(i + 1, 1, c.expenseCount);
            sheet.number(i + 1, 2, c.totalAmount);
        }
        if (widths) sheet.fit(0, 2);
    }
    if (widths) summary.fit(0, 1);
    // libxlsxwriter assembles and writes the file at this point, so a full disk or an unwritable
    // path shows up here. Closing also frees the book, its sheets and its formats; none of them
    // may be used afterwards.
    const lxw_error status = x.close(book);
    if (status != LXW_NO_ERROR) {
        if (error) *error = QString::fromUtf8(x.strerror(status));
        // Leaves no half-written workbook behind at path.
        QFile::remove(path);
        return false;
    }
    return true;
}

// Returns true once the file stands under its final name. Every failure before that is logged and
// returns false with savedPath untouched.
bool ExpensesReportExportService::exportToExcel(const Input& input, QString* savedPath) {
    const QString folder = DocumentFiles::folder();
    if (folder.isEmpty()) {
        qDebug().noquote() << QStringLiteral("Error saving file: no folder to save into");
        return false;
    }
    if (!QDir(folder).exists() && !QDir().mkpath(folder)) {
        qDebug().noquote() << QStringLiteral("Error saving file: cannot create ") + folder;
        return false;
    }
    const QString name = ReportDocumentFrame::fileName(ReportFrameMember::expenses(), input.now, QStringLiteral(".xlsx"));
    const QString target = QDir(folder).filePath(name);
    // Lies in the same folder as the target, so the rename stays within one file system. For
    // report.xlsx the name would be .report.xlsx.part.
    const QString part = QDir(folder).filePath(QLatin1Char('.') + name + QStringLiteral(".part"));
    // Clears what an interrupted export of the same name may have left.
    QFile::remove(part);
    QString why;
    if (!writeWorkbook(input, part, &why)) {
        QFile::remove(part);
        qDebug().noquote() << QStringLiteral("Error exporting Excel: ") + why;
        return false;
    }
    // A second export within the same second replaces the first file.
    if (QFileInfo::exists(target)) QFile::remove(target);
    // QFile::rename does not overwrite an existing file, which is why the target is removed first.
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        qDebug().noquote() << QStringLiteral("Error saving file: cannot write ") + target;
        return false;
    }
    // Set before the file is opened, so the caller has the path even when no application takes it.
    if (savedPath) *savedPath = target;
    // The file is written: that is the export. Whether an application took
    // it the person is told by DocumentFiles.
    if (!DocumentFiles::open(target)) qDebug().noquote() << QStringLiteral("Error exporting Excel: the file could not be handed to the opener");
    return true;
}

}  // namespace app
