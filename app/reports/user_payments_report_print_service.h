#pragma once
// The payments report on the receipt printer: the report frame, the
// summary (the wallet balance only when one is given) and every payment
// with its kind, note and creator, cut to fit the paper.

#include "reports/services/sales_report_filter.h"

#include <nlohmann/json_fwd.hpp>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace app {

class BusinessUser;
class PaymentModel;

// One payment as the printout reads it.
struct PaymentPrintLine {
    std::optional<QDateTime> createdAt;  // local time
    std::optional<double> amount;
    std::optional<QString> orderId;
    bool isDeduction = false;
    bool isDeposit = false;
    std::optional<QString> note;     // "notes", else "reason"
    std::optional<QString> creator;  // the creating member, user or desk operator

    static PaymentPrintLine fromJson(const nlohmann::ordered_json& payment);
    static PaymentPrintLine fromPayment(const PaymentModel& payment);
    QString kind() const;  // "Order", "Deduction", "Deposit" or "Payment"
};

struct UserPaymentsPrintInput {
    QString businessName = QStringLiteral("Business");
    QString currency;  // none: amounts stand without a code
    ReportDateRange dateRange;
    std::shared_ptr<const BusinessUser> employee;
    QList<PaymentPrintLine> payments;
    double deductionsTotal = 0;
    double depositsTotal = 0;
    double orderPaymentsTotal = 0;
    std::optional<QString> customerName;
    std::optional<double> walletBalance;
};

class UserPaymentsReportPrintService {
public:
    static UserPaymentsReportPrintService& instance();

    static QByteArray generateReceiptContent(const UserPaymentsPrintInput& input, const QDateTime& now);
    void printReport(QObject* screen, const UserPaymentsPrintInput& input, std::function<void(bool printed)> done);

private:
    UserPaymentsReportPrintService() = default;
};

}  // namespace app
