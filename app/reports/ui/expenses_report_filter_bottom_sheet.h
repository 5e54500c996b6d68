#pragma once
// The sheet in which the expenses report is set up, in two steps: the
// period (presets worked out at the press, or a picked range), then the
// categories (all, or those ticked). It closes with the filter; the close
// button closes it with none. Nothing ticked covers every category.

#include "reports/expenses_report_service.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace app {

class ProceedButton;

class ExpensesReportFilterBottomSheet : public QWidget {
    Q_OBJECT
public:
    // Opens the sheet and hands back the filter it closed with, or none.
    static ExpensesReportFilterBottomSheet* show(QWidget* context, std::function<void(const std::optional<ExpensesReportFilter>&)> done);

    explicit ExpensesReportFilterBottomSheet(std::optional<int64_t> businessId, QWidget* parent = nullptr);

    int currentStep() const { return step_; }
    DateRangePreset chosenPreset() const { return preset_; }
    bool includesAllCategories() const { return includeAll_; }
    const QList<ExpenseCategory>& selectedCategories() const { return selected_; }
    const QList<ExpenseCategory>& categories() const { return categories_; }
    bool isLoadingCategories() const { return loading_; }
    const QString& categoriesError() const { return loadError_; }

    void loadCategories();
    void choosePreset(DateRangePreset preset);
    void selectCustomDateRange();
    ReportDateRange effectiveDateRange() const;
    void selectAllCategories();
    void toggleCategory(const ExpenseCategory& category);
    void nextStep();
    void previousStep();
    ExpensesReportFilter buildFilter() const;
    void generateReport();

    ProceedButton* mainButton() const { return main_; }
    ProceedButton* backButton() const { return back_; }
    QAbstractButton* presetChip(DateRangePreset preset) const;
    QAbstractButton* categoryTile(int64_t id) const;
    QAbstractButton* allCategoriesTile() const;
    QAbstractButton* retryButton() const;

private:
    void refresh();
    QWidget* buildDateStep(QWidget* parent);
    QWidget* buildCategoryStep(QWidget* parent);
    QWidget* stepIndicator(QWidget* parent);

    std::optional<int64_t> businessId_;
    int step_ = 0;
    DateRangePreset preset_ = DateRangePreset::last30Days;
    ReportDateRange customRange_;
    bool includeAll_ = true;
    QList<ExpenseCategory> selected_;
    QList<ExpenseCategory> categories_;
    bool loading_ = false;
    QString loadError_;
    int generation_ = 0;

    QWidget* indicator_ = nullptr;
    QVBoxLayout* indicatorHost_ = nullptr;
    QWidget* content_ = nullptr;
    QVBoxLayout* contentHost_ = nullptr;
    ProceedButton* main_ = nullptr;
    ProceedButton* back_ = nullptr;
};

// The page the reports hub pushes by name: it opens the sheet at once and
// closes with the sheet's filter (none when the sheet was closed).
class ExpensesReportFilterPage : public QWidget {
    Q_OBJECT
public:
    explicit ExpensesReportFilterPage(QWidget* parent = nullptr);
    ExpensesReportFilterBottomSheet* sheet() const { return sheet_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool opened_ = false;
    ExpensesReportFilterBottomSheet* sheet_ = nullptr;
};

}  // namespace app
