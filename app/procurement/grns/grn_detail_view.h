#pragma once
// One goods received note by id: overview with its delivery data and linked
// order, the received lines and the history; its workflow, and the PDF once
// approved. Its attachments are filed under its purchase order.

#include "procurement/widgets/generic_procurement_detail_view.h"

namespace app {

class GoodsReceivedNote;

class GrnDetailView : public GenericProcurementDetailView {
    Q_OBJECT
public:
    explicit GrnDetailView(int64_t id, QWidget* parent = nullptr);
    const GoodsReceivedNote* note() const;
    static Config configFor(int64_t id);
};

}  // namespace app
