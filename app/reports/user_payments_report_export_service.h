#pragma once
// The payments report as a PDF on the report frame: a summary page (five
// cards, the split by kind with each kind's share) and the list of every
// payment with its kind, note, order and who recorded it. The figures are
// those of the fetched payments the caller hands in.

#include "payments/models/payment_model.h"
#include "reports/services/sales_report_filter.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace app {

class UserPaymentsReportExportService {
public:
    struct Input {
        nlohmann::ordered_json summary;  // {"summary": {...}}
        ReportDateRange dateRange;
        int deductions = 0;
        int deposits = 0;
        int orderPayments = 0;
        QList<PaymentModel> payments;
        std::optional<QString> customerName;
        QString businessName = QStringLiteral("Business");
        QString currency;  // none: amounts stand without a code
        QImage logo;
        QDateTime now;
    };

    // "Order Payment", "Deduction", "Deposit" or "Payment".
    static QString paymentType(const PaymentModel& p);
    // Who recorded it: the member, else the user or the desk operator; "-".
    static QString recordedBy(const PaymentModel& p);
    // A kind's share of all three with one decimal; "0" when there are none.
    static QString share(int count, int total);

    static std::optional<QByteArray> buildPdf(const Input& input, QString* error);
    static bool exportToPdf(const Input& input, QString* savedPath = nullptr);
};

}  // namespace app
