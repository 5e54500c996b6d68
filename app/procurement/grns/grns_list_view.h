#pragma once
// The goods received note list: full screen, or embedded in a purchase
// order's or a product's tabs.

#include "procurement/widgets/procurement_document_list.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace app {

class GrnsListView : public ProcurementDocumentList {
    Q_OBJECT
public:
    GrnsListView(std::optional<int64_t> purchaseOrderId, std::optional<int64_t> businessPriceId, bool embedded,
                 QWidget* parent = nullptr);

private:
    GrnsListView(std::optional<int64_t> purchaseOrderId, std::optional<int64_t> businessPriceId, bool embedded,
                 std::shared_ptr<QPointer<QWidget>> holder, QWidget* parent);
};

}  // namespace app
