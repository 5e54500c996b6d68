/*
 * Builds one card of the warehouse list from an item, a set of callbacks and a flag for whether
 * stock may be changed. The constructor lays out the card from its own copy of the item and adds
 * the stock controls only when the flag allows. Each control runs its matching callback, and a
 * left release inside the card runs the open one. The card sends no request and changes no item
 * itself; its owner does that through the callbacks, any of which may be empty.
 */
#include "warehouse/ui/single_warehouse_item.h"

#include "language/locale_controller.h"
#include "widgets/details_look.h"
#include "warehouse/ui/warehouse_ui_kit.h"
#include "widgets/elided_label.h"
#include "theming/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace app {

using namespace warehouseui;

namespace single_warehouse_item_cpp {
// The click handler holds its own copy of the action, so the caller's function object need not
// outlive this call. An empty action gives a button that does nothing, since calling an empty
// std::function would throw.
QToolButton* actionButton(icons::Glyph glyph, const QColor& colour, const QString& tip, const QString& name,
                          std::function<void()> action, QWidget* parent) {
    auto b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setIcon(icons::icon(glyph, colour, 18));
    b->setIconSize(QSize(18, 18));
    b->setFixedSize(34, 34);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(QStringLiteral("QToolButton{background:%1;border:1px solid %2;border-radius:8px;}")
                         .arg(look::css(look::withAlpha(colour, 0.1)), look::css(look::withAlpha(colour, 0.4))));
    QObject::connect(b, &QToolButton::clicked, b, [action] { if (action) action(); });
    return b;
}
}  // namespace single_warehouse_item_cpp

// The parameters are moved from in the initialiser list, so the body must read item_ and actions_
// instead.
SingleWarehouseItem::SingleWarehouseItem(WarehouseItem item, Actions actions, bool mayChange, QWidget* parent)
    : Card(parent), item_(std::move(item)), actions_(std::move(actions)) {
    using namespace single_warehouse_item_cpp;
    setObjectName(QStringLiteral("singleWarehouseItem"));
    setCursor(Qt::PointingHandCursor);
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    row->addWidget(pictureBox(item_, 70, 70, 32, 10, this), 0, Qt::AlignTop);

    auto column = new QVBoxLayout;
    column->setSpacing(4);
    auto name = look::text(item_.name, 12, 700, QColor(), this);
    name->setObjectName(QStringLiteral("warehouseItemName"));
    name->setWordWrap(true);
    // Word wrap alone would let a long name grow the card without limit. The cap is two lines plus
    // 2 pixels: with a line spacing of 16 it is 34.
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 2);
    column->addWidget(name);
    if (item_.description && !item_.description->isEmpty()) {
        auto d = new ElidedLabel(*item_.description, 1, this);
        d->setObjectName(QStringLiteral("warehouseItemDescription"));
        d->setStyleSheet(QStringLiteral("color:#757575;"));
        column->addWidget(d);
    }
    const QColor colour = item_.stockColour();
    auto badge = new QFrame(this);
    badge->setObjectName(QStringLiteral("quantityBadge"));
    // The #quantityBadge selector keeps fill and radius on the frame; a bare rule would reach the
    // labels inside it too.
    badge->setStyleSheet(QStringLiteral("#quantityBadge{background:%1;border-radius:6px;}").arg(look::css(look::withAlpha(colour, 0.15))));
    auto bl = new QHBoxLayout(badge);
    bl->setContentsMargins(8, 3, 8, 3);
    bl->setSpacing(4);
    bl->addWidget(look::iconLabel(icons::Glyph::Package, colour, 14, badge));
    auto qty = look::text(item_.getFormattedQuantity(), 10, 700, colour, badge);
    qty->setObjectName(QStringLiteral("quantityText"));
    bl->addWidget(qty);
    column->addWidget(badge, 0, Qt::AlignLeft);
    column->addStretch(1);
    row->addLayout(column, 1);

    // Without the right no side column is made, so menu_ stays null and menuButton() returns null.
    if (mayChange) {
        auto side = new QVBoxLayout;
        side->setSpacing(6);
        auto buttons = new QHBoxLayout;
        buttons->setSpacing(6);
        buttons->addWidget(actionButton(icons::Glyph::Minus, rgb(kRemove), QStringLiteral("Remove Stock"),
                                        QStringLiteral("removeStockButton"), actions_.removeStock, this));
        buttons->addWidget(actionButton(icons::Glyph::Plus, rgb(kAdd), QStringLiteral("Add Stock"),
                                        QStringLiteral("addStockButton"), actions_.addStock, this));
        side->addLayout(buttons);
        menu_ = new QToolButton(this);
        menu_->setObjectName(QStringLiteral("warehouseItemMenu"));
        menu_->setAutoRaise(true);
        menu_->setText(QStringLiteral("⋮"));
        menu_->setToolTip(QStringLiteral("More"));
        menu_->setPopupMode(QToolButton::InstantPopup);
        // setMenu does not take ownership, so the menu is made a child of the button and is
        // deleted with it.
        auto menu = new QMenu(menu_);
        auto edit = menu->addAction(icons::icon(icons::Glyph::Edit, rgb(kBrand), 18), translation().edit());
        edit->setObjectName(QStringLiteral("editAction"));
        auto del = menu->addAction(icons::icon(icons::Glyph::Delete, rgb(kRemove), 18), translation().delete_());
        del->setObjectName(QStringLiteral("deleteAction"));
        connect(edit, &QAction::triggered, this, [this] { if (actions_.edit) actions_.edit(); });
        connect(del, &QAction::triggered, this, [this] { if (actions_.remove) actions_.remove(); });
        menu_->setMenu(menu);
        side->addWidget(menu_, 0, Qt::AlignRight);
        side->addStretch(1);
        row->addLayout(side);
    }
}

void SingleWarehouseItem::mouseReleaseEvent(QMouseEvent* event) {
    Card::mouseReleaseEvent(event);
    // A release after the pointer was dragged off the card does not open the item. The callback
    // stays last, so nothing here touches the card after it has run.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && actions_.open) actions_.open();
}

}  // namespace app
