/*
 * Hands the quotation layout, the optional id and listing, and the clock to the shared sales
 * document form, which does the work.
 */
#include "procurement/quotations/quotation_form_view.h"

namespace app {

QuotationFormView::QuotationFormView(std::optional<int64_t> quotationId, SharedBusinessPrice listing, QWidget* parent,
                                     std::function<QDate()> today)
    : SalesDocumentFormView(SalesDocumentForm::quotation(), {quotationId, std::move(listing), {}}, parent, std::move(today)) {
    setObjectName(QStringLiteral("quotationFormView"));
}

}  // namespace app
