#pragma once
// The expenses report for one filter: the filter card, then three tabs
// (the overview with its cards, insights and two charts; every expense,
// searchable; each category's share) and the export bar (PDF, workbook,
// receipt printer). One export at a time; printing runs beside it. A
// failed load shows Retry; only the latest load's answer is used.

#include "reports/expenses_report_service.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTabWidget;
class QVBoxLayout;

namespace app {

class ExpensesReportResultsView : public QWidget {
    Q_OBJECT
public:
    enum class Showing { loading, error, report };

    explicit ExpensesReportResultsView(ExpensesReportFilter filter, QWidget* parent = nullptr);

    void loadReport();
    void exportToPdf();
    void exportToExcel();
    void printReport();

    // The expenses a search shows: name, categories or creator, any case.
    static QList<Expense> filterExpenses(const QList<Expense>& expenses, const QString& query);

    Showing showing() const { return showing_; }
    const ExpensesReportResult* result() const { return result_ ? &*result_ : nullptr; }
    const ExpensesReportFilter& filter() const { return filter_; }
    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* searchField() const { return search_; }
    QPushButton* pdfButton() const { return pdfButton_; }
    QPushButton* excelButton() const { return excelButton_; }
    QPushButton* printButton() const { return printButton_; }
    bool isExporting() const { return exporting_; }
    bool isPrinting() const { return printing_; }
    QString currency() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void show(Showing what);
    void buildTabs();
    void buildOverview();
    void buildExpensesList();
    void buildCategories();
    void refreshExportBar();
    void runExport(bool pdf);
    QString businessName() const;

    ExpensesReportFilter filter_;
    Showing showing_ = Showing::loading;
    std::optional<ExpensesReportResult> result_;
    int generation_ = 0;
    bool exporting_ = false;
    bool printing_ = false;
    bool admitted_ = false;

    QStackedLayout* pages_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* errorPage_ = nullptr;
    QWidget* reportPage_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* overview_ = nullptr;
    QWidget* expensesTab_ = nullptr;
    QWidget* list_ = nullptr;
    QLabel* listCount_ = nullptr;
    QLineEdit* search_ = nullptr;
    QWidget* categoriesTab_ = nullptr;
    QWidget* exportBar_ = nullptr;
    QPushButton* pdfButton_ = nullptr;
    QPushButton* excelButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
};

void registerExpensesReportPages();

}  // namespace app
