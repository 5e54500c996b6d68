#pragma once
// The credit note's form and detail screen: the generic form and detail set
// up for the kind (issue date, reason, priced lines; "Mark Applied"; totals
// without discount or shipping).

#include "procurement/widgets/generic_procurement_detail_view.h"
#include "procurement/widgets/generic_procurement_form_view.h"

namespace app {

class ProcurementCreditNote;

class CreditNoteFormView : public GenericProcurementFormView {
    Q_OBJECT
public:
    // With a document id: edit that document.
    explicit CreditNoteFormView(std::optional<int64_t> documentId = std::nullopt, QWidget* parent = nullptr,
                             std::function<QDate()> today = {});
};

class CreditNoteDetailView : public GenericProcurementDetailView {
    Q_OBJECT
public:
    explicit CreditNoteDetailView(int64_t documentId, QWidget* parent = nullptr);
    static Config configFor(int64_t documentId);
    static QWidget* overviewOf(const ProcurementCreditNote& c);
};

}  // namespace app
