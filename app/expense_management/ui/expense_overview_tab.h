#pragma once
// The statistics overview of the expenses screen: four summary cards with
// the month's change, the monthly trend, the category ring and the top
// five categories; a progress circle while loading, the error state with
// "Refresh" when the load fails, and the empty state when nothing is
// spent yet. It loads once and keeps its data across tab changes.

#include "expense_management/expense_overview.h"

#include <QWidget>

#include <optional>

class QStackedLayout;
class QVBoxLayout;

namespace app {

class ExpenseOverviewTab : public QWidget {
    Q_OBJECT
public:
    explicit ExpenseOverviewTab(QWidget* parent = nullptr);

    enum class Showing { loading, error, content };
    Showing showing() const { return showing_; }
    const std::optional<ExpenseOverviewStats>& stats() const { return stats_; }
    QString currencyCode() const;

    void _fetchOverviewData();
    void _refresh();
    static QString _formatAmount(double amount);

Q_SIGNALS:
    // The content of one answer is on screen (or the error state is).
    void shown();

private:
    void present(const std::optional<ExpenseOverviewStats>& stats);
    QWidget* buildContent(const ExpenseOverviewStats& s);
    QWidget* summaryCard(const QString& objectName, const QString& icon, const QColor& color, const QString& label,
                         double value, QWidget* chip, QWidget* parent);
    QWidget* topCategories(const ExpenseOverviewStats& s, QWidget* parent);
    QWidget* errorState();

    ExpenseOverviewLoader* loader_;
    QStackedLayout* stack_;
    QWidget* loading_;
    QWidget* content_ = nullptr;
    QWidget* error_ = nullptr;
    Showing showing_ = Showing::loading;
    std::optional<ExpenseOverviewStats> stats_;
};

}  // namespace app
