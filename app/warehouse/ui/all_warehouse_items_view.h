#pragma once
// The warehouse screen: the business's warehouse items as a paged list of
// cards (15 a page, "Load More"), the starting point for adding an item,
// adding or removing stock, opening an item's history, editing and deleting.
// Without the right to manage the warehouse it shows only the refusal.

#include "warehouse/warehouse_item.h"

#include <QWidget>

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

class AllWarehouseItemsView : public QWidget {
    Q_OBJECT
public:
    explicit AllWarehouseItemsView(QWidget* parent = nullptr);
    PaginateLaravel* list() const { return list_; }
    bool refused() const { return refused_; }

    void refresh();
    void addItem();
    void openItem(const WarehouseItem& item);
    void editItem(const WarehouseItem& item);
    void confirmDelete(const WarehouseItem& item);
    void showStockDialog(const WarehouseItem& item, StorageUpdateType type);

    // The empty state's grow and fade times (800 and 600 ms); tests shorten them.
    static void setAnimationScale(double scale);
    static double animationScale();

private:
    QWidget* emptyState(bool withAdd);
    APIPaginateRefreshChangeListener* refresh_ = nullptr;
    PaginateLaravel* list_ = nullptr;
    bool refused_ = false;
};

}  // namespace app
