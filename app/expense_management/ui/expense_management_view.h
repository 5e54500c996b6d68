#pragma once
// The expenses screen: the overview, the expense list and the categories
// under a pinned tab bar, with an add button (absent for a director) that
// opens the expense form, or the category form on the categories tab.

#include <QWidget>

class QPushButton;
class QStackedWidget;
class QTabBar;

namespace app {

class APIPaginateRefreshChangeListener;
class ExpenseCategoriesTab;
class ExpenseOverviewTab;
class ExpensesListTab;

class ExpenseManagementView : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseManagementView(QWidget* parent = nullptr);

    int currentTab() const { return current_; }
    void setCurrentTab(int index);
    QTabBar* tabBar() const { return tabs_; }
    QPushButton* addButton() const { return fab_; }
    ExpenseOverviewTab* overview() const { return overview_; }
    ExpensesListTab* expensesTab() const { return list_; }
    ExpenseCategoriesTab* categoriesTab() const { return categories_; }
    bool isDenied() const { return denied_; }

    void _onFabPressed();

private:
    void updateFab();

    APIPaginateRefreshChangeListener* expensesRefresh_ = nullptr;
    APIPaginateRefreshChangeListener* categoriesRefresh_ = nullptr;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QPushButton* fab_ = nullptr;
    ExpenseOverviewTab* overview_ = nullptr;
    ExpensesListTab* list_ = nullptr;
    ExpenseCategoriesTab* categories_ = nullptr;
    int current_ = 0;
    bool denied_ = false;
};

}  // namespace app
