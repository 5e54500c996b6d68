// The procurement documents' forms and the actions of their detail pages,
// for the refusal sweep.

#include "refusal_sweep_forms.h"

namespace refusal_sweep {

QList<WriteRow> procurementRows() { return {}; }

void procurementNotDriven(NotDriven& out) {
    QStringList forms, actions;
    for (const char* kind : {"rfqs", "purchase-orders", "goods-received-notes", "quotations", "proforma-invoices", "sales-orders",
                             "invoices", "delivery-notes", "sales-returns", "credit-notes", "call-offs"}) {
        const QString k = QStringLiteral("/api/v1/") + QString::fromLatin1(kind);
        forms << "POST " + k << "PUT " + k + "/{id}";
        for (const char* step : {"submit", "approve", "reject", "status", "duplicate"}) actions << "POST " + k + "/{id}/" + step;
    }
    listNotDriven(out, "not yet driven by the sweep: a procurement document's form, filled with line items", forms);
    listNotDriven(out, "not yet driven by the sweep: an action on a procurement document's detail page", actions);
    listNotDriven(out, "not yet driven by the sweep: a delete confirmed on its record's page",
                  {
                      "DELETE /api/v1/library-items/{id}",
                      "DELETE /api/v1/market-categories/{id}",
                  });
    listNotDriven(out, "not yet driven by the sweep: a form of its own",
                  {
                      "PUT /api/v1/market-categories/{id}",
                      "PUT /api/v1/procurement-customers/{id}",
                      "POST /api/v1/library-items/{id}/update",
                  });
}

}  // namespace refusal_sweep
