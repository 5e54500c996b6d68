/*
 * Builds the list pages for quotations, proforma invoices and sales orders from one shared list
 * widget, and registers them with the detail pages and the quotation picker. The document kind
 * steers everything: it selects the resource to list, the parser for each JSON row, and the detail
 * and form pages to open. A row passes through its parser into card data and then becomes a card,
 * whose tap either hands the row to a callback or opens the detail page by name.
 */
#include "procurement/ui/sales_document_pages.h"

#include "procurement/models/procurement_doc_type.h"
#include "procurement/models/procurement_proforma_invoice.h"
#include "procurement/models/procurement_quotation.h"
#include "procurement/models/procurement_sales_order.h"
#include "procurement/proforma_invoices/proforma_invoice_detail_view.h"
#include "procurement/quotations/quotation_detail_view.h"
#include "procurement/quotations/select_quotation_view.h"
#include "procurement/sales_orders/sales_order_detail_view.h"
#include "procurement/widgets/procurement_document_card.h"
#include "procurement/widgets/procurement_document_list.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/page_args.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QPointer>

namespace app {

namespace sales_document_pages_cpp {

using Json = nlohmann::ordered_json;

// Works for any record with these members, so the three kinds share one mapping. The date and its
// label are left to the caller, because quotations and proforma invoices use issueDate while sales
// orders use orderDate.
template <class R>
ProcurementDocumentCard::Data cardData(const R& r) {
    ProcurementDocumentCard::Data d;
    d.referenceNumber = r.referenceNumber;
    d.status = r.status;
    d.partyLabel = QStringLiteral("Customer");
    // An empty customer name is not copied, so partyName keeps its initial state instead of
    // holding a blank text.
    const QString name = r.customerName();
    if (!name.isEmpty()) d.partyName = name;
    d.amount = r.grandTotal;
    d.currency = r.currency;
    return d;
}

// Each parser receives why, so that it can report the reason for a failure. A failed parse breaks
// out to the common nullopt at the end; a kind without a case also ends there, with why left as it
// was.
std::optional<ProcurementDocumentCard::Data> readCard(ProcurementDocType kind, const Json& row, QString* why) {
    switch (kind) {
    case ProcurementDocType::quotation:
        if (auto q = ProcurementQuotation::fromJson(row, why)) {
            auto d = cardData(*q);
            d.date = q->issueDate;
            d.dateLabel = QStringLiteral("Issue Date");
            return d;
        }
        break;
    case ProcurementDocType::proformaInvoice:
        if (auto p = ProcurementProformaInvoice::fromJson(row, why)) {
            auto d = cardData(*p);
            d.date = p->issueDate;
            d.dateLabel = QStringLiteral("Issue Date");
            return d;
        }
        break;
    case ProcurementDocType::salesOrder:
        if (auto s = ProcurementSalesOrder::fromJson(row, why)) {
            auto d = cardData(*s);
            d.date = s->orderDate;
            d.dateLabel = QStringLiteral("Order Date");
            return d;
        }
        break;
    default: break;
    }
    return std::nullopt;
}

// Sales orders are served by the default branch, and so is any kind not named. A new kind needs
// its own case here and in formPageOf, or its cards and create button would open the sales order
// pages.
const char* detailPageOf(ProcurementDocType kind) {
    switch (kind) {
    case ProcurementDocType::quotation: return pages::kQuotationDetailView;
    case ProcurementDocType::proformaInvoice: return pages::kProformaInvoiceDetailView;
    default: return pages::kSalesOrderDetailView;
    }
}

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
    // A filter is added only when its argument gives an id; otherwise the key stays out of the map
    // altogether. With businessPriceId 7 and no customerId, the map holds just business_price_id =
    // 7.
    if (const auto listing = page_args::recordId(args, "businessPriceId")) o.extraFilters["business_price_id"] = *listing;
    if (kind == ProcurementDocType::proformaInvoice)
        if (const auto quotation = page_args::recordId(args, "quotationId")) o.extraFilters["quotation_id"] = *quotation;
    if (const auto customer = page_args::recordId(args, "customerId")) o.extraFilters["customer_id"] = *customer;
    o.showCreateButton = true;
    o.rowBuilder = [kind](const Json& row) { return salesDocumentCard(int(kind), row); };
    // The create action must exist before the list does, because the options are moved into the
    // list's constructor. The shared holder bridges this: it is empty at first, is filled once the
    // list is built, and reads null again after the list is destroyed.
    auto holder = std::make_shared<QPointer<QWidget>>();
    o.createAction = [holder, kind] {
        // The form is opened with no arguments, so editedId finds neither "id" nor "document" and
        // returns nullopt, which makes it a new document.
        if (*holder) NavigationService::push(*holder, PageFactory::create(QLatin1String(formPageOf(kind)), {}));
    };
    auto list = new ProcurementDocumentList(std::move(o));
    *holder = list;
    return list;
}

}  // namespace sales_document_pages_cpp

using namespace sales_document_pages_cpp;

QWidget* salesDocumentCard(int kindValue, const Json& row, std::function<void(QWidget*, const Json&)> picked) {
    // The kind arrives as a plain int and must be the value of a ProcurementDocType. One without a
    // parser makes readCard return nullopt, so the row is shown as unreadable.
    const auto kind = ProcurementDocType(kindValue);
    QString why;
    auto data = readCard(kind, row, &why);
    // A row that cannot be read keeps its place, so the list never hides one.
    if (!data) return unreadableRow(QStringLiteral("This document could not be read"), why);
    // The order of the tests matters: indexing a const JSON object with a missing key is
    // undefined, so contains() has to come before row["id"]. An id of 12 is taken, while the text
    // "12" or a missing id leaves nullopt.
    const auto id = row.is_object() && row.contains("id") && row["id"].is_number_integer()
                        ? std::optional<int64_t>(row["id"].get<int64_t>())
                        : std::nullopt;
    auto holder = std::make_shared<QPointer<QWidget>>();
    // The tap handler goes into the card data before the card is built, so it reaches the card
    // through the holder filled afterwards. It copies the row, and so does not depend on the
    // list's data staying alive.
    data->onTap = [holder, kind, id, row, picked] {
        if (!*holder) return;
        // A given callback takes precedence over navigation and receives the whole row, even one
        // without a usable id.
        if (picked) return picked(*holder, row);
        // Without an id there is no document to open, so the tap does nothing, although the card
        // is still shown.
        if (!id) return;
        NavigationService::push(*holder, PageFactory::create(QLatin1String(detailPageOf(kind)), {{QStringLiteral("id"), qlonglong(*id)}}));
    };
    auto card = new ProcurementDocumentCard(*data);
    *holder = card;
    return card;
}

void registerSalesDocumentPages() {
    registerSalesDocumentFormPages();
    const std::pair<const char*, std::pair<ProcurementDocType, const char*>> lists[] = {
        {pages::kQuotationsListView, {ProcurementDocType::quotation, "Quotations"}},
        {pages::kProformaInvoicesListView, {ProcurementDocType::proformaInvoice, "Proforma Invoices"}},
        {pages::kSalesOrdersListView, {ProcurementDocType::salesOrder, "Sales Orders"}},
    };
    for (const auto& [page, kindAndTitle] : lists) {
        // Kind and title are copied out of the table because the lambda below outlives this
        // function. Keeping only the title pointer is enough, since it points to a string literal.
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
        // A detail page without an id is null; the same holds for the two registered below.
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
