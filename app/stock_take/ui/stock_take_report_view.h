#pragma once
// The report of one stock take: counts, values of the surpluses and
// shortages, who counted how much, the adjustments by reason and the
// largest discrepancies, with the PDF export of the same figures.

#include "stock_take/stock_take_report.h"

#include <QWidget>

#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace app {

class StockTakeReportView : public QWidget {
    Q_OBJECT
public:
    explicit StockTakeReportView(StockTake stockTake, QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    bool isExporting() const { return exporting_; }
    QString errorText() const { return error_; }
    const std::optional<StockTakeReport>& report() const { return report_; }
    QPushButton* exportButton() const { return export_; }
    // Where the last export was saved.
    QString lastSavedPath() const { return savedPath_; }

    void _loadReportData();
    void _exportToPdf();
    bool _generatePdfReport();

private:
    void rebuild();
    QString currency() const;
    QString businessName() const;
    QWidget* _buildHeader(QWidget* parent);
    QWidget* _buildSummaryCards(QWidget* parent);
    QWidget* _buildDiscrepancyAnalysis(QWidget* parent);
    QWidget* _buildStaffPerformanceChart(QWidget* parent);
    QWidget* _buildVarianceByCategoryChart(QWidget* parent);
    QWidget* _buildTopDiscrepancies(QWidget* parent);

    StockTake stockTake_;
    std::optional<StockTakeReport> report_;
    bool loading_ = true;
    bool exporting_ = false;
    QString error_;
    QString savedPath_;
    int generation_ = 0;
    QVBoxLayout* bodyLayout_;
    QWidget* body_ = nullptr;
    QPushButton* export_;
};

}  // namespace app
