/*
 * Configures the generic procurement detail for purchase orders and adds what only they have: the
 * GRN tab, goods receipt and the PDF download. configFor collects the builders and rules in a
 * Config, and the base class calls them with the record it loaded. The builders keep no state of
 * their own: closures that outlive a call hold widgets through QPointer and the order through a
 * shared pointer. Receiving goods ends in a reload, so what the page shows follows the new
 * receipt.
 */
#include "procurement/purchase_orders/purchase_order_detail_view.h"

#include "widgets/listing_context.h"
#include "procurement/models/market_category.h"
#include "procurement/models/procurement_purchase_order.h"
#include "procurement/models/procurement_rfq.h"
#include "procurement/models/procurement_status.h"
#include "procurement/pdf/po_pdf_service.h"
#include "procurement/widgets/document_totals_footer.h"
#include "procurement/widgets/line_items_table.h"
#include "procurement/widgets/purchasing_parts.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/navigation_service.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "suppliers/supplier_model.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

namespace purchase_order_detail_view_cpp {

using Record = GenericProcurementDetailView::Record;

// An unchecked cast: configFor registers ProcurementPurchaseOrder as the record type, and these
// helpers are handed only records of that configuration.
const ProcurementPurchaseOrder& po(const Record& r) { return static_cast<const ProcurementPurchaseOrder&>(*r); }

std::optional<QString> nameOf(const std::shared_ptr<const SupplierModel>& s) {
    return s ? std::optional<QString>(s->name) : std::nullopt;
}

// Builds the overview from top to bottom in one column: each add call appends below the one
// before, so their order is the order on screen.
QWidget* poOverview(const Record& r) {
    const auto& p = po(r);
    QVBoxLayout* column = nullptr;
    QWidget* page = purchasing::overviewColumn(&column);
    using purchasing::dayText;
    // Absent values are passed on as empty optionals instead of a placeholder text, so how an
    // empty row looks is decided in one place, by addCard.
    purchasing::addCard(column, {{QStringLiteral("Reference"), p.referenceNumber},
                                 {QStringLiteral("Status"), p.status ? std::optional<QString>(p.displayStatus()) : std::nullopt},
                                 {QStringLiteral("Supplier"), nameOf(p.supplier)},
                                 {QStringLiteral("Market Category"), p.marketCategory ? p.marketCategory->name : std::nullopt},
                                 {QStringLiteral("Order Date"), dayText(p.orderDate)},
                                 {QStringLiteral("Due Date"), dayText(p.dueDate)}});
    if (p.rfq) {
        auto card = purchasing::rfqCardData(*p.rfq);
        QPointer<QWidget> holder(page);
        // The embedded request's own id comes first; the order's rfqId stands in when the embedded
        // record carries none.
        const auto rfqId = p.rfq->id ? p.rfq->id : p.rfqId;
        // The tap comes long after this function has returned, so the closure keeps the id by
        // value and the page through a QPointer.
        card.onTap = [holder, rfqId] { purchasing::openDetail(holder, pages::kRfqDetailView, rfqId); };
        purchasing::addLinked(column, QStringLiteral("Linked RFQ"), std::move(card));
    }
    std::optional<QString> rate;
    // Fifteen significant digits without trailing zeros: 3725.456 shows as "3725.456", where the
    // default six digits would show "3725.46" and turn 1234567 into "1.23457e+06".
    if (p.exchangeRateToUgx) rate = QString::number(*p.exchangeRateToUgx, 'g', 15);
    purchasing::addCard(column, {{QStringLiteral("Currency"), p.currency},
                                 {QStringLiteral("Exchange Rate to UGX"), rate},
                                 {QStringLiteral("Origin Country"), p.originCountry},
                                 {QStringLiteral("Incoterm"), p.incoterm},
                                 {QStringLiteral("Ship Via"), p.shipVia},
                                 {QStringLiteral("Deliver To"), p.deliverTo}});
    purchasing::addCard(column, {{QStringLiteral("Internal Notes"), p.notes}});
    purchasing::addRejection(column, p.rejectedReason);
    // The footer gets the amounts as the order holds them; nothing is added up here.
    DocumentTotalsFooter::Values v;
    v.subtotal = p.subtotal;
    v.discountType = p.discountType;
    v.discountValue = p.discountValue;
    v.shippingCost = p.shippingCost;
    v.taxTotal = p.taxTotal;
    v.grandTotal = p.grandTotal;
    v.currency = p.currency;
    column->addWidget(new DocumentTotalsFooter(v, column->parentWidget()));
    // Only a sent or completed order offers the download; in other states the column simply ends
    // after the totals.
    if (p.isSent() || p.isCompleted()) {
        QPointer<QWidget> holder(page);
        // The closure needs an order of its own, because p is a reference into a record that is
        // only certain to live during this call.
        auto copy = std::make_shared<const ProcurementPurchaseOrder>(p);
        purchasing::addDownload(column, QStringLiteral("Download PO Document"), [holder, copy](QPushButton* button) {
            if (holder) PoPdfService::exportToPdf(holder, *copy, purchasing::pdfOutcome(holder, "PO", button));
        });
    }
    column->addStretch(1);
    return page;
}

QWidget* poLines(const Record& r) {
    const auto& p = po(r);
    // An order whose lines were not given and one with an empty list look the same to the user.
    if (!p.items || p.items->isEmpty()) {
        auto none = look::text(QStringLiteral("No items"), 11, 400, look::argb(look::kTextGrey));
        none->setAlignment(Qt::AlignCenter);
        return none;
    }
    return new LineItemsTableFromPOItems(*p.items, p.currency);
}

}  // namespace purchase_order_detail_view_cpp

using namespace purchase_order_detail_view_cpp;

// Starts from the common configuration for this record type and overrides what differs. It is
// static because the base class needs the result before this object exists.
GenericProcurementDetailView::Config PurchaseOrderDetailView::configFor(int64_t id) {
    auto c = Config::forRecord<ProcurementPurchaseOrder>(ProcurementDocType::purchaseOrder, id);
    c.title = QStringLiteral("Purchase Order");
    c.headerFallback = c.title;
    // The texts are matched by position, so their order must stay: submit, approve, reject,
    // duplicate, advance.
    c.toasts = {QStringLiteral("Submitted"), QStringLiteral("Approved"), QStringLiteral("Rejected"),
                QStringLiteral("Duplicated"), QStringLiteral("Status updated")};
    c.duplicateOpens = QString::fromLatin1(pages::kPurchaseOrderDetailView);
    // The second argument is not needed, since the order's own call takes just the id.
    c.advance = [](int64_t docId, const QString&, Done d, QObject* ctx) {
        ProcurementPurchaseOrder::advanceStatus(docId, std::move(d), ctx);
    };
    c.advanceLabel = QStringLiteral("Mark Completed");
    c.advanceTarget = QStringLiteral("completed");
    // The advance step starts from "sent" and leads to "completed", the target set above.
    c.advanceStatuses = {QStringLiteral("sent")};
    c.overviewBuilder = poOverview;
    c.linesBuilder = poLines;
    c.extraTabLabel = QStringLiteral("GRNs");
    // The id is captured by value, because the tab is created after configFor has returned. The
    // list is limited to this order and told that it sits inside another page.
    c.extraTab = [id] {
        return PageFactory::create(pages::kGrnsListView,
                                   {{QStringLiteral("purchaseOrderId"), qlonglong(id)}, {QStringLiteral("embedded"), true}});
    };
    // The QVariant holds exactly a shared pointer to a const purchase order. The form has to ask
    // for that same type, since a pointer to the base record would not convert.
    c.formBuilder = [](const Record& r) {
        return PageFactory::create(pages::kPurchaseOrderFormView,
                                   {{QStringLiteral("document"), QVariant::fromValue(std::static_pointer_cast<const ProcurementPurchaseOrder>(r))}});
    };
    c.footExtra = [](const Record& r, GenericProcurementDetailView* view) -> QWidget* {
        const auto& p = po(r);
        // The same condition as the download. Answering null means no extra button in the foot.
        if (!p.isSent() && !p.isCompleted()) return nullptr;
        auto b = look::filledButton(QStringLiteral("Receive Goods (New GRN)"), icons::Glyph::Warehouse,
                                    look::argb(look::kTeal));
        b->setObjectName(QStringLiteral("receiveGoods"));
        QPointer<GenericProcurementDetailView> self(view);
        // Shares ownership of the order, so the button still has it if the view drops the record
        // while the button lives.
        auto order = std::static_pointer_cast<const ProcurementPurchaseOrder>(r);
        QObject::connect(b, &QPushButton::clicked, b, [self, order] {
            // A click is ignored when the view is gone or is already working on another action.
            if (!self || self->isBusy()) return;
            QWidget* form = PageFactory::create(pages::kGrnFormView, {{QStringLiteral("purchaseOrder"), QVariant::fromValue(order)}});
            if (!form) return;
            NavigationService::push(self, form, [self](const QVariant& result) {
                // Only a form that closes with true causes a reload; a cancelled one answers an
                // empty value, which reads as false.
                if (self && result.toBool()) self->load();
            });
        });
        return b;
    };
    // An order without a product to buy has nothing to approve or send.
    c.notReadyFor = [](const Record& r, bool approving) -> std::optional<QString> {
        // No answer means the order is ready. One product line is enough, so the loop stops at the
        // first; an order of two sections and a note is refused like an empty one.
        const auto& p = po(r);
        if (p.items)
            for (const auto& line : *p.items)
                if (!line.isSection && !line.isNote) return std::nullopt;
        return approving ? QStringLiteral("This purchase order has no products to approve.")
                         : QStringLiteral("Add at least one product to this purchase order before submitting it.");
    };
    c.attachTarget = [](const Record& r) -> std::optional<Config::AttachTarget> {
        // Attachments hang on the stored id, so an order without one offers no target.
        if (!r->id) return std::nullopt;
        return Config::AttachTarget{ProcurementDocType::purchaseOrder, *r->id,
                                    r->referenceNumber.value_or(QStringLiteral("Purchase Order"))};
    };
    return c;
}

PurchaseOrderDetailView::PurchaseOrderDetailView(int64_t id, QWidget* parent)
    : GenericProcurementDetailView(configFor(id), parent) {
    setObjectName(QStringLiteral("purchaseOrderDetailView"));
}

// Null as long as no record is loaded. The pointer is borrowed from the view's record, so it must
// not be kept longer than that record.
const ProcurementPurchaseOrder* PurchaseOrderDetailView::order() const {
    return record() ? &po(record()) : nullptr;
}

}  // namespace app
