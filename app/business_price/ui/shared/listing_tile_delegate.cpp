#include "business_price/ui/shared/listing_tile_delegate.h"

#include "business_price/business_price.h"
#include "business_price/ui/shared/business_prices_model.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace app {

ListingTileDelegate::ListingTileDelegate(BusinessPricesModel* model, LookOf lookOf, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), lookOf_(std::move(lookOf)) {}

ListingLook ListingTileDelegate::lookAt(int row) const {
    ListingLook look = lookOf_ ? lookOf_(row) : ListingLook{};
    look.listing = &model_->listingAt(row);
    look.inCart = model_->isInCart(row);
    look.deleting = model_->isDeleting(row);
    look.selected = look.inCart;
    look.stockIn = look.stockIn && (look.listing->trackInventory || look.listing->useBatchTracking);
    return look;
}

// Cards keep 12 from the sides of the list.
QRect ListingTileDelegate::cardRect(const QRect& cell) const { return grid_ ? cell : cell.adjusted(12, 0, -12, 0); }

void ListingTileDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= model_->rowCount()) return;
    auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    QWidget* target = view ? view->viewport() : nullptr;
    const ListingLook look = lookAt(index.row());
    if (grid_) ListingCardLook::paintTile(*p, option.rect, look, option.palette, option.font, target);
    else ListingCardLook::paintCard(*p, cardRect(option.rect), look, option.palette, option.font, target);
}

QSize ListingTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (grid_) return option.rect.size().isValid() ? option.rect.size() : QSize(160, 240);
    auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : 480;
    return {width, ListingCardLook::cardHeight(lookAt(index.row()), width - 24, option.font)};
}

bool ListingTileDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease || !index.isValid()) return false;
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() != Qt::LeftButton) return false;
    const ListingLook look = lookAt(index.row());
    const QPoint pos = e->position().toPoint();
    const ListingAction a = grid_ ? ListingCardLook::tileActionAt(option.rect, look, pos)
                                  : ListingCardLook::cardActionAt(cardRect(option.rect), look, option.font, pos);
    if (a == ListingAction::none) return false;
    Q_EMIT actionTriggered(index.row(), a);
    return true;
}

bool ListingTileDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (!index.isValid() || event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    const ListingLook look = lookAt(index.row());
    const auto buttons = grid_ ? ListingCardLook::tileButtons(option.rect, look)
                               : ListingCardLook::cardButtons(cardRect(option.rect), look, option.font);
    for (const auto& [a, r] : buttons)
        if (r.contains(event->pos())) {
            QToolTip::showText(event->globalPos(), ListingCardLook::actionLabel(a), view, r);
            return true;
        }
    QToolTip::hideText();
    return true;
}

}  // namespace app
