/*
 * Lays out one document as a card of two rows plus an optional date line, leaving out the parts
 * whose value is absent. The labels are filled once, in the constructor, through amountText and
 * dateText; data_ has no setter, so those methods keep returning what the card shows. A left click
 * released inside the card runs the onTap callback.
 */
#include "procurement/widgets/procurement_document_card.h"

#include "procurement/models/document_view_rules.h"
#include "procurement/widgets/document_status_badge.h"
#include "widgets/details_look.h"
#include "widgets/elided_label.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app {

ProcurementDocumentCard::ProcurementDocumentCard(Data data, QWidget* parent) : QWidget(parent), data_(std::move(data)) {
    setObjectName(QStringLiteral("procurementDocumentCard"));
    setCursor(Qt::PointingHandCursor);
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto card = look::plainCard(this);
    card->setShadow(QColor(0, 0, 0, 30), 3, 1);
    outer->addWidget(card);
    auto column = new QVBoxLayout(card);
    // The padding inside the panel, plus the shadow band around it.
    column->setContentsMargins(14 + 3, 12 + 2, 14 + 3, 12 + 4);
    column->setSpacing(6);

    auto first = new QHBoxLayout;
    // Only an absent reference shows the dash; an empty one shows as empty.
    auto ref = look::text(data_.referenceNumber.value_or(QStringLiteral("\u2014")), 11, 700, QColor(), card);
    ref->setObjectName(QStringLiteral("cardReference"));
    first->addWidget(ref, 1);
    if (data_.status) first->addWidget(new DocumentStatusBadge(*data_.status, 11, card));
    column->addLayout(first);

    auto second = new QHBoxLayout;
    second->setSpacing(6);
    if (data_.partyName && !data_.partyName->isEmpty()) {
        // The match is exact and case-sensitive; another label, or none, gives the person icon.
        const bool supplier = data_.partyLabel && *data_.partyLabel == QLatin1String("Supplier");
        auto icon = look::iconLabel(supplier ? icons::Glyph::Truck : icons::Glyph::Person, look::argb(look::kGrey), 14, card);
        icon->setObjectName(supplier ? QStringLiteral("supplierIcon") : QStringLiteral("customerIcon"));
        second->addWidget(icon);
        auto party = new ElidedLabel(*data_.partyName, 1, card);
        party->setObjectName(QStringLiteral("cardParty"));
        second->addWidget(party, 1);
    } else {
        // Stands in for the missing party, so the amount stays at the right edge.
        second->addStretch(1);
    }
    if (data_.amount) {
        auto amount = look::text(amountText(), 11, 700, look::argb(look::kGreen), card);
        amount->setObjectName(QStringLiteral("cardAmount"));
        second->addWidget(amount);
    }
    column->addLayout(second);

    if (data_.date) {
        auto date = look::text(dateText(), 9, 400, look::argb(look::kGrey), card);
        date->setObjectName(QStringLiteral("cardDate"));
        column->addWidget(date);
    }
}

QString ProcurementDocumentCard::amountText() const {
    // Only an absent amount gives an empty text; 0 is formatted like any other amount.
    return data_.amount ? procurement_view::money(data_.amount, data_.currency) : QString();
}

QString ProcurementDocumentCard::dateText() const {
    if (!data_.date) return {};
    return data_.dateLabel + QStringLiteral(": ") + procurement_view::englishDate(*data_.date, QStringLiteral("MMM dd, yyyy"));
}

void ProcurementDocumentCard::mouseReleaseEvent(QMouseEvent* event) {
    // The position check lets the user cancel by dragging off the card before releasing. Without a
    // callback the click does nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && data_.onTap) data_.onTap();
}

}  // namespace app
