#pragma once
// One delivery note: its overview (customer, dates, delivery address), the
// delivered lines with their quantities and lots, history and attachments,
// and the workflow with the one fulfilment step "Mark Delivered".

#include "procurement/models/procurement_delivery_note.h"
#include "procurement/widgets/generic_procurement_detail_view.h"
#include "procurement/widgets/line_items_table.h"

namespace app {

// The read-only lines of a delivery note: a product reads
// "Qty: 10 pcs  •  Delivered: 9.50  •  Batch: L-7".
class DeliveryNoteItemsTable : public LineItemsTableBase {
    Q_OBJECT
public:
    explicit DeliveryNoteItemsTable(const QList<DeliveryNoteItem>& items, QWidget* parent = nullptr);
    static QList<LineRowText> rowsOf(const QList<DeliveryNoteItem>& items);
};

class DeliveryNoteDetailView : public GenericProcurementDetailView {
    Q_OBJECT
public:
    explicit DeliveryNoteDetailView(int64_t noteId, QWidget* parent = nullptr);

    // A quantity as the lines show it: none "0", whole 5, others 2.50.
    static QString _n(const std::optional<double>& value);
};

}  // namespace app
