#pragma once
// The purchase order list (full screen, or embedded in a request's or a
// product's tabs) and the picker of orders that can receive goods.

#include "procurement/widgets/procurement_document_list.h"
#include "procurement/widgets/purchasing_picker.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace app {

class PurchaseOrdersListView : public ProcurementDocumentList {
    Q_OBJECT
public:
    PurchaseOrdersListView(std::optional<int64_t> rfqId, std::optional<int64_t> businessPriceId, bool embedded,
                           QWidget* parent = nullptr);

private:
    PurchaseOrdersListView(std::optional<int64_t> rfqId, std::optional<int64_t> businessPriceId, bool embedded,
                           std::shared_ptr<QPointer<QWidget>> holder, QWidget* parent);
};

// Closes with the tapped order (SharedPurchaseOrder) as the row carried it.
class SelectPurchaseOrderView : public PurchasingPicker {
    Q_OBJECT
public:
    explicit SelectPurchaseOrderView(QWidget* parent = nullptr);
};

}  // namespace app
