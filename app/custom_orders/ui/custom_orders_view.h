#pragma once
// The custom orders module screen: the overview and the list of all orders
// under a pinned tab bar (it opens on the list), with the button that
// creates an order. Whoever may not manage custom orders sees why, and
// nothing is asked of the back end. Also the list tab, one row of it and
// the module's card on the manager home.

#include "custom_orders/models/custom_order_model.h"

#include <QWidget>

#include <functional>

class QPushButton;
class QStackedWidget;
class QTabBar;

namespace app {

class APIPaginateRefreshChangeListener;
class CustomOrdersOverviewTab;
class PaginateLaravel;

// One order of the list: badge, name, worth, date, status chip, profit line.
class SingleCustomOrderCard : public QWidget {
    Q_OBJECT
public:
    SingleCustomOrderCard(const CustomOrderModel& order, std::function<void()> onTap, QWidget* parent = nullptr);
    void tap();

private:
    std::function<void()> onTap_;
};

class CustomOrdersListTab : public QWidget {
    Q_OBJECT
public:
    explicit CustomOrdersListTab(APIPaginateRefreshChangeListener* refreshListener, QWidget* parent = nullptr);
    PaginateLaravel* list() const { return list_; }
    void openOrder(const CustomOrderModel& order);

private:
    APIPaginateRefreshChangeListener* refresh_;
    PaginateLaravel* list_ = nullptr;
};

class CustomOrdersView : public QWidget {
    Q_OBJECT
public:
    explicit CustomOrdersView(QWidget* parent = nullptr);

    bool isDenied() const { return denied_; }
    int currentTab() const { return current_; }
    void setCurrentTab(int index);
    QTabBar* tabBar() const { return tabs_; }
    QPushButton* addButton() const { return fab_; }
    CustomOrdersOverviewTab* overview() const { return overview_; }
    CustomOrdersListTab* listTab() const { return list_; }
    APIPaginateRefreshChangeListener* refreshListener() const { return refresh_; }
    void _openCreate();

private:
    APIPaginateRefreshChangeListener* refresh_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QPushButton* fab_ = nullptr;
    CustomOrdersOverviewTab* overview_ = nullptr;
    CustomOrdersListTab* list_ = nullptr;
    int current_ = 1;
    bool denied_ = false;
};

// The module's card on the manager home: a heading with "View All" and a
// tile; both open the module screen. Built only for whoever may manage
// custom orders (`create` gives none otherwise).
class CustomOrdersDashboardWidget : public QWidget {
    Q_OBJECT
public:
    explicit CustomOrdersDashboardWidget(QWidget* parent = nullptr);
    static CustomOrdersDashboardWidget* create(const QWidget* context);
    void openModule();
};

}  // namespace app
