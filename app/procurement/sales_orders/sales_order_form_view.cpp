/*
 * Hands the shared sales document form the sales order kind, the optional order id and the
 * optional listing, and adds an object name.
 */
#include "procurement/sales_orders/sales_order_form_view.h"

namespace app {

SalesOrderFormView::SalesOrderFormView(std::optional<int64_t> salesOrderId, SharedBusinessPrice listing, QWidget* parent,
                                       std::function<QDate()> today)
    : SalesDocumentFormView(SalesDocumentForm::salesOrder(), {salesOrderId, std::move(listing), {}}, parent, std::move(today)) {
    setObjectName(QStringLiteral("salesOrderFormView"));
}

}  // namespace app
