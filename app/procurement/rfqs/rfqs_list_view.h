#pragma once
// The request list (full screen or embedded in a product's tabs) and the
// request picker of the purchase order form.

#include "procurement/widgets/procurement_document_list.h"
#include "procurement/widgets/purchasing_picker.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace app {

class RfqsListView : public ProcurementDocumentList {
    Q_OBJECT
public:
    RfqsListView(std::optional<int64_t> businessPriceId, bool embedded, QWidget* parent = nullptr);

private:
    RfqsListView(std::optional<int64_t> businessPriceId, bool embedded, std::shared_ptr<QPointer<QWidget>> holder,
                 QWidget* parent);
};

// Every status; only one supplier's requests when a supplier is given.
// Closes with the tapped request (SharedRfq).
class SelectRfqView : public PurchasingPicker {
    Q_OBJECT
public:
    explicit SelectRfqView(std::optional<int64_t> supplierId, QWidget* parent = nullptr);
};

}  // namespace app
