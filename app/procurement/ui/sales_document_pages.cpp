#include "procurement/ui/sales_document_pages.h"

#include "procurement/models/procurement_doc_type.h"
#include "procurement/proforma_invoices/proforma_invoice_detail_view.h"
#include "procurement/quotations/quotation_detail_view.h"
#include "procurement/quotations/select_quotation_view.h"
#include "procurement/sales_orders/sales_order_detail_view.h"
#include "procurement/widgets/procurement_document_list.h"
#include "procurement/widgets/sales_document_card.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_args.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace app {

namespace sales_document_pages_cpp {

using Json = nlohmann::ordered_json;

const char* formPageOf(ProcurementDocType kind) {
    switch (kind) {
    case ProcurementDocType::quotation: return pages::kQuotationFormView;
    case ProcurementDocType::proformaInvoice: return pages::kProformaInvoiceFormView;
    default: return pages::kSalesOrderFormView;
    }
}

// Arguments: "embedded"; the filters "businessPriceId", "customerId" and
// (proforma invoices) "quotationId".
QWidget* listPage(ProcurementDocType kind, const QString& title, const PageArgs& args) {
    ProcurementDocumentList::Options o;
    o.title = title;
    o.resource = procurement_doc_type::resource(kind);
    o.embedded = args.value(QStringLiteral("embedded")).toBool();
    if (const auto listing = page_args::recordId(args, "businessPriceId")) o.extraFilters["business_price_id"] = *listing;
    if (kind == ProcurementDocType::proformaInvoice)
        if (const auto quotation = page_args::recordId(args, "quotationId")) o.extraFilters["quotation_id"] = *quotation;
    if (const auto customer = page_args::recordId(args, "customerId")) o.extraFilters["customer_id"] = *customer;
    o.showCreateButton = true;
    o.rowBuilder = [kind](const Json& row) { return salesDocumentCard(int(kind), row); };
    auto holder = std::make_shared<QPointer<QWidget>>();
    o.createAction = [holder, kind] {
        if (*holder) NavigationService::push(*holder, PageFactory::create(QLatin1String(formPageOf(kind)), {}));
    };
    auto list = new ProcurementDocumentList(std::move(o));
    *holder = list;
    return list;
}

}  // namespace sales_document_pages_cpp

using namespace sales_document_pages_cpp;

void registerSalesDocumentPages() {
    registerSalesDocumentFormPages();
    const std::pair<const char*, std::pair<ProcurementDocType, const char*>> lists[] = {
        {pages::kQuotationsListView, {ProcurementDocType::quotation, "Quotations"}},
        {pages::kProformaInvoicesListView, {ProcurementDocType::proformaInvoice, "Proforma Invoices"}},
        {pages::kSalesOrdersListView, {ProcurementDocType::salesOrder, "Sales Orders"}},
    };
    for (const auto& [page, kindAndTitle] : lists) {
        const auto [kind, title] = kindAndTitle;
        PageFactory::registerPage(QString::fromLatin1(page),
                                  [kind, title](const PageArgs& args) { return listPage(kind, QString::fromLatin1(title), args); });
    }
    // Argument "customerId": only that customer's quotations.
    PageFactory::registerPage(QStringLiteral("SelectQuotationView"),
                              [](const PageArgs& args) { return new SelectQuotationView(page_args::recordId(args, "customerId")); });
    // Argument "id": the document.
    PageFactory::registerPage(pages::kQuotationDetailView, [](const PageArgs& args) -> QWidget* {
        const auto id = page_args::recordId(args, "id");
        return id ? new QuotationDetailView(*id) : nullptr;
    });
    PageFactory::registerPage(pages::kProformaInvoiceDetailView, [](const PageArgs& args) -> QWidget* {
        const auto id = page_args::recordId(args, "id");
        return id ? new ProformaInvoiceDetailView(*id) : nullptr;
    });
    PageFactory::registerPage(pages::kSalesOrderDetailView, [](const PageArgs& args) -> QWidget* {
        const auto id = page_args::recordId(args, "id");
        return id ? new SalesOrderDetailView(*id) : nullptr;
    });
}

}  // namespace app
