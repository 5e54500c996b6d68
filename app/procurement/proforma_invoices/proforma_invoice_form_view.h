#pragma once
// A proforma invoice's create-and-edit screen: the quotation form's fields
// with the optional source quotation and the payment terms; every field is
// checked before a save.

#include "procurement/widgets/sales_document_form_view.h"

namespace app {

class ProformaInvoiceFormView : public SalesDocumentFormView {
    Q_OBJECT
public:
    // With an id: edit that proforma invoice; otherwise a new one, from
    // `quotation` when given.
    explicit ProformaInvoiceFormView(std::optional<int64_t> proformaInvoiceId = std::nullopt,
                                     SharedProcurementDocument quotation = {}, QWidget* parent = nullptr,
                                     std::function<QDate()> today = {});
};

}  // namespace app
