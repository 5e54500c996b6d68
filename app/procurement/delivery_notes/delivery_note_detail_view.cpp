/*
 * Sets up the shared detail view for a delivery note and turns the note's items into the row texts
 * of its lines table. The constructor passes the id through noteConfig, and the base view receives
 * the finished config with its builders for the overview, the lines and the edit form. Each
 * builder works only from the record it is handed, so none of them touches the state of the view.
 * The table borrows the view's static quantity formatter for its rows.
 */
#include "procurement/delivery_notes/delivery_note_detail_view.h"

#include "procurement/models/document_view_rules.h"
#include "procurement/models/procurement_status.h"
#include "procurement/widgets/sales_document_detail.h"
#include "procurement/widgets/sales_document_overview.h"
#include "widgets/details_look.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

#include <QLabel>
#include <QVBoxLayout>

namespace app {

namespace delivery_note_detail_view_cpp {

using Record = GenericProcurementDetailView::Record;

// The cast is unchecked. It holds because noteConfig names ProcurementDeliveryNote in forRecord
// and these builders go only into that config. The record must not be null, and the reference
// lives no longer than the note it points to.
const ProcurementDeliveryNote& noteOf(const Record& r) { return static_cast<const ProcurementDeliveryNote&>(*r); }

const QString kBullet = QStringLiteral("  \u2022  ");

GenericProcurementDetailView::Config noteConfig(int64_t id) {
    auto c = GenericProcurementDetailView::Config::forRecord<ProcurementDeliveryNote>(ProcurementDocType::deliveryNote, id);
    c.advanceLabel = QStringLiteral("Mark Delivered");
    c.advanceTarget = QStringLiteral("delivered");
    c.overviewBuilder = [](const Record& r) {
        const auto& n = noteOf(r);
        SalesDocumentOverview o;
        o.row(QStringLiteral("Reference"), n.referenceNumber);
        // The status is tested before it is dereferenced. The QString is wrapped in an optional
        // because a conditional cannot join a plain QString with nullopt.
        o.row(QStringLiteral("Status"), n.status ? std::optional<QString>(ProcurementStatus::displayName(*n.status)) : std::nullopt);
        o.customerRow(n.customerName(), n.customerId);
        o.dateRow(QStringLiteral("Issue Date"), n.issueDate);
        o.dateRow(QStringLiteral("Shipping Date"), n.shippingDate);
        o.row(QStringLiteral("Delivery Address"), n.deliveryAddress);
        o.rejection(n.rejectedReason);
        return o.take();
    };
    // The return type is spelled out because the two branches return different pointer types,
    // which a lambda cannot deduce.
    c.linesBuilder = [](const Record& r) -> QWidget* {
        const auto& n = noteOf(r);
        if (!n.items || n.items->isEmpty()) {
            auto w = new QWidget;
            auto v = new QVBoxLayout(w);
            auto t = look::text(QStringLiteral("No items"), 11, 400, look::argb(look::kGrey), w);
            t->setObjectName(QStringLiteral("noItems"));
            v->addWidget(t, 0, Qt::AlignCenter);
            return w;
        }
        return new DeliveryNoteItemsTable(*n.items);
    };
    c.formBuilder = [](const Record& r) {
        return sales_document_detail::formWith(pages::kDeliveryNoteFormView, QStringLiteral("Edit Delivery Note"), r);
    };
    return c;
}

}  // namespace delivery_note_detail_view_cpp

using namespace delivery_note_detail_view_cpp;

QString DeliveryNoteDetailView::_n(const std::optional<double>& value) {
    return procurement_view::number(value.value_or(0));
}

QList<LineRowText> DeliveryNoteItemsTable::rowsOf(const QList<DeliveryNoteItem>& items) {
    QList<LineRowText> rows;
    for (int i = 0; i < items.size(); ++i) {
        const DeliveryNoteItem& it = items[i];
        LineRowText row;
        // Numbers follow the position in the whole list, so product, section, product gives "1.",
        // "2." and "3.".
        row.number = QString::number(i + 1) + QLatin1Char('.');
        // An item flagged as both becomes a section. These rows carry their description as the
        // name and get no quantities or listing id.
        if (it.isSection || it.isNote) {
            row.kind = it.isSection ? LineRowText::Kind::section : LineRowText::Kind::note;
            row.name = it.description.value_or(QString());
        } else {
            row.name = it.productName.value_or(QStringLiteral("Item"));
            row.description = it.description.value_or(QString());
            row.listingId = it.businessPriceId;
            // A missing quantity reads as 0 and a missing unit as nothing: no quantity, no unit
            // and 5 delivered gives "Qty: 0", then "Delivered: 5".
            row.second = QStringLiteral("Qty: ") + DeliveryNoteDetailView::_n(it.quantity) + QLatin1Char(' ') +
                         it.unit.value_or(QString()) + kBullet + QStringLiteral("Delivered: ") +
                         DeliveryNoteDetailView::_n(it.qtyDelivered);
            // An empty lot number counts as none, so no bare "Batch: " label appears.
            if (it.lotSerialNumber && !it.lotSerialNumber->isEmpty())
                row.second += kBullet + QStringLiteral("Batch: ") + *it.lotSerialNumber;
        }
        rows << row;
    }
    return rows;
}

// rowsOf runs before the base exists, so it has to stay static.
DeliveryNoteItemsTable::DeliveryNoteItemsTable(const QList<DeliveryNoteItem>& items, QWidget* parent)
    : LineItemsTableBase(rowsOf(items), parent) {
    setObjectName(QStringLiteral("deliveryNoteItems"));
}

DeliveryNoteDetailView::DeliveryNoteDetailView(int64_t noteId, QWidget* parent)
    : GenericProcurementDetailView(noteConfig(noteId), parent) {
    setObjectName(QStringLiteral("deliveryNoteDetailView"));
}

}  // namespace app
