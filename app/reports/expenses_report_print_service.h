#pragma once
// The expenses report on the receipt printer: the report frame, the
// summary, the insights, the first 15 categories and the first 20
// expenses (the rest named in a line that sends the reader to the PDF).

#include "reports/expenses_report_service.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>

namespace app {

class ExpensesReportPrintService {
public:
    static ExpensesReportPrintService& instance();

    static QByteArray generateReceiptContent(const QString& businessName, const QString& currency, const ExpensesReportFilter& filter,
                                             const ExpensesReportResult& report, const QDateTime& now);
    // Sends the receipt through the report print road; `done` hears whether it was sent.
    void printReport(QObject* screen, const QString& businessName, const QString& currency, const ExpensesReportFilter& filter,
                     const ExpensesReportResult& report, std::function<void(bool printed)> done);

private:
    ExpensesReportPrintService() = default;
};

// The receipt's frame, shared by the expenses and payments printouts.
class EscPosBuilder;
namespace report_receipt {
void head(EscPosBuilder& b, const QString& title, const QString& businessName, const QDateTime& start, const QDateTime& end,
          const QDateTime& now);
void foot(EscPosBuilder& b);
}  // namespace report_receipt

}  // namespace app
