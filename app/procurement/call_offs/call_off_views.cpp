/*
 * Sets up the generic procurement form and detail screens for call-offs by filling in their
 * configurations. The form differs only in its configuration and object name. The detail screen
 * hands its base a set of builders, which later turn a loaded record into the overview, the priced
 * lines and an edit form.
 */
#include "procurement/call_offs/call_off_views.h"

#include "procurement/models/procurement_call_off.h"
#include "procurement/widgets/document_overview.h"
#include "procurement/widgets/line_items_table.h"
#include "procurement/widgets/sales_document_detail.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

namespace call_off_views_cpp {

// Without an id the configuration names no existing document; with one, the form edits that
// document.
GenericProcurementForm::Config formConfig(std::optional<int64_t> id) {
    auto c = GenericProcurementForm::callOff();
    c.documentId = id;
    return c;
}

}  // namespace call_off_views_cpp

CallOffFormView::CallOffFormView(std::optional<int64_t> documentId, QWidget* parent, std::function<QDate()> today)
    : GenericProcurementFormView(call_off_views_cpp::formConfig(documentId), parent, std::move(today)) {
    setObjectName(QStringLiteral("callOffFormView"));
}

// Unset optional texts become empty strings, so each row is passed on whether it has a value or
// not. No parent is given to the new widget, so the caller has to place it.
QWidget* CallOffDetailView::overviewOf(const ProcurementCallOff& c) {
    auto o = DocumentOverview::Content::of(c, {{QStringLiteral("Release Date"), DocumentOverview::dateOf(c.releaseDate)},
                                               {QStringLiteral("Deadline"), DocumentOverview::dateOf(c.deadline)},
                                               {QStringLiteral("Contract Ref"), c.parentContractReference.value_or(QString())},
                                               {QStringLiteral("Call-Off #"), c.callOffNumber.value_or(QString())},
                                               {QStringLiteral("Currency"), c.currency.value_or(QString())}});
    o.totals = sales_document_detail::totalsOf(c);
    return new DocumentOverview(std::move(o));
}

// Static, because the constructor calls it for the base class argument, before the object itself
// exists.
GenericProcurementDetailView::Config CallOffDetailView::configFor(int64_t documentId) {
    auto c = Config::forRecord<ProcurementCallOff>(ProcurementDocType::callOff, documentId);
    c.title = QStringLiteral("Call-Off");
    c.advanceLabel = QStringLiteral("Mark Fulfilled");
    c.advanceTarget = QStringLiteral("fulfilled");
    // The downcast relies on forRecord<ProcurementCallOff> above: the type there and in these
    // lambdas must stay the same. The record is dereferenced untested, so this builder needs a
    // loaded one.
    c.overviewBuilder = [](const Record& r) { return overviewOf(static_cast<const ProcurementCallOff&>(*r)); };
    c.linesBuilder = [](const Record& r) {
        const auto& d = static_cast<const ProcurementCallOff&>(*r);
        return pricedLinesOrNone(d.items, d.currency);
    };
    c.formBuilder = [](const Record& r) -> QWidget* {
        // The form is opened by id, so a record that is missing or has no id gives no form.
        return r && r->id ? new CallOffFormView(*r->id) : nullptr;
    };
    return c;
}

CallOffDetailView::CallOffDetailView(int64_t documentId, QWidget* parent)
    : GenericProcurementDetailView(configFor(documentId), parent) {}

}  // namespace app
