#pragma once
// One sales order: the generic detail with the order's overview and, after
// approval, its fulfilment steps confirmed → processing → shipped →
// delivered, one button at a time.

#include "procurement/models/procurement_sales_order.h"
#include "procurement/widgets/generic_procurement_detail_view.h"

#include <QPair>

namespace app {

class SalesOrderDetailView : public GenericProcurementDetailView {
    Q_OBJECT
public:
    explicit SalesOrderDetailView(int64_t salesOrderId, QWidget* parent = nullptr);

    // The button label and the status it sends; none after "shipped".
    static std::optional<QPair<QString, QString>> nextStep(const QString& status);
};

}  // namespace app
