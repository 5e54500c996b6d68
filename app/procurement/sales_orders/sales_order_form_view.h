#pragma once
// A sales order's create-and-edit screen: the customer, order and delivery
// dates, currency and rate, payment terms, the priced lines and both notes.
// Nothing is checked before a save but the exchange rate's number.

#include "procurement/widgets/sales_document_form_view.h"

namespace app {

class SalesOrderFormView : public SalesDocumentFormView {
    Q_OBJECT
public:
    // With an id: edit that order (a listing is then ignored).
    explicit SalesOrderFormView(std::optional<int64_t> salesOrderId = std::nullopt, SharedBusinessPrice listing = {},
                                QWidget* parent = nullptr, std::function<QDate()> today = {});
};

}  // namespace app
