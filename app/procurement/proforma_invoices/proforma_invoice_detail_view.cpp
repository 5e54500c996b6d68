/*
 * Configures the generic procurement detail for proforma invoices. proformaConfig fills a Config
 * with the builders for the overview, the lines and the edit form, and the constructor passes it
 * to the base class, which calls them with the loaded record. Each builder gets that record under
 * its common type and turns it back into a proforma invoice first.
 */
#include "procurement/proforma_invoices/proforma_invoice_detail_view.h"

#include "procurement/models/procurement_status.h"
#include "procurement/widgets/sales_document_detail.h"
#include "procurement/widgets/sales_document_overview.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

namespace proforma_invoice_detail_view_cpp {

using Record = GenericProcurementDetailView::Record;

// The cast is unchecked. It holds because forRecord is given ProcurementProformaInvoice, so the
// records handed to these builders are of that type.
const ProcurementProformaInvoice& proformaOf(const Record& r) { return static_cast<const ProcurementProformaInvoice&>(*r); }

GenericProcurementDetailView::Config proformaConfig(int64_t id) {
    auto c = GenericProcurementDetailView::Config::forRecord<ProcurementProformaInvoice>(ProcurementDocType::proformaInvoice, id);
    c.advance = nullptr;  // only duplication after approval
    c.overviewBuilder = [](const Record& r) {
        const auto& p = proformaOf(r);
        SalesDocumentOverview o;
        o.row(QStringLiteral("Reference"), p.referenceNumber);
        // A missing status stays an empty optional, so displayName is not asked to name a status
        // that is not there.
        o.row(QStringLiteral("Status"), p.status ? std::optional<QString>(ProcurementStatus::displayName(*p.status)) : std::nullopt);
        o.customerRow(p.customerName(), p.customerId);
        o.dateRow(QStringLiteral("Issue Date"), p.issueDate);
        o.dateRow(QStringLiteral("Valid Until"), p.validUntil);
        o.row(QStringLiteral("Payment Terms"), p.paymentTerms);
        o.row(QStringLiteral("Currency"), p.currency);
        o.rejection(p.rejectedReason);
        // The totals go in last, below the rejection, because the overview is built in the order
        // of these calls.
        o.totals(sales_document_detail::totalsOf(p));
        return o.take();
    };
    c.linesBuilder = [](const Record& r) {
        const auto& p = proformaOf(r);
        return sales_document_detail::itemsTab(p.items, p.currency);
    };
    c.formBuilder = [](const Record& r) {
        return sales_document_detail::formWith(pages::kProformaInvoiceFormView, QStringLiteral("Edit Proforma Invoice"), r);
    };
    return c;
}

}  // namespace proforma_invoice_detail_view_cpp

ProformaInvoiceDetailView::ProformaInvoiceDetailView(int64_t proformaInvoiceId, QWidget* parent)
    : GenericProcurementDetailView(proforma_invoice_detail_view_cpp::proformaConfig(proformaInvoiceId), parent) {}

}  // namespace app
