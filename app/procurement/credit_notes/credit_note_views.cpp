/*
 * Sets up the generic procurement form and detail screens for credit notes. The form takes a ready
 * configuration and adds the document id. The detail screen passes builders to its base, which
 * make the overview, the line table and the edit form from a record, with the totals filled in by
 * hand.
 */
#include "procurement/credit_notes/credit_note_views.h"

#include "procurement/models/procurement_credit_note.h"
#include "procurement/widgets/document_overview.h"
#include "procurement/widgets/line_items_table.h"

#include <nlohmann/json.hpp>

namespace app {

namespace credit_note_views_cpp {

// Starts from the shared credit note set-up and changes only the id; an empty id leaves the form
// without an existing document.
GenericProcurementForm::Config formConfig(std::optional<int64_t> id) {
    auto c = GenericProcurementForm::creditNote();
    c.documentId = id;
    return c;
}

}  // namespace credit_note_views_cpp

CreditNoteFormView::CreditNoteFormView(std::optional<int64_t> documentId, QWidget* parent, std::function<QDate()> today)
    : GenericProcurementFormView(credit_note_views_cpp::formConfig(documentId), parent, std::move(today)) {
    setObjectName(QStringLiteral("creditNoteFormView"));
}

QWidget* CreditNoteDetailView::overviewOf(const ProcurementCreditNote& c) {
    auto o = DocumentOverview::Content::of(c, {{QStringLiteral("Issue Date"), DocumentOverview::dateOf(c.issueDate)},
                                               {QStringLiteral("Reason"), c.reason.value_or(QString())},
                                               {QStringLiteral("Currency"), c.currency.value_or(QString())}});
    // A credit note has no discount or shipping: the footer never shows them.
    DocumentTotalsFooter::Values v;
    // Fields not assigned here keep the defaults of Values, so a further total for the footer
    // needs its own line.
    v.subtotal = c.subtotal;
    v.taxTotal = c.taxTotal;
    v.grandTotal = c.grandTotal;
    v.currency = c.currency;
    o.totals = v;
    return new DocumentOverview(std::move(o));
}

// Needs no object, as it runs while the constructor is still preparing the argument for its base
// class.
GenericProcurementDetailView::Config CreditNoteDetailView::configFor(int64_t documentId) {
    auto c = Config::forRecord<ProcurementCreditNote>(ProcurementDocType::creditNote, documentId);
    c.title = QStringLiteral("Credit Note");
    c.advanceLabel = QStringLiteral("Mark Applied");
    c.advanceTarget = QStringLiteral("applied");
    // Every cast in these builders assumes the record type named in forRecord above, so the two
    // have to change together.
    c.overviewBuilder = [](const Record& r) { return overviewOf(static_cast<const ProcurementCreditNote&>(*r)); };
    c.linesBuilder = [](const Record& r) {
        const auto& d = static_cast<const ProcurementCreditNote&>(*r);
        return pricedLinesOrNone(d.items, d.currency);
    };
    c.formBuilder = [](const Record& r) -> QWidget* {
        // Both the record and its id are tested, since the edit form can only be opened with an
        // id.
        return r && r->id ? new CreditNoteFormView(*r->id) : nullptr;
    };
    return c;
}

CreditNoteDetailView::CreditNoteDetailView(int64_t documentId, QWidget* parent)
    : GenericProcurementDetailView(configFor(documentId), parent) {}

}  // namespace app
