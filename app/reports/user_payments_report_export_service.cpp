/*
 * Turns a payments report into PDF pages: a summary page with five figure cards and a breakdown by
 * type, then a table of the payments if there are any. The money on the cards comes from the
 * summary JSON, while the breakdown uses the counts in the input and the table its payment list,
 * so the three are not derived from one another. One content function feeds both the in-memory and
 * the saved PDF, which keeps their pages alike.
 */
#include "reports/user_payments_report_export_service.h"

#include "business_user/business_user.h"
#include "documents/report_figures.h"
#include "payments/models/payment_display.h"
#include "reports/services/report_document_frame.h"
#include "users/user_model.h"

namespace app {

namespace {

using Json = nlohmann::ordered_json;
using Frame = ReportDocumentFrame;
using Doc = DocumentPdfLayout;

const QColor kPaymentsGreen(76, 175, 80);
const QColor kPaymentsRed(244, 67, 54);

// A missing key, or a summary that is no object, counts as 0, so a card is drawn in any case.
double figure(const Json& summary, const char* key) {
    if (!summary.is_object()) return 0;
    const auto it = summary.find(key);
    return it == summary.end() ? 0 : ReportFigures::parseDouble(*it);
}

// Tests in the same order as paymentType(), so the colour and the word in a row agree. Change both
// together.
QColor typeColor(const PaymentModel& p, const QColor& primary) {
    if (p.orderId) return primary;
    if (p.isDeduction) return kPaymentsRed;
    if (p.isDeposit) return kPaymentsGreen;
    return primary;
}

void summaryPage(Frame& f, const UserPaymentsReportExportService::Input& in) {
    const auto& m = f.member();
    f.drawBand(in.businessName, ReportFigures::day(in.dateRange.start) + QStringLiteral(" - ") + ReportFigures::day(in.dateRange.end));
    // Everything below is placed relative to y. The customer line moves it from 100 to 130, and
    // with it the cards from 130 to 160 and the breakdown heading from 375 to 405.
    qreal y = 100;
    if (in.customerName) {
        f.doc().drawText(QRectF(0, 100, f.doc().width(), 20), QStringLiteral("Customer: ") + *in.customerName, Doc::italic(12), m.textGrey);
        y = 130;
    }
    f.sectionHeading(y, QStringLiteral("Summary"));
    const Json empty = Json::object();
    const auto it = in.summary.is_object() ? in.summary.find("summary") : in.summary.end();
    // The figures sit in a nested "summary" object. When it is absent or of another type, `s`
    // refers to the empty object and all cards show 0. `empty` is a named local because `s` is
    // only a reference.
    const Json& s = in.summary.is_object() && it != in.summary.end() && it->is_object() ? *it : empty;
    const double wallet = figure(s, "current_wallet_balance");
    f.card(0, y + 30, QStringLiteral("Total Deposits"), ReportFigures::money(figure(s, "total_deposits"), in.currency), kPaymentsGreen);
    f.card(1, y + 30, QStringLiteral("Total Deductions"), ReportFigures::money(figure(s, "total_deductions"), in.currency), kPaymentsRed);
    f.card(2, y + 30, QStringLiteral("Order Payments"), ReportFigures::money(figure(s, "total_order_payments"), in.currency), m.primary);
    f.card(3, y + 30, QStringLiteral("Highest Deposit"), ReportFigures::money(figure(s, "highest_deposit"), in.currency), QColor(255, 152, 0));
    f.card(4, y + 30, QStringLiteral("Wallet Balance"), ReportFigures::money(wallet, in.currency), wallet >= 0 ? kPaymentsGreen : kPaymentsRed);
    f.sectionHeading(y + 275, QStringLiteral("Payment Type Breakdown"));
    // The shares are taken of these three counts, not of the length of the payment list: 6, 3 and
    // 1 give 60.0%, 30.0% and 10.0%.
    const int t = in.deposits + in.deductions + in.orderPayments;
    const auto line = [&](int n) {
        return QStringLiteral("%1 transactions (").arg(n) + UserPaymentsReportExportService::share(n, t) + QStringLiteral("%)");
    };
    qreal l = y + 305;
    l = f.insightLine(l, 100, QStringLiteral("Deposits: "), line(in.deposits), kPaymentsGreen);
    l = f.insightLine(l, 100, QStringLiteral("Deductions: "), line(in.deductions), kPaymentsRed);
    f.insightLine(l, 100, QStringLiteral("Order Payments: "), line(in.orderPayments), m.primary);
}

void paymentPages(Frame& f, const UserPaymentsReportExportService::Input& in) {
    const auto& m = f.member();
    // Column order is fixed here, and the cells of each row below must follow it.
    f.beginRuledTable(QStringLiteral("All Payments (%1)").arg(in.payments.size()),
                      {{QStringLiteral("No."), 25},
                       {QStringLiteral("Date"), 65},
                       {QStringLiteral("Type"), 70},
                       {QStringLiteral("Notes"), 115},
                       {QStringLiteral("Order #"), 65},
                       {QStringLiteral("By"), 120},
                       {QStringLiteral("Amount"), 70}});
    for (int k = 0; k < in.payments.size(); ++k) {
        const PaymentModel& p = in.payments[k];
        const QColor tone = typeColor(p, m.primary);
        // Notes win over the reason, and the dash stays when neither is set.
        QString note = QStringLiteral("-");
        if (p.notes) note = *p.notes;
        else if (p.reason) note = *p.reason;
        // The row index is passed by itself, and six cells follow for the seven columns. The time
        // is made local before the day is taken: 23:30 UTC falls on the next day in a zone two
        // hours ahead.
        f.ruledRow(k, {{p.createdAt ? ReportFigures::day(p.createdAt->toLocalTime()) : QStringLiteral("-"), m.textDark},
                       {UserPaymentsReportExportService::paymentType(p), tone},
                       {note, m.textGrey},
                       {p.orderId ? QStringLiteral("#") + *p.orderId : QStringLiteral("-"), m.textDark},
                       {UserPaymentsReportExportService::recordedBy(p), m.textGrey},
                       {PaymentDisplay::reportAmount(p, in.currency), tone}});
    }
    f.endRuledTable();
}

// The returned function holds only a reference to the input, so it must not outlive it. Both
// callers use it up within their own call. With no payments the table is left out and the summary
// stands alone.
std::function<bool(Frame&, QString*)> content(const UserPaymentsReportExportService::Input& in) {
    return [&in](Frame& f, QString*) {
        summaryPage(f, in);
        if (!in.payments.isEmpty()) paymentPages(f, in);
        return true;
    };
}

}  // namespace

// The order id is tested first, so a deduction made for an order reads "Order Payment" and not
// "Deduction".
QString UserPaymentsReportExportService::paymentType(const PaymentModel& p) {
    if (p.orderId) return QStringLiteral("Order Payment");
    if (p.isDeduction) return QStringLiteral("Deduction");
    if (p.isDeposit) return QStringLiteral("Deposit");
    return QStringLiteral("Payment");
}

// Looks for the best name in steps: the creating business user, then the creator's account, then
// the point-of-sale operator. An empty business user name becomes "No name", which counts as no
// real name, so the later steps may replace it; if they have nothing, "No name" stays.
QString UserPaymentsReportExportService::recordedBy(const PaymentModel& p) {
    std::optional<QString> by;
    if (p.creatorBusinessUser) by = p.creatorBusinessUser->name.isEmpty() ? QStringLiteral("No name") : p.creatorBusinessUser->name;
    if (!by || *by == QLatin1String("No name")) {
        if (p.creator && !p.creator->name.isEmpty()) by = p.creator->name;
        else if (p.posOperatorName) by = p.posOperatorName;
    }
    if (by) return *by;
    return p.creatorBusinessUser ? QStringLiteral("No name") : QStringLiteral("-");
}

// A percentage with one decimal, without the sign: 1 of 3 gives "33.3". Each share is rounded by
// itself, so three equal ones add up to 99.9. A total of 0 is answered first, as there is nothing
// to divide by.
QString UserPaymentsReportExportService::share(int count, int total) {
    if (total == 0) return QStringLiteral("0");
    return QString::number(100.0 * count / total, 'f', 1);
}

std::optional<QByteArray> UserPaymentsReportExportService::buildPdf(const Input& input, QString* error) {
    return ReportDocumentFrame::render(content(input), ReportFrameMember::payments(), input.logo, input.now, error);
}

// Draws the same content as buildPdf(), but lets the frame save it and report the path through
// savedPath.
bool UserPaymentsReportExportService::exportToPdf(const Input& input, QString* savedPath) {
    return ReportDocumentFrame::exportPdf(content(input), ReportFrameMember::payments(), input.logo, input.now, savedPath);
}

}  // namespace app
