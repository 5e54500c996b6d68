/*
 * Sets up the shared detail view for a goods received note. configFor starts from the generic
 * config for the record type and then replaces titles, messages and builders, so its assignments
 * must follow forRecord. The overview builder stacks cards in one column, with a link to the
 * purchase order when the note has one and a PDF download once it is approved. Callbacks that run
 * later hold copies and a guarded pointer to the page instead of references into the record.
 */
#include "procurement/grns/grn_detail_view.h"

#include "procurement/models/goods_received_note.h"
#include "procurement/models/procurement_purchase_order.h"
#include "procurement/pdf/grn_pdf_service.h"
#include "procurement/widgets/line_items_table.h"
#include "procurement/widgets/purchasing_parts.h"
#include "widgets/details_look.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"
#include "suppliers/supplier_model.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace app {

namespace grn_detail_view_cpp {

using Record = GenericProcurementDetailView::Record;

// Unchecked cast that relies on configFor using GoodsReceivedNote as the record type. The record
// must not be null.
const GoodsReceivedNote& grnOf(const Record& r) { return static_cast<const GoodsReceivedNote&>(*r); }

QWidget* grnOverview(const Record& r) {
    const auto& g = grnOf(r);
    // overviewColumn hands back the page and, through this pointer, the layout that the cards
    // below are added to.
    QVBoxLayout* column = nullptr;
    QWidget* page = purchasing::overviewColumn(&column);
    purchasing::addCard(column, {{QStringLiteral("Reference"), g.referenceNumber},
                                 {QStringLiteral("Status"), g.status ? std::optional<QString>(g.displayStatus()) : std::nullopt},
                                 {QStringLiteral("Supplier"), g.supplier ? std::optional<QString>(g.supplier->name) : std::nullopt},
                                 {QStringLiteral("Received Date"), purchasing::dayText(g.receivedDate)},
                                 {QStringLiteral("Received By"), g.receivedByName},
                                 {QStringLiteral("Inspected By"), g.inspectedBy}});
    if (g.purchaseOrder) {
        auto card = purchasing::purchaseOrderCardData(*g.purchaseOrder);
        card.amount.reset();  // the link shows the order, not its money
        QPointer<QWidget> holder(page);
        // The embedded order's own id comes first, then the id kept on the note: an order without
        // an id on a note with purchaseOrderId 7 opens 7. It is taken by value here so that the
        // tap does not need the record.
        const auto orderId = g.purchaseOrder->id ? g.purchaseOrder->id : g.purchaseOrderId;
        card.onTap = [holder, orderId] { purchasing::openDetail(holder, pages::kPurchaseOrderDetailView, orderId); };
        // The card is moved away here, so its amount and tap handler have to be set before this
        // call.
        purchasing::addLinked(column, QStringLiteral("Linked Purchase Order"), std::move(card));
    }
    purchasing::addCard(column, {{QStringLiteral("Delivery Note Number"), g.deliveryNoteNumber},
                                 {QStringLiteral("Vehicle Number"), g.vehicleNumber},
                                 {QStringLiteral("Driver Name"), g.driverName},
                                 {QStringLiteral("Warehouse Location"), g.warehouseLocation}});
    purchasing::addCard(column, {{QStringLiteral("Internal Notes"), g.notes}});
    purchasing::addRejection(column, g.rejectedReason);
    if (g.isApproved()) {
        QPointer<QWidget> holder(page);
        // The download gets its own copy of the note, so a later click does not depend on the
        // record still being alive. Sharing it keeps copies of the callback cheap.
        auto copy = std::make_shared<const GoodsReceivedNote>(g);
        purchasing::addDownload(column, QStringLiteral("Download GRN Document"), [holder, copy](QPushButton* button) {
            if (holder) GrnPdfService::exportToPdf(holder, *copy, purchasing::pdfOutcome(holder, "GRN", button));
        });
    }
    // The stretch comes last so that spare height gathers below the cards instead of between them.
    column->addStretch(1);
    return page;
}

QWidget* grnLines(const Record& r) {
    const auto& g = grnOf(r);
    // A missing list and an empty one look the same to the user, and the test also guards the
    // dereference below.
    if (!g.items || g.items->isEmpty()) {
        auto none = look::text(QStringLiteral("No items"), 11, 400, look::argb(look::kTextGrey));
        none->setAlignment(Qt::AlignCenter);
        return none;
    }
    return new LineItemsTableFromGrnItems(*g.items);
}

}  // namespace grn_detail_view_cpp

using namespace grn_detail_view_cpp;

GenericProcurementDetailView::Config GrnDetailView::configFor(int64_t id) {
    auto c = Config::forRecord<GoodsReceivedNote>(ProcurementDocType::grn, id);
    c.title = QStringLiteral("Goods Received Note");
    c.headerFallback = QStringLiteral("GRN");
    c.notFoundTitle = QStringLiteral("GRN");
    c.rejectTitle = QStringLiteral("Reject GRN");
    // These texts are matched by position, so their order matters and the empty last one has to
    // stay.
    c.toasts = {QStringLiteral("Submitted"), QStringLiteral("Approved"), QStringLiteral("Rejected"),
                QStringLiteral("Duplicated"), QString()};
    c.duplicateOpens = QString::fromLatin1(pages::kGrnDetailView);
    c.advance = nullptr;
    c.attachmentsTab = false;
    c.overviewBuilder = grnOverview;
    c.linesBuilder = grnLines;
    c.formBuilder = [](const Record& r) {
        // The form receives the loaded record itself, with shared ownership. A QVariant is read
        // back by its exact type, so the pointer must stay a shared pointer to a const
        // GoodsReceivedNote.
        return PageFactory::create(pages::kGrnFormView,
                                   {{QStringLiteral("document"), QVariant::fromValue(std::static_pointer_cast<const GoodsReceivedNote>(r))}});
    };
    // Filed under the order the goods came against.
    c.attachTarget = [](const Record& r) -> std::optional<Config::AttachTarget> {
        const auto& g = grnOf(r);
        // A note without an order id has no attachment target.
        if (!g.purchaseOrderId) return std::nullopt;
        // Id and reference are independent: order id 7 without an embedded order still gives
        // target 7, with an empty reference.
        QString reference = g.purchaseOrder && g.purchaseOrder->referenceNumber ? *g.purchaseOrder->referenceNumber : QString();
        return Config::AttachTarget{ProcurementDocType::purchaseOrder, *g.purchaseOrderId, reference};
    };
    return c;
}

// configFor runs before the base is constructed, so it must not use any state of the view.
GrnDetailView::GrnDetailView(int64_t id, QWidget* parent) : GenericProcurementDetailView(configFor(id), parent) {
    setObjectName(QStringLiteral("grnDetailView"));
}

// Null while no record is held. The pointer is borrowed from the record, so callers must not
// delete it or keep it longer than that record.
const GoodsReceivedNote* GrnDetailView::note() const { return record() ? &grnOf(record()) : nullptr; }

}  // namespace app
