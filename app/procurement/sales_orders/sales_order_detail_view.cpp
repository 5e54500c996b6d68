/*
 * Shapes the generic procurement detail screen into that of a sales order. salesOrderConfig
 * gathers the record type, id, texts and callbacks, and the constructor passes the result straight
 * to the base class. The callbacks receive the record in its general type; those for the overview
 * and the lines go through orderOf to reach the order's own fields.
 */
#include "procurement/sales_orders/sales_order_detail_view.h"

#include "procurement/models/procurement_status.h"
#include "procurement/widgets/sales_document_detail.h"
#include "procurement/widgets/sales_document_overview.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

namespace sales_order_detail_view_cpp {

using Record = GenericProcurementDetailView::Record;

// The cast is unchecked, so r must be non-null and hold a ProcurementSalesOrder; salesOrderConfig
// names that same type in forRecord.
const ProcurementSalesOrder& orderOf(const Record& r) { return static_cast<const ProcurementSalesOrder&>(*r); }

GenericProcurementDetailView::Config salesOrderConfig(int64_t id) {
    auto c = GenericProcurementDetailView::Config::forRecord<ProcurementSalesOrder>(ProcurementDocType::salesOrder, id);
    c.notFoundText = QStringLiteral("Not found");
    c.rejectTitle = QStringLiteral("Reject");
    c.rejectHint = QStringLiteral("Reason...");
    // nextStep is static, so its plain address can be stored here, before the view object exists.
    c.advanceStep = &SalesOrderDetailView::nextStep;
    c.overviewBuilder = [](const Record& r) {
        const auto& so = orderOf(r);
        SalesDocumentOverview o;
        o.row(QStringLiteral("Reference"), so.referenceNumber);
        // The status is tested first because dereferencing an empty optional is undefined; an
        // order without one passes nullopt to the row.
        o.row(QStringLiteral("Status"), so.status ? std::optional<QString>(ProcurementStatus::displayName(*so.status)) : std::nullopt);
        o.customerRow(so.customerName(), so.customerId);
        o.dateRow(QStringLiteral("Order Date"), so.orderDate);
        o.dateRow(QStringLiteral("Delivery Date"), so.deliveryDate);
        o.row(QStringLiteral("Payment Terms"), so.paymentTerms);
        o.row(QStringLiteral("Currency"), so.currency);
        o.rejection(so.rejectedReason);
        o.totals(sales_document_detail::totalsOf(so));
        return o.take();
    };
    c.linesBuilder = [](const Record& r) {
        const auto& so = orderOf(r);
        return sales_document_detail::itemsTab(so.items, so.currency);
    };
    c.formBuilder = [](const Record& r) {
        return sales_document_detail::formWith(pages::kSalesOrderFormView, QStringLiteral("Edit Sales Order"), r);
    };
    return c;
}

}  // namespace sales_order_detail_view_cpp

// Matching is exact and case-sensitive: "confirmed" gives "Start Processing" with "processing",
// while "Confirmed", "delivered" or an unknown status gives nullopt. The status one step sends is
// the input of the following step, so a step put in between must change its neighbour too.
std::optional<QPair<QString, QString>> SalesOrderDetailView::nextStep(const QString& status) {
    if (status == QLatin1String("confirmed")) return qMakePair(QStringLiteral("Start Processing"), QStringLiteral("processing"));
    if (status == QLatin1String("processing")) return qMakePair(QStringLiteral("Mark Shipped"), QStringLiteral("shipped"));
    if (status == QLatin1String("shipped")) return qMakePair(QStringLiteral("Mark Delivered"), QStringLiteral("delivered"));
    return std::nullopt;
}

SalesOrderDetailView::SalesOrderDetailView(int64_t salesOrderId, QWidget* parent)
    : GenericProcurementDetailView(sales_order_detail_view_cpp::salesOrderConfig(salesOrderId), parent) {
    setObjectName(QStringLiteral("salesOrderDetailView"));
}

}  // namespace app
