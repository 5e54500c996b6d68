#pragma once
// Writes one custom order's report as a PDF in the Downloads folder and
// opens it. Until the report's writer exists it writes nothing and answers
// false with the reason, so the caller says the export failed.

#include "custom_orders/custom_order_model.h"
#include "custom_orders/custom_order_records.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace app {

class CustomOrderReportExportService {
public:
    using Done = std::function<void(bool written, const QString& error)>;
    static void exportToPdf(QObject* context, const CustomOrderModel& order, const QList<CustomOrderExpense>& expenses,
                            const QList<CustomOrderPayment>& payments, const QList<CustomOrderUpdate>& updates, Done done);
};

}  // namespace app
