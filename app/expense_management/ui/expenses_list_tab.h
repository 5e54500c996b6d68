#pragma once
// The Expenses tab: the business's expenses as paged cards, ten a page
// with "Load More"; a card opens the expense's details, and the list
// reloads from its first page when the details report a change, when the
// screen's add button saved an expense, and on refresh.

#include <QString>
#include <QWidget>

namespace app {

class APIPaginateFilterChangeListener;
class APIPaginateRefreshChangeListener;
class APIPaginateResetChangeListener;
class Expense;
class PaginateLaravel;

class ExpensesListTab : public QWidget {
    Q_OBJECT
public:
    explicit ExpensesListTab(APIPaginateRefreshChangeListener* refreshListener, QWidget* parent = nullptr);

    PaginateLaravel* list() const { return list_; }
    void _refresh();
    QWidget* _buildExpenseCard(const Expense& expense);
    static QString _getCategoryIcon(const QString& categoryText);

Q_SIGNALS:
    // A page of cards is on screen.
    void pageShown(int page, int items);

private:
    APIPaginateRefreshChangeListener* refresh_;
    APIPaginateResetChangeListener* reset_;
    APIPaginateFilterChangeListener* filter_;
    PaginateLaravel* list_;
};

}  // namespace app
