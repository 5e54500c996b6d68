#pragma once
// What the sales documents' detail screens share on top of the generic
// detail: the record handed to a form as its "document" argument, the items
// tab ("No items" without a line list) and the totals of a priced document.

#include "procurement/models/financial_line_item.h"
#include "procurement/models/procurement_document.h"
#include "procurement/widgets/document_totals_footer.h"

#include <QMetaType>
#include <QWidget>

#include <memory>

namespace app {

using SharedProcurementDocument = std::shared_ptr<const ProcurementDocument>;

namespace sales_document_detail {

QWidget* itemsTab(const std::optional<QList<FinancialLineItem>>& items, const std::optional<QString>& currency);

template <class R>
DocumentTotalsFooter::Values totalsOf(const R& r) {
    DocumentTotalsFooter::Values v;
    v.subtotal = r.subtotal;
    v.discountValue = r.discountValue;
    v.discountType = r.discountType;
    v.shippingCost = r.shippingCost;
    v.taxTotal = r.taxTotal;
    v.grandTotal = r.grandTotal;
    v.currency = r.currency;
    return v;
}

// A form page given the stored record as "document" (and its "id").
QWidget* formWith(const char* page, const QString& title, const SharedProcurementDocument& record);

}  // namespace sales_document_detail

}  // namespace app

Q_DECLARE_METATYPE(app::SharedProcurementDocument)
