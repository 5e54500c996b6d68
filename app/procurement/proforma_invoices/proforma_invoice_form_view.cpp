/*
 * Sets the shared sales document form up for proforma invoices, passing the id, the source
 * quotation and the clock to the base class and setting only the object name here.
 */
#include "procurement/proforma_invoices/proforma_invoice_form_view.h"

namespace app {

ProformaInvoiceFormView::ProformaInvoiceFormView(std::optional<int64_t> proformaInvoiceId, SharedProcurementDocument quotation,
                                                 QWidget* parent, std::function<QDate()> today)
    : SalesDocumentFormView(SalesDocumentForm::proformaInvoice(), {proformaInvoiceId, {}, std::move(quotation)}, parent,
                            std::move(today)) {
    setObjectName(QStringLiteral("proformaInvoiceFormView"));
}

}  // namespace app
