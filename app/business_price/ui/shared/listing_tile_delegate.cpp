/*
 * Draws rows of the listings model and maps mouse releases and tooltips back to the same geometry.
 * The page's callback supplies the rights, the model adds the state of the row, and the resulting
 * look goes to the shared painter for sizing, painting and hit testing alike. Because these steps
 * build the look and the rectangle in the same way, a button is pressed where it was drawn. Rows
 * that could not be read are handled before a look is built.
 */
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
    // Points into the model, so a look is for immediate use and must not be kept across a change
    // of the rows.
    look.listing = &model_->listingAt(row);
    look.inCart = model_->isInCart(row);
    look.deleting = model_->isDeleting(row);
    look.selected = look.inCart;
    // The callback says whether the person may stock in; the listing must also track inventory or
    // batches for the button to appear.
    look.stockIn = look.stockIn && (look.listing->trackInventory || look.listing->useBatchTracking);
    return look;
}

// A row that could not be read: its place in red, with why on hover.
void ListingTileDelegate::paintUnreadable(QPainter& p, const QRect& rect, const QFont& font) {
    p.save();
    // The half-pixel inset below puts the one-wide outline on pixel centres, which keeps it sharp
    // and inside the rectangle.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(244, 67, 54, 102));
    p.setBrush(QColor(244, 67, 54, 20));
    p.drawRoundedRect(QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    p.setPen(QColor(0xF4, 0x43, 0x36));
    p.setFont(font);
    p.drawText(rect.adjusted(14, 0, -14, 0), Qt::AlignCenter | Qt::TextWordWrap, unreadableText());
    p.restore();
}

// Cards keep 12 from the sides of the list.
QRect ListingTileDelegate::cardRect(const QRect& cell) const { return grid_ ? cell : cell.adjusted(12, 0, -12, 0); }

void ListingTileDelegate::paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= model_->rowCount()) return;
    auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    QWidget* target = view ? view->viewport() : nullptr;
    // A tile's cell includes the 4 of gap on its sides, so the red box is inset to line up with
    // its neighbours.
    if (model_->isUnreadable(index.row())) return paintUnreadable(*p, grid_ ? option.rect.adjusted(4, 4, -4, -4) : cardRect(option.rect), option.font);
    const ListingLook look = lookAt(index.row());
    if (grid_) ListingCardLook::paintTile(*p, option.rect, look, option.palette, option.font, target);
    else ListingCardLook::paintCard(*p, cardRect(option.rect), look, option.palette, option.font, target);
}

QSize ListingTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    if (grid_) return option.rect.size().isValid() ? option.rect.size() : QSize(160, 240);
    auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const int width = view ? view->viewport()->width() : 480;
    if (model_->isUnreadable(index.row())) return {width, kUnreadableHeight};
    // The 24 is the 12 that cardRect takes off both sides. The two must agree, or text would wrap
    // at another width than the one measured: a 480 viewport measures and paints at 456.
    return {width, ListingCardLook::cardHeight(lookAt(index.row()), width - 24, option.font)};
}

bool ListingTileDelegate::editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) {
    if (event->type() != QEvent::MouseButtonRelease || !index.isValid()) return false;
    auto* e = static_cast<QMouseEvent*>(event);
    if (e->button() != Qt::LeftButton || model_->isUnreadable(index.row())) return false;
    const ListingLook look = lookAt(index.row());
    const QPoint pos = e->position().toPoint();
    const ListingAction a = grid_ ? ListingCardLook::tileActionAt(option.rect, look, pos)
                                  : ListingCardLook::cardActionAt(cardRect(option.rect), look, option.font, pos);
    // Returning false leaves a release that hit nothing to the view's own handling.
    if (a == ListingAction::none) return false;
    Q_EMIT actionTriggered(index.row(), a);
    return true;
}

bool ListingTileDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) {
    if (!index.isValid() || event->type() != QEvent::ToolTip) return QStyledItemDelegate::helpEvent(event, view, option, index);
    if (model_->isUnreadable(index.row())) {
        QToolTip::showText(event->globalPos(), index.data(BusinessPricesModel::UnreadableRole).toString(), view, option.rect);
        return true;
    }
    const ListingLook look = lookAt(index.row());
    const auto buttons = grid_ ? ListingCardLook::tileButtons(option.rect, look)
                               : ListingCardLook::cardButtons(cardRect(option.rect), look, option.font);
    for (const auto& [a, r] : buttons)
        if (r.contains(event->pos())) {
            // Passing the button's rectangle makes the tip vanish once the pointer leaves that
            // button.
            QToolTip::showText(event->globalPos(), ListingCardLook::actionLabel(a), view, r);
            return true;
        }
    // Between buttons a tip from the last one may still be up.
    QToolTip::hideText();
    return true;
}

}  // namespace app
