/*
 * Shows invoices as cards on the shared document list, and lets another screen choose a sales
 * order from a sheet. The list's callbacks are built before the list itself, so they share a
 * guarded pointer that the private constructor fills last. The sheet is one chain: pick() posts
 * for the orders, keeps the usable ones and shows them in SelectSalesOrderView, where a tapped row
 * pops a map that pick() unpacks for its callback. Guarded pointers are checked after the request
 * and after the sheet, as the screen may have gone meanwhile.
 */
#include "procurement/invoices/invoices_list_view.h"

#include "procurement/models/procurement_doc_type.h"
#include "procurement/models/procurement_invoice.h"
#include "procurement/models/procurement_sales_order.h"
#include "procurement/widgets/procurement_document_card.h"
#include "services_and_utils/support/answer_reader.h"
#include "services_and_utils/support/api_service.h"
#include "services_and_utils/support/communication_services.h"
#include "widgets/listing_context.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "services_and_utils/ui/ui_services.h"
#include "theming/icons.h"
#include "widgets/shared_kit.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace app {

namespace invoices_list_view_cpp {

using Json = nlohmann::ordered_json;

// `holder` is still empty here and is read only when Create is tapped; the action captures it by
// value, which keeps it alive as long as the action.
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

// One sales order of the sheet: its reference above its customer.
QPushButton* salesOrderRow(const ProcurementSalesOrder& order, QWidget* parent) {
    auto row = new QPushButton(parent);
    row->setObjectName(QStringLiteral("salesOrderRow"));
    row->setFlat(true);
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(56);
    row->setStyleSheet(QStringLiteral("QPushButton#salesOrderRow { text-align: left; border: none; "
                                      "border-bottom: 1px solid rgba(0,0,0,20); }"));
    auto h = new QHBoxLayout(row);
    h->setContentsMargins(16, 6, 16, 6);
    h->setSpacing(12);
    auto icon = new QLabel(row);
    icon->setPixmap(icons::pixmap(icons::Glyph::Document, look::argb(look::kGrey), 22));
    h->addWidget(icon);
    auto v = new QVBoxLayout;
    v->setSpacing(2);
    auto reference = look::text(SelectSalesOrderView::labelOf(order), 11, 600, QColor(), row);
    reference->setObjectName(QStringLiteral("salesOrderReference"));
    auto customer = look::text(order.customerName(), 9, 400, look::argb(look::kGrey), row);
    customer->setObjectName(QStringLiteral("salesOrderCustomer"));
    v->addWidget(reference);
    v->addWidget(customer);
    h->addLayout(v, 1);
    // The labels lie on top of the button, so they let mouse events through: a tap on the icon or
    // a text is a click on the row.
    for (QLabel* l : {icon, reference, customer}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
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
    // The tap action is needed before the card exists, so it holds an empty pointer that is set to
    // the card below. With one holder per card, a tap navigates from the card that was tapped.
    auto holder = std::make_shared<QPointer<QWidget>>();
    const auto id = inv->id;
    d.onTap = [holder, id] {
        // An invoice without an id still has its card, but a tap on it opens nothing.
        if (!*holder || !id) return;
        NavigationService::push(*holder, PageFactory::create(pages::kProcurementInvoiceDetailView,
                                                             {{QStringLiteral("id"), qlonglong(*id)}}));
    };
    auto c = new ProcurementDocumentCard(d);
    *holder = c;
    return c;
}

// Lays out the title and one row per order, or a centred notice when there are none. Every order
// passed in must have an id, since the rows read it unchecked; pick() filters for that.
SelectSalesOrderView::SelectSalesOrderView(const QList<ProcurementSalesOrder>& orders, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("selectSalesOrderView"));
    auto v = new QVBoxLayout(this);
    v->setContentsMargins(0, 8, 0, 0);
    auto title = look::text(QStringLiteral("Select Sales Order"), 14, 700, QColor(), this);
    title->setContentsMargins(16, 0, 16, 8);
    v->addWidget(title);
    if (orders.isEmpty()) {
        auto none = look::text(QStringLiteral("No sales orders found"), 11, 400, look::argb(look::kGrey), this);
        none->setObjectName(QStringLiteral("noSalesOrders"));
        v->addStretch(1);
        v->addWidget(none, 0, Qt::AlignHCenter);
        v->addStretch(1);
        return;
    }
    auto area = new QScrollArea(this);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto rows = new QWidget(area);
    auto column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const ProcurementSalesOrder& order : orders) {
        auto row = salesOrderRow(order, rows);
        // Built now and captured by value, so a row does not depend on `orders` once the
        // constructor has returned. The keys must match those pick() reads.
        const QVariantMap picked{{QStringLiteral("id"), qlonglong(*order.id)}, {QStringLiteral("label"), labelOf(order)}};
        connect(row, &QPushButton::clicked, this, [this, picked] { NavigationService::pop(this, picked); });
        column->addWidget(row);
    }
    column->addStretch(1);
    area->setWidget(rows);
    v->addWidget(area, 1);
}

// A null and an empty reference count the same: with id 12 either gives "SO #12", while a
// reference "A-7" is used as it is. If the id is missing too, "SO #" is all that is left.
QString SelectSalesOrderView::labelOf(const ProcurementSalesOrder& s) {
    if (s.referenceNumber && !s.referenceNumber->isEmpty()) return *s.referenceNumber;
    return QStringLiteral("SO #") + (s.id ? QString::number(*s.id) : QString());
}

void SelectSalesOrderView::pick(QWidget* context, std::function<void(int64_t, const QString&)> chosen) {
    // One load at a time: a second tap while it runs opens nothing more.
    static const char* const kLoading = "salesOrdersLoading";
    // The flag is a dynamic property of the context, so this static method needs no member and two
    // screens do not block each other. Before the first load it is unset, which reads as false.
    if (!context || context->property(kLoading).toBool()) return;
    context->setProperty(kLoading, true);
    const auto business = ListingContext::of(context).businessId();
    // Without a business id the key is still sent, as null.
    const Json body{{"business_id", business ? Json(*business) : Json(nullptr)}, {"per_page", 50}};
    QPointer<QWidget> self(context);
    ApiService(context).post(QStringLiteral("sales-orders/list"), body, [self, chosen](const ApiResponse& r) {
        if (!self) return;
        // Cleared before the answer is read, so that a failed load can be tried again.
        self->setProperty(kLoading, false);
        // A page of the list: its rows under "data" (or a bare list).
        const AnswerReader answer = AnswerReader::listMaybeUnder(r, "data");
        if (!answer.ok())
            return CommunicationServices::showErrorToast(QStringLiteral("Could not load the sales orders: ") +
                                                         answer.errorText());
        QList<ProcurementSalesOrder> orders;
        // Rows that do not parse or have no id are dropped without a message, since they could not
        // be handed back: 50 rows with 2 such give 48 in the sheet. If none remain, the sheet
        // still opens, with its notice.
        for (const Json& row : answer.value())
            if (auto order = ProcurementSalesOrder::fromJson(row); order && order->id) orders.append(std::move(*order));
        // The sheet takes three quarters of the window's height, not of the context's own, cut to
        // whole pixels: 801 gives 600.75, so 600.
        const int area = self->window() ? self->window()->height() : self->height();
        QPointer<QWidget> form(self);
        UIServices::showDatSheet(new SelectSalesOrderView(orders), true, self, int(area * 0.75),
                                 [form, chosen](const QVariant& result) {
                                     // A result that is not a row's map, such as an empty one,
                                     // chooses nothing.
                                     if (!form || result.typeId() != QMetaType::QVariantMap) return;
                                     const QVariantMap m = result.toMap();
                                     bool ok = false;
                                     // A missing or non-numeric id sets `ok` to false, so `chosen`
                                     // is not called with the 0 that toLongLong then returns.
                                     const qlonglong id = m.value(QStringLiteral("id")).toLongLong(&ok);
                                     if (ok && chosen) chosen(id, m.value(QStringLiteral("label")).toString());
                                 });
    });
}

}  // namespace app
