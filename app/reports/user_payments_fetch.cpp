/*
 * Ties the common list fetch to the payments endpoint: pages are parsed into result_, which is
 * settled at the end and sent out.
 */
#include "reports/user_payments_fetch.h"

#include "reports/report_page_read.h"

namespace app {

UserPaymentsFetch::UserPaymentsFetch(nlohmann::ordered_json queryParams, QObject* parent)
    : ReportListFetch(QStringLiteral("payments/list"), PageGoes::inBody, std::move(queryParams), parent) {}

reportpages::Step UserPaymentsFetch::readInto(const ApiResponse& r, int page, QString* error) {
    return reportpages::readPage(r, page, pageEnd_, total_, result_.payments, error, QStringLiteral("A payment could not be read: "),
                                 [](const auto& element, QString* why) { return PaymentModel::fromJson(element, why); });
}

void UserPaymentsFetch::ended(bool failed, bool cancelled, const QString& error, int requests) {
    // Comes before the signal, so listeners receive the outcome together with the payments.
    settleResult(result_, failed, cancelled, error, requests);
    Q_EMIT finished(result_);
}

}  // namespace app
