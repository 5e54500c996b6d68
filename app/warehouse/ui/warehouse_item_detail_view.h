#pragma once
// One warehouse item: its picture under a collapsing header, name and
// description, the stock box with add and remove, and two tabs: "Overview"
// (unit and dates) and "Stock History" (the item's storage updates, paged).
// Once anything changed here, leaving it closes with true.

#include "warehouse/warehouse_item.h"

#include <QWidget>

class QLabel;
class QStackedWidget;
class QTabBar;

namespace app {

class APIPaginateRefreshChangeListener;
class Card;
class PaginateLaravel;

class WarehouseItemDetailView : public QWidget {
    Q_OBJECT
public:
    explicit WarehouseItemDetailView(WarehouseItem item, QWidget* parent = nullptr);
    const WarehouseItem& item() const { return item_; }
    bool changed() const { return changed_; }
    bool refused() const { return refused_; }
    QTabBar* tabBar() const { return tabs_; }
    PaginateLaravel* historyList() const { return history_; }
    Card* stockBox() const { return stockBox_; }
    QLabel* quantityLabel() const { return quantity_; }
    bool isReloading() const { return reloading_; }

    void showStockDialog(StorageUpdateType type);
    void editItem();
    // The dialog's answer: the new quantity, or a stale one that makes the
    // item be read again from the back end.
    void onStockUpdated(double newQuantity, bool stale = false);
    void leave();

private:
    QWidget* overviewTab();
    QWidget* historyTab();
    void paintStock();
    WarehouseItem item_;
    bool changed_ = false;
    bool refused_ = false;
    bool reloading_ = false;
    APIPaginateRefreshChangeListener* refresh_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    PaginateLaravel* history_ = nullptr;
    Card* stockBox_ = nullptr;
    QLabel* quantity_ = nullptr;
    QLabel* stockGlyph_ = nullptr;
    QLabel* stockCaption_ = nullptr;
};

}  // namespace app
