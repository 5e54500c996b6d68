#include "procurement/ui/procurement_pages.h"
#include "procurement/ui/purchasing_pages.h"
#include "procurement/ui/procurement_form_pages.h"

#include "business_price/ui/listing_context.h"
#include "procurement/market_categories/ui/add_edit_market_category_view.h"
#include "procurement/market_categories/ui/market_categories_list_view.h"
#include "procurement/market_categories/ui/select_market_category_view.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "procurement/dashboard/procurement_dashboard.h"
#include "procurement/library/ui/library_pages.h"
#include "procurement/models/document_view_rules.h"
#include "procurement/models/procurement_delivery_note.h"
#include "procurement/tasks/procurement_task.h"
#include "procurement/ui/sales_document_pages.h"
#include "procurement/tasks/procurement_tasks_list_view.h"
#include "procurement/widgets/document_totals_footer.h"
#include "procurement/widgets/generic_procurement_detail_view.h"
#include "procurement/widgets/line_items_table.h"
#include "procurement/widgets/procurement_document_card.h"
#include "procurement/widgets/procurement_document_list.h"
#include "products/ui/details_look.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/lenient_json.h"
#include "services_and_utils/record_reader.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace app {

namespace procurement_pages_cpp {
// Argument "businessId"; the current business without one.
int64_t businessOf(const PageArgs& args) {
    bool ok = false;
    const qlonglong id = args.value(QStringLiteral("businessId")).toLongLong(&ok);
    return ok ? id : ListingContext::of(nullptr).businessId().value_or(0);
}

using Json = nlohmann::ordered_json;

std::optional<int64_t> procurementIdArg(const PageArgs& args, const char* key) {
    bool ok = false;
    const qlonglong id = args.value(QLatin1String(key)).toLongLong(&ok);
    return ok && id > 0 ? std::optional<int64_t>(id) : std::nullopt;
}

QString procurementFormPageOf(ProcurementDocType kind) {
    switch (kind) {
    case ProcurementDocType::rfq: return pages::kRfqFormView;
    case ProcurementDocType::purchaseOrder: return pages::kPurchaseOrderFormView;
    case ProcurementDocType::grn: return pages::kGrnFormView;
    case ProcurementDocType::quotation: return pages::kQuotationFormView;
    case ProcurementDocType::proformaInvoice: return pages::kProformaInvoiceFormView;
    case ProcurementDocType::salesOrder: return pages::kSalesOrderFormView;
    case ProcurementDocType::invoice: return pages::kProcurementInvoiceFormView;
    case ProcurementDocType::deliveryNote: return pages::kDeliveryNoteFormView;
    case ProcurementDocType::callOff: return pages::kCallOffFormView;
    case ProcurementDocType::creditNote: return pages::kCreditNoteFormView;
    case ProcurementDocType::salesReturn: return pages::kSalesReturnFormView;
    }
    return {};
}

QString rowPartyName(const Json& row, const char* key) {
    const auto it = row.find(key);
    if (it == row.end() || !it->is_object()) return {};
    const auto n = it->find("name");
    return n != it->end() && n->is_string() ? QString::fromStdString(n->get<std::string>()) : QString();
}

// A plain card of any kind from its raw row: reference, status, party and total.
QWidget* plainDocumentCard(ProcurementDocType kind, const Json& row) {
    ProcurementDocumentCard::Data d;
    if (!row.is_object()) return new QWidget;
    d.referenceNumber = lenient::optTextAt(row, "reference_number");
    d.status = lenient::optTextAt(row, "status");
    const bool supplierSide = kind == ProcurementDocType::rfq || kind == ProcurementDocType::purchaseOrder ||
                              kind == ProcurementDocType::grn;
    d.partyLabel = supplierSide ? QStringLiteral("Supplier") : QStringLiteral("Customer");
    d.partyName = rowPartyName(row, supplierSide ? "supplier" : "customer");
    d.amount = realNumber(lenient::at(row, "grand_total"));
    d.currency = lenient::optTextAt(row, "currency");
    if (const auto created = lenient::optTextAt(row, "created_at")) {
        d.date = isoDateTime(*created, true);
        d.dateLabel = QStringLiteral("Created");
    }
    const auto id = wholeNumber(lenient::at(row, "id"));
    auto holder = std::make_shared<QPointer<QWidget>>();
    d.onTap = [holder, kind, id] {
        if (!*holder || !id) return;
        NavigationService::push(*holder, PageFactory::create(ProcurementTask::detailPageOf(kind),
                                                             {{QStringLiteral("id"), qlonglong(*id)},
                                                              {QStringLiteral("title"), procurement_doc_type::label(kind)}}));
    };
    auto card = new ProcurementDocumentCard(d);
    *holder = card;
    return card;
}

QWidget* procurementDocumentListPage(ProcurementDocType kind, const QString& title, const PageArgs& args) {
    ProcurementDocumentList::Options o;
    o.title = title;
    o.resource = procurement_doc_type::resource(kind);
    o.embedded = args.value(QStringLiteral("embedded")).toBool();
    if (const auto listing = procurementIdArg(args, "businessPriceId")) o.extraFilters["business_price_id"] = *listing;
    if (const auto customer = procurementIdArg(args, "customerId")) o.extraFilters["customer_id"] = *customer;
    o.showCreateButton = true;
    o.rowBuilder = [kind](const Json& row) { return plainDocumentCard(kind, row); };
    auto holder = std::make_shared<QPointer<QWidget>>();
    o.createAction = [holder, kind] {
        if (*holder)
            NavigationService::push(*holder, PageFactory::create(procurementFormPageOf(kind), {{QStringLiteral("title"), procurement_doc_type::label(kind)}}));
    };
    auto list = new ProcurementDocumentList(std::move(o));
    *holder = list;
    return list;
}

// A label and a value on one line of an overview.
void overviewLine(QVBoxLayout* v, const QString& label, const std::optional<QString>& value, QWidget* parent) {
    if (!value || value->isEmpty()) return;
    auto h = new QHBoxLayout;
    h->addWidget(look::text(label, 10, 400, look::argb(look::kTextGrey), parent));
    h->addStretch(1);
    auto t = look::text(*value, 10, 600, QColor(), parent);
    t->setWordWrap(true);
    t->setAlignment(Qt::AlignRight);
    h->addWidget(t, 2);
    v->addLayout(h);
}

std::optional<QString> overviewDate(const std::optional<QDateTime>& d) {
    if (!d) return std::nullopt;
    return procurement_view::englishDate(*d, QStringLiteral("MMM dd, yyyy"));
}

QWidget* overviewFrame(QVBoxLayout** rows) {
    auto scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto body = new QWidget(scroll);
    auto v = new QVBoxLayout(body);
    v->setContentsMargins(16, 16, 16, 16);
    v->setSpacing(12);
    auto card = look::plainCard(body);
    auto c = new QVBoxLayout(card);
    c->setContentsMargins(16, 12, 16, 12);
    c->setSpacing(8);
    v->addWidget(card);
    *rows = c;
    scroll->setWidget(body);
    return scroll;
}

QWidget* deliveryOverview(const ProcurementDeliveryNote& d) {
    QVBoxLayout* rows = nullptr;
    auto frame = overviewFrame(&rows);
    QWidget* card = rows->parentWidget();
    overviewLine(rows, QStringLiteral("Customer"), d.customerName(), card);
    overviewLine(rows, QStringLiteral("Delivery Address"), d.deliveryAddress, card);
    overviewLine(rows, QStringLiteral("Shipping Date"), overviewDate(d.shippingDate), card);
    overviewLine(rows, QStringLiteral("Issue Date"), overviewDate(d.issueDate), card);
    overviewLine(rows, QStringLiteral("Notes"), d.notes, card);
    static_cast<QVBoxLayout*>(static_cast<QScrollArea*>(frame)->widget()->layout())->addStretch(1);
    return frame;
}

// Delivered lines read as requested lines: a quantity and a unit.
QList<RfqItem> asQuantityLines(const QList<DeliveryNoteItem>& items) {
    QList<RfqItem> out;
    for (const auto& i : items) {
        RfqItem r;
        r.id = i.id;
        r.businessPriceId = i.businessPriceId;
        r.productName = i.productName;
        r.description = i.description;
        r.quantity = i.quantity;
        r.unit = i.unit;
        r.sortOrder = i.sortOrder;
        r.isSection = i.isSection;
        r.isNote = i.isNote;
        out << r;
    }
    return out;
}

template <class R>
GenericProcurementDetailView::Config detailConfigOf(ProcurementDocType kind, int64_t id) {
    return GenericProcurementDetailView::Config::forKind(kind, id, [](const Json& body) -> GenericProcurementDetailView::Record {
        auto r = R::fromJson(body);
        return r ? std::make_shared<const R>(std::move(*r)) : nullptr;
    });
}

QWidget* detailFormOf(ProcurementDocType kind, const GenericProcurementDetailView::Record& r) {
    PageArgs args{{QStringLiteral("title"), procurement_doc_type::label(kind)}};
    if (r && r->id) args.insert(QStringLiteral("id"), qlonglong(*r->id));
    return PageFactory::create(procurementFormPageOf(kind), args);
}
}  // namespace procurement_pages_cpp

using namespace procurement_pages_cpp;

void registerProcurementPages() {
    registerLibraryPages();
    PageFactory::registerPage(pages::kMarketCategoriesListView,
                              [](const PageArgs& args) { return new MarketCategoriesListView(businessOf(args)); });
    // Argument "json": the category to edit (its JSON text); none adds one.
    PageFactory::registerPage(pages::kAddEditMarketCategoryView, [](const PageArgs& args) -> QWidget* {
        const QString text = args.value(QStringLiteral("json")).toString();
        if (text.isEmpty()) return new AddEditMarketCategoryView(businessOf(args));
        const auto j = nlohmann::ordered_json::parse(text.toStdString(), nullptr, false);
        if (j.is_discarded()) return nullptr;
        auto category = MarketCategory::fromJson(j);
        if (!category) return nullptr;
        return new AddEditMarketCategoryView(businessOf(args), std::move(*category));
    });
    PageFactory::registerPage(pages::kProcurementDashboard, [](const PageArgs& args) {
        return new ProcurementDashboard(args.value(QStringLiteral("showBackButton")).toBool());
    });
    PageFactory::registerPage(pages::kProcurementTasksListView, [](const PageArgs&) { return new ProcurementTasksListView; });
    const std::pair<const char*, std::pair<ProcurementDocType, const char*>> lists[] = {
        {pages::kInvoicesListView, {ProcurementDocType::invoice, "Invoices"}},
    };
    for (const auto& [page, kindAndTitle] : lists) {
        const auto [kind, title] = kindAndTitle;
        PageFactory::registerPage(QString::fromLatin1(page), [kind, title](const PageArgs& args) {
            return procurementDocumentListPage(kind, QString::fromLatin1(title), args);
        });
    }
    registerSalesDocumentPages();
    // Argument "id": the document.
    PageFactory::registerPage(pages::kDeliveryNoteDetailView, [](const PageArgs& args) -> QWidget* {
        const auto id = procurementIdArg(args, "id");
        if (!id) return nullptr;
        constexpr auto kind = ProcurementDocType::deliveryNote;
        auto c = detailConfigOf<ProcurementDeliveryNote>(kind, *id);
        c.overviewBuilder = [](const GenericProcurementDetailView::Record& r) {
            return deliveryOverview(static_cast<const ProcurementDeliveryNote&>(*r));
        };
        c.linesBuilder = [](const GenericProcurementDetailView::Record& r) -> QWidget* {
            const auto& d = static_cast<const ProcurementDeliveryNote&>(*r);
            return new LineItemsTableFromRfqItems(asQuantityLines(d.items.value_or(QList<DeliveryNoteItem>{})));
        };
        c.formBuilder = [](const GenericProcurementDetailView::Record& r) { return detailFormOf(kind, r); };
        c.advanceLabel = QStringLiteral("Mark Delivered");
        c.advanceTarget = QStringLiteral("delivered");
        return new GenericProcurementDetailView(std::move(c));
    });
    PageFactory::registerPage(pages::kSelectMarketCategoryView,
                              [](const PageArgs& args) { return new SelectMarketCategoryView(businessOf(args)); });
    registerPurchasingPages();
    registerProcurementFormPages();
}

}  // namespace app
