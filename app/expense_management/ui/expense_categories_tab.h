#pragma once
// The Categories tab: the business's and the system's expense categories
// as a paged two-column grid, each card in a palette colour by position;
// a card opens a sheet with the category's figures and, where allowed,
// its Edit and Delete actions.

#include <QColor>
#include <QWidget>

#include <memory>

namespace app {

class APIPaginateFilterChangeListener;
class APIPaginateRefreshChangeListener;
class APIPaginateResetChangeListener;
class Business;
class ExpenseCategory;
class PaginateLaravel;

class ExpenseCategoriesTab : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseCategoriesTab(APIPaginateRefreshChangeListener* refreshListener, QWidget* parent = nullptr);

    PaginateLaravel* list() const { return list_; }
    void _refresh();
    QWidget* _buildCategoryCard(const ExpenseCategory& category, const QColor& color, const Business* business);
    static QString _getCategoryIcon(const QString& name);
    // The sheet's content, returned for tests; shown in a fitted sheet.
    QWidget* _showCategoryDetails(const ExpenseCategory& category, const QColor& color, const Business* business);
    static QWidget* _buildStatRow(const QString& label, const QString& value, const QColor& color, QWidget* parent);
    void _confirmDeleteCategory(const ExpenseCategory& category);
    void _deleteCategory(const ExpenseCategory& category);
    // Whether the sheet offers Edit and Delete for this category.
    bool mayChange(const ExpenseCategory& category) const;

private:
    APIPaginateRefreshChangeListener* refresh_;
    APIPaginateResetChangeListener* reset_;
    APIPaginateFilterChangeListener* filter_;
    PaginateLaravel* list_;
};

}  // namespace app
