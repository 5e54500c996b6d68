#pragma once
// The payments report's vocabulary: the seven payment types with their
// labels and wire values, the filter the filter page returns, the filter
// parameters every payments request sends, and the split of fetched
// payments into order payments, deposits and deductions.

#include "payments/models/payment_model.h"
#include "reports/services/sales_report_filter.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace app {

class BusinessUser;

enum class PaymentTypeFilter { deposits, reductions, orderPayments, cash, mobileMoney, bank, businessWallet };

QList<PaymentTypeFilter> allPaymentTypes();
QString paymentTypeLabel(PaymentTypeFilter type);
QString paymentTypeWire(PaymentTypeFilter type);
QString paymentTypeText(PaymentTypeFilter type);  // "PaymentTypeFilter.cash"
bool isPaymentCategory(PaymentTypeFilter type);   // else a payment method

struct UserPaymentsReportFilter {
    ReportDateRange dateRange;
    std::optional<OrderedSet<PaymentTypeFilter>> paymentTypes;  // none without wallets
    std::shared_ptr<const BusinessUser> employee;               // none: every employee

    // The parameters in their order: "business_id", "user_id", "start_date",
    // "end_date", "app_mode", "payment_types", "created_by_user_id".
    nlohmann::ordered_json queryParams(std::optional<int64_t> businessId, std::optional<int64_t> userId) const;
};

// The payments of a full fetch, by kind; one with neither an order nor a
// flag is in none of the three. Every payment is listed, but the totals and
// the highest deposit count only paid ones (PaymentStatus).
struct PaymentsSplit {
    QList<PaymentModel> orderPayments;
    QList<PaymentModel> deposits;
    QList<PaymentModel> deductions;
    double orderPaymentsTotal = 0;
    double depositsTotal = 0;
    double deductionsTotal = 0;
    double highestDeposit = 0;
    // The paid payments of each list: the counts that stand beside the
    // totals, which leave the others out.
    int paidOrderPayments = 0;
    int paidDeposits = 0;
    int paidDeductions = 0;

    static PaymentsSplit of(const QList<PaymentModel>& payments);
};

}  // namespace app

Q_DECLARE_METATYPE(app::UserPaymentsReportFilter)
