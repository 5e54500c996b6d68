#pragma once
// The sales report for one filter: the figures of the back end's answer
// (filter chips, four cards, insights, the daily chart, top products and
// sales by employee) and the matching orders, with the export bar that
// writes the PDF of every order or prints the summary. A failed load shows
// its error with Retry; only the latest load's answer is used.

#include "reports/services/sales_report_answer.h"
#include "reports/services/sales_report_filter.h"

#include <nlohmann/json_fwd.hpp>

#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QTabWidget;
class QVBoxLayout;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;
class SalesOrdersFetch;

class SalesReportResultsView : public QWidget {
    Q_OBJECT
public:
    enum class Showing { loading, error, noData, report };

    SalesReportResultsView(SalesReportFilter filter, std::optional<QString> customerName, QWidget* parent = nullptr);
    ~SalesReportResultsView() override;

    void loadReport();
    nlohmann::ordered_json buildOrdersQueryParams() const;
    void exportToPdf();
    void printReport();

    Showing showing() const { return showing_; }
    const SalesReportAnswer* report() const { return answer_ ? &*answer_ : nullptr; }
    QTabWidget* tabs() const { return tabs_; }
    PaginateLaravel* ordersList() const { return orders_; }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* printButton() const { return printButton_; }
    bool isExporting() const { return exporting_; }
    bool isPrinting() const { return printing_; }
    // The export's fetch while its dialog is open.
    SalesOrdersFetch* runningFetch() const { return fetch_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void show(Showing what);
    void buildOverview();
    void ensureOrdersList();
    void refreshExportBar();
    QString currency() const;
    QString businessName() const;
    void finishExport(const QList<class OrderModel>& orders);

    SalesReportFilter filter_;
    std::optional<QString> customerName_;
    Showing showing_ = Showing::loading;
    QString error_;
    std::optional<SalesReportAnswer> answer_;
    int generation_ = 0;
    bool exporting_ = false;
    bool printing_ = false;
    bool admitted_ = false;

    QStackedLayout* pages_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* errorPage_ = nullptr;
    QLabel* errorText_ = nullptr;
    QWidget* noDataPage_ = nullptr;
    QWidget* reportPage_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QWidget* overview_ = nullptr;
    QWidget* ordersTab_ = nullptr;
    PaginateLaravel* orders_ = nullptr;
    APIPaginateRefreshChangeListener* refresh_ = nullptr;
    QWidget* exportBar_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    SalesOrdersFetch* fetch_ = nullptr;
};

}  // namespace app
