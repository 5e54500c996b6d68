#pragma once
// A quotation's create-and-edit screen: the customer, issue date and valid
// until, currency and rate, the priced lines and both notes. A new one may
// start from a product listing as its first line.

#include "procurement/widgets/sales_document_form_view.h"

namespace app {

class QuotationFormView : public SalesDocumentFormView {
    Q_OBJECT
public:
    // With an id: edit that quotation (a listing is then ignored).
    explicit QuotationFormView(std::optional<int64_t> quotationId = std::nullopt, SharedBusinessPrice listing = {},
                               QWidget* parent = nullptr, std::function<QDate()> today = {});
};

}  // namespace app
