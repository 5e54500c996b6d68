/*
 * Turns the filter choices into request parameters and splits fetched payments into the lists and
 * totals the report shows. Each payment type has a label for the screen, a wire value for the
 * request and a text naming the enum value. queryParams joins the wire values, while
 * PaymentsSplit::of works on the payments alone and does not look at the filter.
 */
#include "reports/user_payments_report_filter.h"

#include "services_and_utils/payment_status.h"

#include "business_user/business_user.h"
#include "documents/report_figures.h"

#include <nlohmann/json.hpp>

namespace app {

QList<PaymentTypeFilter> allPaymentTypes() {
    using P = PaymentTypeFilter;
    return {P::deposits, P::reductions, P::orderPayments, P::cash, P::mobileMoney, P::bank, P::businessWallet};
}

QString paymentTypeLabel(PaymentTypeFilter type) {
    switch (type) {
    case PaymentTypeFilter::deposits: return QStringLiteral("Deposits");
    case PaymentTypeFilter::reductions: return QStringLiteral("Reductions");
    case PaymentTypeFilter::orderPayments: return QStringLiteral("Order Payments");
    case PaymentTypeFilter::cash: return QStringLiteral("Cash");
    case PaymentTypeFilter::mobileMoney: return QStringLiteral("Mobile Money");
    case PaymentTypeFilter::bank: return QStringLiteral("Bank");
    case PaymentTypeFilter::businessWallet: return QStringLiteral("Business Wallet");
    }
    return {};
}

QString paymentTypeWire(PaymentTypeFilter type) {
    switch (type) {
    case PaymentTypeFilter::deposits: return QStringLiteral("deposits");
    case PaymentTypeFilter::reductions: return QStringLiteral("reductions");
    case PaymentTypeFilter::orderPayments: return QStringLiteral("order_payments");
    case PaymentTypeFilter::cash: return QStringLiteral("cash");
    case PaymentTypeFilter::mobileMoney: return QStringLiteral("mobile_money");
    case PaymentTypeFilter::bank: return QStringLiteral("bank");
    case PaymentTypeFilter::businessWallet: return QStringLiteral("entity_wallet");
    }
    return {};
}

QString paymentTypeText(PaymentTypeFilter type) {
    // Indexed by the enum's integer value, so the names must stand in declaration order: cash is 3
    // and picks the fourth entry.
    static const char* names[] = {"deposits", "reductions", "orderPayments", "cash", "mobileMoney", "bank", "businessWallet"};
    return QStringLiteral("PaymentTypeFilter.") + QLatin1String(names[int(type)]);
}

// Relies on the categories coming first in the enum: deposits 0, reductions 1 and orderPayments 2
// pass, cash 3 and later do not.
bool isPaymentCategory(PaymentTypeFilter type) { return int(type) <= int(PaymentTypeFilter::orderPayments); }

nlohmann::ordered_json UserPaymentsReportFilter::queryParams(std::optional<int64_t> businessId, std::optional<int64_t> userId) const {
    nlohmann::ordered_json q = nlohmann::ordered_json::object();
    // Without a business the key is still sent, as null; a missing user leaves its key out.
    q["business_id"] = businessId ? nlohmann::ordered_json(QString::number(*businessId).toStdString()) : nlohmann::ordered_json(nullptr);
    if (userId) q["user_id"] = QString::number(*userId).toStdString();
    q["start_date"] = ReportFigures::isoDay(dateRange.start).toStdString();
    q["end_date"] = ReportFigures::isoDay(dateRange.end).toStdString();
    q["app_mode"] = "business";
    // No set, an empty set and a set of all seven types all mean no restriction, so the parameter
    // is left out. Cash then bank sends "cash,bank".
    if (paymentTypes && paymentTypes->size() < int(allPaymentTypes().size()) && !paymentTypes->isEmpty()) {
        QStringList wires;
        for (PaymentTypeFilter t : *paymentTypes) wires << paymentTypeWire(t);
        q["payment_types"] = wires.join(QLatin1Char(',')).toStdString();
    }
    // The employee's platform account, not the membership.
    if (employee && employee->userId) q["created_by_user_id"] = QString::number(*employee->userId).toStdString();
    return q;
}

PaymentsSplit PaymentsSplit::of(const QList<PaymentModel>& payments) {
    PaymentsSplit s;
    bool anyPaidDeposit = false;
    for (const PaymentModel& p : payments) {
        // Every payment is listed; only a paid one adds to a total.
        const bool paid = PaymentStatus::isPaid(p.status);
        const double amount = paid ? p.amount.value_or(0) : 0;
        // An order id outranks both flags, and the continue keeps such a payment out of the other
        // lists.
        if (p.orderId) {
            s.orderPayments.append(p);
            s.orderPaymentsTotal += amount;
            s.paidOrderPayments += paid;
            continue;
        }
        if (p.isDeposit) {
            s.deposits.append(p);
            s.depositsTotal += amount;
            s.paidDeposits += paid;
            // The first paid deposit sets the maximum whatever its size; later ones must exceed
            // it. Unpaid 30, paid 10 and paid 25 give a highest of 25, a total of 35 and a paid
            // count of 2.
            if (paid && (!anyPaidDeposit || amount > s.highestDeposit)) s.highestDeposit = amount;
            anyPaidDeposit = anyPaidDeposit || paid;
        }
        if (p.isDeduction) {
            s.deductions.append(p);
            s.deductionsTotal += amount;
            s.paidDeductions += paid;
        }
    }
    return s;
}

}  // namespace app
