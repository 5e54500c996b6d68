/*
 * Builds the payments report as ESC/POS bytes and passes them on for printing. Payments arrive as
 * PaymentPrintLine values, made from raw JSON or from a PaymentModel; both routes use the same
 * fallbacks for note and creator, so a change to one belongs in the other too. printReport renders
 * the whole receipt through generateReceiptContent before it hands the bytes to ReportPrintRoad.
 * The totals come ready from the caller and are not summed from the lines.
 */
#include "reports/user_payments_report_print_service.h"

#include "bluetooth/services/esc_pos_builder.h"
#include "business_user/business_user.h"
#include "documents/report_figures.h"
#include "payments/models/payment_model.h"
#include "users/user_model.h"
#include "reports/expenses_report_print_service.h"
#include "reports/services/report_print_road.h"
#include "reports/sales_report_service.h"
#include "services_and_utils/support/date_service.h"

#include <nlohmann/json.hpp>

namespace app {

namespace {

using Json = nlohmann::ordered_json;

// Reads text and numbers alike as text, so an order id sent as 42 or as "42" gives the same
// result. Null, missing, boolean and nested values give none, as does a parent that is not an
// object.
std::optional<QString> paymentsPrintText(const Json& json, const char* key) {
    if (!json.is_object()) return std::nullopt;
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer()) return QString::number(it->get<int64_t>());
    if (it->is_number()) return QString::number(it->get<double>());
    return std::nullopt;
}

// Accepts true, the number 1 and the texts "1" and "true". Anything else, including null or a
// missing key, is false.
bool paymentsPrintFlag(const Json& json, const char* key) {
    const auto it = json.find(key);
    if (it == json.end()) return false;
    if (it->is_boolean()) return it->get<bool>();
    if (it->is_number()) return it->get<double>() == 1;
    if (it->is_string()) return it->get<std::string>() == "1" || it->get<std::string>() == "true";
    return false;
}

// A name of the member object: its own, else its user's.
std::optional<QString> paymentsPrintMemberName(const Json& member) {
    if (!member.is_object()) return std::nullopt;
    if (auto n = paymentsPrintText(member, "name"); n && !n->isEmpty()) return n;
    const auto user = member.find("user");
    if (user != member.end())
        if (auto n = paymentsPrintText(*user, "name"); n && !n->isEmpty()) return n;
    // A member object without a usable name still yields this text, which fromJson takes as a sign
    // to look for a better name.
    return QStringLiteral("No name");
}

// keep must be at least two below longest for the result to fit: with 20 and 18, a text of 21
// characters becomes 18 plus two dots, and one of 20 stays whole.
QString paymentsPrintCut(const QString& text, int longest, int keep) {
    return text.size() > longest ? text.left(keep) + QStringLiteral("..") : text;
}

}  // namespace

PaymentPrintLine PaymentPrintLine::fromJson(const Json& p) {
    PaymentPrintLine line;
    if (!p.is_object()) return line;
    line.createdAt = DateService::parseToLocal(paymentsPrintText(p, "created_at"));
    if (auto a = paymentsPrintText(p, "amount")) {
        // Text that is not a number leaves the amount unset, and the receipt then shows it as 0.
        bool ok = false;
        const double v = a->toDouble(&ok);
        if (ok) line.amount = v;
    }
    line.orderId = paymentsPrintText(p, "order_id");
    line.isDeduction = paymentsPrintFlag(p, "is_deduction");
    line.isDeposit = paymentsPrintFlag(p, "is_deposit");
    line.note = paymentsPrintText(p, "notes");
    if (!line.note || line.note->isEmpty()) line.note = paymentsPrintText(p, "reason");
    std::optional<QString> creator;
    const auto member = p.find("creator_business_user");
    if (member != p.end()) creator = paymentsPrintMemberName(*member);
    // The member's real name wins; otherwise the creator's name is tried, then pos_operator_name.
    // When both are empty, "No name" stays if there was a member, and without one the creator
    // remains unset.
    if (!creator || *creator == QLatin1String("No name")) {
        std::optional<QString> other;
        const auto user = p.find("creator");
        if (user != p.end()) other = paymentsPrintText(*user, "name");
        if (!other || other->isEmpty()) other = paymentsPrintText(p, "pos_operator_name");
        if (other && !other->isEmpty()) creator = other;
    }
    line.creator = creator;
    return line;
}

PaymentPrintLine PaymentPrintLine::fromPayment(const PaymentModel& p) {
    PaymentPrintLine line;
    if (p.createdAt) line.createdAt = p.createdAt->toLocalTime();
    line.amount = p.amount;
    line.orderId = p.orderId;
    line.isDeduction = p.isDeduction;
    line.isDeposit = p.isDeposit;
    line.note = p.notes && !p.notes->isEmpty() ? p.notes : p.reason;
    std::optional<QString> creator;
    if (p.creatorBusinessUser) creator = p.creatorBusinessUser->name.isEmpty() ? QStringLiteral("No name") : p.creatorBusinessUser->name;
    if (!creator || *creator == QLatin1String("No name")) {
        if (p.creator && !p.creator->name.isEmpty()) creator = p.creator->name;
        else if (p.posOperatorName && !p.posOperatorName->isEmpty()) creator = p.posOperatorName;
    }
    line.creator = creator;
    return line;
}

// The order of the tests matters: a payment with an order id is an order payment whatever its
// flags say, the same precedence PaymentsSplit::of uses.
QString PaymentPrintLine::kind() const {
    if (orderId) return QStringLiteral("Order");
    if (isDeduction) return QStringLiteral("Deduction");
    if (isDeposit) return QStringLiteral("Deposit");
    return QStringLiteral("Payment");
}

UserPaymentsReportPrintService& UserPaymentsReportPrintService::instance() {
    static UserPaymentsReportPrintService service;
    return service;
}

QByteArray UserPaymentsReportPrintService::generateReceiptContent(const UserPaymentsPrintInput& in, const QDateTime& now) {
    EscPosBuilder b;
    const EscPosStyle centred{EscPosAlign::center, false, false};
    const EscPosStyle heading{EscPosAlign::center, true, false};
    const EscPosStyle plain{EscPosAlign::left, false, false};
    auto money = [&in](double v) { return ReportFigures::money(v, in.currency); };
    // The two cells share 12 columns: the default 5 leaves 7 for the value, while the payment
    // lines below take 7 for number, date and kind.
    auto pair = [&b](const QString& l, bool lBold, const QString& v, bool vBold, int left = 5) {
        b.row({EscPosCell{l, left, EscPosAlign::left, lBold}, EscPosCell{v, 12 - left, EscPosAlign::right, vBold}});
    };
    report_receipt::head(b, QStringLiteral("PAYMENTS REPORT"), in.businessName, in.dateRange.start, in.dateRange.end, now);
    if (in.customerName) b.text(QStringLiteral("Customer: ") + *in.customerName, centred);
    if (in.employee) b.text(QStringLiteral("Employee: ") + (in.employee->name.isEmpty() ? QStringLiteral("No name") : in.employee->name), centred);
    b.feed(1);
    b.text(QStringLiteral("--- SUMMARY ---"), heading);
    b.feed(1);
    pair(QStringLiteral("Total:"), true, money(in.depositsTotal + in.deductionsTotal + in.orderPaymentsTotal), true);
    pair(QStringLiteral("Payments:"), true, QString::number(in.payments.size()), true);
    b.feed(1);
    // A kind whose total is zero gets no row, whereas a given wallet balance is printed even at
    // zero.
    if (in.depositsTotal > 0) pair(QStringLiteral("Deposits:"), false, money(in.depositsTotal), false);
    if (in.deductionsTotal > 0) pair(QStringLiteral("Deductions:"), false, money(in.deductionsTotal), false);
    if (in.orderPaymentsTotal > 0) pair(QStringLiteral("Order Pmts:"), false, money(in.orderPaymentsTotal), false);
    if (in.walletBalance) pair(QStringLiteral("Wallet Bal:"), false, money(*in.walletBalance), false);
    b.feed(1);

    if (!in.payments.isEmpty()) {
        b.text(QStringLiteral("--- PAYMENTS (") + QString::number(in.payments.size()) + QStringLiteral(") ---"), heading);
        b.feed(1);
        for (int i = 0; i < in.payments.size(); ++i) {
            const PaymentPrintLine& p = in.payments[i];
            // Gives for example "3. 14/02 Deposit"; a payment without a date keeps its number and
            // kind.
            pair(QString::number(i + 1) + QStringLiteral(". ") +
                     (p.createdAt ? ReportFigures::format(*p.createdAt, QStringLiteral("dd/MM")) : QString()) +
                     QLatin1Char(' ') + p.kind(),
                 true, money(p.amount.value_or(0)), false, 7);
            QStringList parts;
            if (p.note && !p.note->isEmpty()) parts.append(paymentsPrintCut(*p.note, 20, 18));
            if (p.creator && !p.creator->isEmpty()) parts.append(QStringLiteral("By: ") + paymentsPrintCut(*p.creator, 12, 10));
            if (!parts.isEmpty()) b.text(QStringLiteral("   ") + parts.join(QStringLiteral(" | ")), plain);
            if (p.orderId) b.text(QStringLiteral("   Order #") + *p.orderId, plain);
        }
        b.feed(1);
    }
    report_receipt::foot(b);
    return b.bytes();
}

void UserPaymentsReportPrintService::printReport(QObject* screen, const UserPaymentsPrintInput& input, std::function<void(bool printed)> done) {
    // The input is fully turned into bytes before the print call starts, so printing does not
    // depend on the caller keeping it alive.
    ReportPrintRoad::print(screen, generateReceiptContent(input, SalesReportService::now()), std::move(done));
}

}  // namespace app
