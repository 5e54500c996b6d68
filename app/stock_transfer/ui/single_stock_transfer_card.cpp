/*
 * Draws one stock transfer as a tappable card and turns a left click into the caller's callback.
 * The constructor does the work once: it stores the transfer, settles its direction for the given
 * business, and lays out a title row, a row of facts and, for a decided transfer, a line naming
 * who decided. Nothing refreshes the labels later, so a changed transfer needs a new card. Clicks
 * run from mouseReleaseEvent through tap, which other code can call directly for the same effect.
 */
#include "stock_transfer/ui/single_stock_transfer_card.h"

#include "widgets/details_look.h"
#include "stock_transfer/ui/stock_transfer_ui_kit.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace app {

using namespace transferui;

// The direction is worked out from transfer_, not from the parameter, which has been moved from by
// then. This relies on transfer_ being declared before incoming_ in the class.
SingleStockTransferCard::SingleStockTransferCard(StockTransfer transfer, int64_t businessId, std::function<void()> onTap,
                                                 QWidget* parent)
    : QWidget(parent), transfer_(std::move(transfer)), incoming_(transfer_.isIncomingFor(businessId)), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("stockTransferCard"));
    setCursor(Qt::PointingHandCursor);
    auto outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto card = look::plainCard(this);
    card->setRadius(12);
    outer->addWidget(card);
    auto column = new QVBoxLayout(card);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(8);
    const StockTransfer& t = transfer_;

    auto first = new QHBoxLayout;
    first->setSpacing(10);
    first->addWidget(directionBadge(incoming_, 40, card));
    auto names = new QVBoxLayout;
    names->setSpacing(2);
    auto ref = look::text(t.referenceNumber.value_or(QStringLiteral("Transfer")), 11, 700, QColor(), card);
    ref->setObjectName(QStringLiteral("transferReference"));
    names->addWidget(ref);
    // The other party is the sender for an incoming transfer and the recipient for an outgoing
    // one. A missing name becomes empty text, so the direction and the dash still appear.
    const QString party = incoming_ ? words("incoming", "Incoming") + QStringLiteral(" - ") + t.senderName.value_or(QString())
                                    : words("outgoing", "Outgoing") + QStringLiteral(" - ") + t.recipientName.value_or(QString());
    auto partyLabel = look::text(party, 9, 400, look::argb(look::kTextGrey), card);
    partyLabel->setObjectName(QStringLiteral("transferParty"));
    names->addWidget(partyLabel);
    first->addLayout(names, 1);
    first->addWidget(statusChip(t, card), 0, Qt::AlignTop);
    column->addLayout(first);

    auto second = new QHBoxLayout;
    second->setSpacing(12);
    const QColor grey = look::argb(look::kTextGrey);
    if (t.creator) {
        auto l = look::text(t.creator->name.value_or(QString()), 9, 400, grey, card);
        l->setObjectName(QStringLiteral("transferCreator"));
        second->addWidget(look::iconRow(icons::Glyph::Person, grey, l, card));
    }
    // This tests whether a count is present, not its size, so a count of 0 still gets its label.
    if (t.productsCount) {
        auto l = look::text(QString::number(*t.productsCount) + QLatin1Char(' ') + words("products", "Products").toLower(), 9,
                            400, grey, card);
        l->setObjectName(QStringLiteral("transferProductsCount"));
        second->addWidget(look::iconRow(icons::Glyph::Box, grey, l, card));
    }
    second->addStretch(1);
    if (t.createdAt) {
        auto l = look::text(stock_transfer_text::cardDate(*t.createdAt), 9, 400, grey, card);
        l->setObjectName(QStringLiteral("transferDate"));
        second->addWidget(l);
    }
    column->addLayout(second);

    // A processor is named only beside one of these two statuses; with another status the line is
    // left out even when processedBy is set.
    const bool approved = t.status == QStringLiteral("approved");
    const bool rejected = t.status == QStringLiteral("rejected");
    if (t.processedBy && (approved || rejected)) {
        const QColor c = t.statusColor();
        auto l = look::text((approved ? words("approvedBy", "Approved by") : words("rejectedBy", "Rejected by")) +
                                QStringLiteral(": ") + t.processedBy->name.value_or(QString()),
                            9, 600, c, card);
        l->setObjectName(QStringLiteral("transferProcessedBy"));
        column->addWidget(look::iconRow(approved ? icons::Glyph::SuccessCircle : icons::Glyph::ErrorCircle, c, l, card));
    }
}

void SingleStockTransferCard::tap() {
    // An empty callback is allowed and makes the card inert.
    if (onTap_) onTap_();
}

void SingleStockTransferCard::mouseReleaseEvent(QMouseEvent* event) {
    // The release must still lie inside the card, so pressing, dragging off and letting go does
    // not count as a tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) tap();
    QWidget::mouseReleaseEvent(event);
}

QWidget* SingleStockTransferCard::unreadableRow(QWidget* parent) {
    auto card = look::tintedCard(look::argb(look::kGrey), 0.08, 0.3, parent);
    card->setObjectName(QStringLiteral("unreadableTransfer"));
    card->setRadius(12);
    auto l = new QHBoxLayout(card);
    l->setContentsMargins(14, 12, 14, 12);
    auto text = look::text(QStringLiteral("This transfer could not be read"), 10, 400, look::argb(look::kTextGrey), card);
    l->addWidget(look::iconRow(icons::Glyph::Warning, look::argb(look::kGrey), text, card));
    return card;
}

}  // namespace app
