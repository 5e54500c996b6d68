/*
 * Assembles the expenses screen and switches between its three pages. The tab bar drives
 * setCurrentTab, which creates the list and category pages on first use, shows the right one and
 * relabels the add button. The button opens the form that suits current_, and a form that returns
 * true signals the matching refresh listener, the same object its page was given. For a user
 * without access the constructor stops early, leaving the tabs, pages, button and listeners null.
 */
#include "expense_management/ui/expense_management_view.h"

#include "expense_management/ui/add_edit_category_view.h"
#include "expense_management/ui/add_edit_expense_view.h"
#include "expense_management/ui/expense_categories_tab.h"
#include "expense_management/ui/expense_overview_tab.h"
#include "expense_management/ui/expense_ui.h"
#include "expense_management/ui/expenses_list_tab.h"
#include "language/locale_controller.h"
#include "pagination/api_paginate_listeners.h"
#include "services_and_utils/navigation_service.h"
#include "services_and_utils/page_factory.h"
#include "services_and_utils/page_names.h"
#include "widgets/back_bar.h"
#include "theming/app_theme.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace app {

ExpenseManagementView::ExpenseManagementView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("expenseManagementView"));
    setAutoFillBackground(true);
    const auto& t = translation();
    auto col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    BackBar::Options bar;
    bar.title = t.expenseManagement();
    bar.showNotifications = true;
    auto top = new BackBar(bar, this);
    QFont f = top->font();
    f.setBold(true);
    top->setFont(f);
    col->addWidget(top);
    // Who may not manage expenses sees why, and nothing is asked of the back end.
    if (!expense_ui::mayManageExpenses(this)) {
        denied_ = true;
        col->addWidget(expense_ui::deniedView(this), 1);
        return;
    }
    // Both listeners exist before their pages do, because the add button can signal
    // expensesRefresh_ from the overview while list_ is still null.
    expensesRefresh_ = new APIPaginateRefreshChangeListener(this);
    categoriesRefresh_ = new APIPaginateRefreshChangeListener(this);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("expenseTabs"));
    tabs_->setExpanding(true);
    tabs_->setDrawBase(true);
    // Adding the first tab makes it current and emits currentChanged. The handler is connected
    // further down, once pages_ and overview_ exist, because setCurrentTab uses both.
    for (const QString& label : {t.overview(), t.expenses(), t.categories()}) tabs_->addTab(label.toUpper());
    tabs_->setStyleSheet(AppTheme::tabBarStyleSheet());
    col->addWidget(tabs_);

    pages_ = new QStackedWidget(this);
    overview_ = new ExpenseOverviewTab(pages_);
    pages_->addWidget(overview_);
    col->addWidget(pages_, 1);
    // The lists load when first shown; each keeps its pages across tab changes.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { setCurrentTab(index); });

    fab_ = new QPushButton(this);
    fab_->setObjectName(QStringLiteral("expensesFab"));
    fab_->setIcon(expense_ui::iconPixmap(QStringLiteral("add"), Qt::white, 20));
    fab_->setMinimumHeight(48);
    fab_->setStyleSheet(QStringLiteral("QPushButton { background: #00AD30; color: white; border-radius: 24px; padding: 0 20px; "
                                       "font-weight: bold; }"));
    connect(fab_, &QPushButton::clicked, this, [this] { _onFabPressed(); });
    auto row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 16, 16);
    row->addStretch(1);
    row->addWidget(fab_);
    col->addLayout(row);
    // A director sees expenses but adds nothing.
    if (expense_ui::rights(this).isDirector()) fab_->hide();
    updateFab();
}

// A denied screen has no tab bar, so the first test makes the call do nothing there, as it does
// for an index outside 0 to 2.
void ExpenseManagementView::setCurrentTab(int index) {
    if (!tabs_ || index < 0 || index > 2) return;
    // Moving the tab bar emits currentChanged at once and re-enters this method. For
    // setCurrentTab(2) from tab 0, the inner call finds the index already equal, creates
    // categories_ and shows it; the outer call then finds the page present and only repeats the
    // last steps.
    if (tabs_->currentIndex() != index) tabs_->setCurrentIndex(index);
    if (index == 1 && !list_) {
        list_ = new ExpensesListTab(expensesRefresh_, pages_);
        pages_->addWidget(list_);
    }
    if (index == 2 && !categories_) {
        categories_ = new ExpenseCategoriesTab(categoriesRefresh_, pages_);
        pages_->addWidget(categories_);
    }
    current_ = index;
    // Pages are chosen by pointer because the stack follows the order of creation: if categories
    // are opened before expenses, they sit at stack index 1, not 2. The casts give the three
    // unrelated tab types one common type.
    pages_->setCurrentWidget(index == 0 ? static_cast<QWidget*>(overview_)
                                        : index == 1 ? static_cast<QWidget*>(list_) : static_cast<QWidget*>(categories_));
    updateFab();
}

void ExpenseManagementView::updateFab() {
    if (!fab_) return;
    const auto& t = translation();
    fab_->setText(current_ == 2 ? t.addCategory() : t.addExpense());
}

void ExpenseManagementView::_onFabPressed() {
    // The button is hidden for a director, so a direct call to this public method opens no form
    // for one either.
    if (!fab_ || fab_->isHidden()) return;
    // Uses the same test as updateFab(), so the form matches the button's text; the overview and
    // the expense list both lead to the expense form.
    if (current_ == 2) {
        NavigationService::push(this, new AddEditCategoryView(), [this](const QVariant& result) {
            if (result.isValid() && result.toBool()) categoriesRefresh_->setRefreshed(true);
        });
        return;
    }
    NavigationService::push(this, new AddEditExpenseView(), [this](const QVariant& result) {
        if (result.isValid() && result.toBool()) expensesRefresh_->setRefreshed(true);
    });
}

}  // namespace app
