#pragma once
// One card of the warehouse list: picture, name, description, the quantity
// badge in the stock colour and, for whoever may change stock, the add and
// remove buttons and the edit/delete menu. A tap elsewhere opens the item.

#include "warehouse/warehouse_item.h"
#include "widgets/card.h"

#include <functional>

class QToolButton;

namespace app {

class SingleWarehouseItem : public Card {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> open, edit, remove, addStock, removeStock;
    };
    SingleWarehouseItem(WarehouseItem item, Actions actions, bool mayChange, QWidget* parent = nullptr);
    const WarehouseItem& item() const { return item_; }
    QToolButton* menuButton() const { return menu_; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    WarehouseItem item_;
    Actions actions_;
    QToolButton* menu_ = nullptr;
};

}  // namespace app
