#pragma once
// Every inventory alert of the business in two tabs, low stock and expiring
// soon, each a paged list (15 a page, "Load More"). An alert opens its
// product; whoever is not a director can start a stock-in from the screen's
// button or from any alert.

#include "inventory_alerts/inventory_alert.h"

#include <QWidget>

#include <optional>

class QStackedWidget;
class QTabBar;

namespace app {

class PaginateLaravel;

class InventoryAlertsListView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kPageName = "InventoryAlertsListView";
    explicit InventoryAlertsListView(std::optional<QString> filter = std::nullopt, QWidget* parent = nullptr);
    // "expiring_soon" opens the second tab; anything else the first.
    static int initialTab(const std::optional<QString>& filter);
    QTabBar* tabBar() const { return tabs_; }
    PaginateLaravel* list(int tab) const;
    QWidget* stockInButton() const { return stockIn_; }

    // One alert's card as the lists show it.
    static QWidget* alertCard(const InventoryAlert& alert, bool mayStockIn, std::function<void()> openProduct,
                              std::function<void()> stockIn, QWidget* parent = nullptr);
    // Its badge: the colour's name and the text.
    static QString badgeText(const InventoryAlert& alert);

    void openStockIn();
    void openProduct(const InventoryAlert& alert);

private:
    QWidget* tab(const QString& filter);
    QTabBar* tabs_;
    QStackedWidget* stack_;
    QList<PaginateLaravel*> lists_;
    QWidget* stockIn_ = nullptr;
};

}  // namespace app
