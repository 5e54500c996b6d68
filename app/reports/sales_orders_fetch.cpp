/*
 * Gives the shared page loop its orders route and order reader, gathers the orders in result_ and
 * hands that out through finished() when the run ends.
 */
#include "reports/sales_orders_fetch.h"

#include "reports/report_page_read.h"

namespace app {

SalesOrdersFetch::SalesOrdersFetch(nlohmann::ordered_json ordersQuery, QObject* parent)
    : ReportListFetch(QStringLiteral("orders/list"), PageGoes::inQuery, std::move(ordersQuery), parent) {}

reportpages::Step SalesOrdersFetch::readInto(const ApiResponse& r, int page, QString* error) {
    return reportpages::readPage(r, page, pageEnd_, total_, result_.orders, error, QStringLiteral("An order could not be read: "),
                                 [](const auto& element, QString* why) { return OrderModel::fromJson(element, why); });
}

void SalesOrdersFetch::ended(bool failed, bool cancelled, const QString& error, int requests) {
    // The orders are already settled here: the base calls dropRecords() before ended() on a
    // failure or cancel.
    settleResult(result_, failed, cancelled, error, requests);
    Q_EMIT finished(result_);
}

}  // namespace app
