#include "procurement/invoices/invoices_list_view.h"

#include "procurement/models/procurement_doc_type.h"
#include "procurement/models/procurement_invoice.h"
#include "procurement/models/procurement_sales_order.h"
#include "procurement/widgets/sales_document_card.h"
#include "procurement/widgets/procurement_document_card.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/icons.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

namespace invoices_list_view_cpp {

using Json = nlohmann::ordered_json;

ProcurementDocumentList::Options invoiceListOptions(bool embedded, std::optional<int64_t> customerId,
                                                    std::optional<int64_t> businessPriceId,
                                                    std::shared_ptr<QPointer<QWidget>> holder) {
    ProcurementDocumentList::Options o;
    o.title = QStringLiteral("Invoices");
    o.resource = QStringLiteral("invoices");
    o.embedded = embedded;
    if (businessPriceId) o.extraFilters["business_price_id"] = *businessPriceId;
    if (customerId) o.extraFilters["customer_id"] = *customerId;
    o.showCreateButton = true;
    o.rowBuilder = [](const Json& row) { return InvoicesListView::card(row); };
    // The list is not reloaded when the form closes.
    o.createAction = [holder] {
        if (*holder) NavigationService::push(*holder, PageFactory::create(pages::kProcurementInvoiceFormView, {}));
    };
    return o;
}

QString orderLabel(const ProcurementSalesOrder& s) {
    if (s.referenceNumber && !s.referenceNumber->isEmpty()) return *s.referenceNumber;
    return QStringLiteral("SO #") + (s.id ? QString::number(*s.id) : QString());
}

ProcurementDocumentList::Options salesOrderSheetOptions() {
    ProcurementDocumentList::Options o;
    o.title = QStringLiteral("Select Sales Order");
    o.resource = QStringLiteral("sales-orders");
    o.embedded = true;
    o.statusMenu = false;
    o.rowBuilder = [](const Json& row) {
        return salesDocumentCard(int(ProcurementDocType::salesOrder), row, [](QWidget* card, const Json& picked) {
            const auto s = ProcurementSalesOrder::fromJson(picked);
            if (!s || !s->id) return;
            NavigationService::pop(card, QVariantMap{{QStringLiteral("id"), qlonglong(*s->id)},
                                                     {QStringLiteral("label"), orderLabel(*s)}});
        });
    };
    o.emptyView = [] {
        auto w = new QWidget;
        auto v = new QVBoxLayout(w);
        v->addStretch(1);
        auto t = look::text(QStringLiteral("No sales orders found"), 11, 400, look::argb(look::kGrey), w);
        t->setObjectName(QStringLiteral("noSalesOrders"));
        v->addWidget(t, 0, Qt::AlignHCenter);
        v->addStretch(1);
        return w;
    };
    return o;
}

}  // namespace invoices_list_view_cpp

using namespace invoices_list_view_cpp;

InvoicesListView::InvoicesListView(bool embedded, std::optional<int64_t> customerId,
                                   std::optional<int64_t> businessPriceId, QWidget* parent)
    : InvoicesListView(embedded, customerId, businessPriceId, std::make_shared<QPointer<QWidget>>(), parent) {}

InvoicesListView::InvoicesListView(bool embedded, std::optional<int64_t> customerId,
                                   std::optional<int64_t> businessPriceId, std::shared_ptr<QPointer<QWidget>> self,
                                   QWidget* parent)
    : ProcurementDocumentList(invoiceListOptions(embedded, customerId, businessPriceId, self), parent) {
    *self = this;
}

QWidget* InvoicesListView::card(const Json& row) {
    QString why;
    const auto inv = ProcurementInvoice::fromJson(row, &why);
    // A row that cannot be read keeps its place, so the list never hides one.
    if (!inv) return unreadableRow(QStringLiteral("This invoice could not be read"), why);
    ProcurementDocumentCard::Data d;
    d.referenceNumber = inv->referenceNumber;
    d.status = inv->status;
    d.partyLabel = QStringLiteral("Customer");
    if (const QString name = inv->customerName(); !name.isEmpty()) d.partyName = name;
    d.amount = inv->grandTotal;
    d.currency = inv->currency;
    d.date = inv->invoiceDate;
    d.dateLabel = QStringLiteral("Invoice Date");
    auto holder = std::make_shared<QPointer<QWidget>>();
    const auto id = inv->id;
    d.onTap = [holder, id] {
        if (!*holder || !id) return;
        NavigationService::push(*holder, PageFactory::create(pages::kProcurementInvoiceDetailView,
                                                             {{QStringLiteral("id"), qlonglong(*id)}}));
    };
    auto c = new ProcurementDocumentCard(d);
    *holder = c;
    return c;
}

SelectSalesOrderView::SelectSalesOrderView(QWidget* parent)
    : ProcurementDocumentList(salesOrderSheetOptions(), parent) {
    setObjectName(QStringLiteral("selectSalesOrderView"));
}

void SelectSalesOrderView::pick(QWidget* context, std::function<void(int64_t, const QString&)> chosen) {
    auto sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("salesOrderSheet"));
    auto v = new QVBoxLayout(sheet);
    v->setContentsMargins(0, 8, 0, 0);
    auto title = look::text(QStringLiteral("Select Sales Order"), 14, 700, QColor(), sheet);
    title->setContentsMargins(16, 0, 16, 0);
    v->addWidget(title);
    v->addWidget(new SelectSalesOrderView(sheet), 1);
    const int area = context->window() ? context->window()->height() : context->height();
    QPointer<QWidget> self(context);
    UIServices::showDatSheet(sheet, true, context, int(area * 0.75), [self, chosen](const QVariant& result) {
        if (!self || result.typeId() != QMetaType::QVariantMap) return;
        const QVariantMap m = result.toMap();
        bool ok = false;
        const qlonglong id = m.value(QStringLiteral("id")).toLongLong(&ok);
        if (ok && chosen) chosen(id, m.value(QStringLiteral("label")).toString());
    });
}

}  // namespace app
