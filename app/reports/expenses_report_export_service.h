#pragma once
// The expenses report as files: a PDF on the report frame (a summary page,
// then the list of expenses, each full page closed by the TOTAL row) and a
// workbook with the sheets "Summary", "Expenses" and "By Category". The
// workbook is written beside its final name and renamed into place, so a
// failed write leaves no half file.

#include "reports/expenses_report_service.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QString>

#include <optional>

namespace app {

class ExpensesReportExportService {
public:
    struct Input {
        ExpensesReportResult result;
        ExpensesReportFilter filter;
        QString businessName = QStringLiteral("Business");
        QString currency;  // none: amounts stand without a code
        QImage logo;
        QDateTime now;
    };

    // The texts both files show for an expense.
    static QString expenseName(const Expense& e);
    static QString expenseCategories(const Expense& e);  // "-" without names
    static QString expenseDate(const Expense& e);        // "dd MMM yyyy" or "-"

    static std::optional<QByteArray> buildPdf(const Input& input, QString* error);
    // Writes the workbook to `path`; false with the reason (no file left).
    // `widths` false leaves the columns at their default width (a measure).
    static bool writeWorkbook(const Input& input, const QString& path, QString* error, bool widths = true);

    // Saved into Downloads (else documents) and opened; the path when asked.
    static bool exportToPdf(const Input& input, QString* savedPath = nullptr);
    static bool exportToExcel(const Input& input, QString* savedPath = nullptr);
};

}  // namespace app
