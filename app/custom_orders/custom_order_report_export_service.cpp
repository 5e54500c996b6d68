#include "custom_orders/custom_order_report_export_service.h"

namespace app {

void CustomOrderReportExportService::exportToPdf(QObject*, const CustomOrderModel&, const QList<CustomOrderExpense>&,
                                                 const QList<CustomOrderPayment>&, const QList<CustomOrderUpdate>&, Done done) {
    if (done) done(false, QStringLiteral("the report writer is not available yet"));
}

}  // namespace app
