#pragma once
// The page on which a sales report is set up before it runs: the period,
// the sales person, the order sources and statuses, the sort order and a
// range of order totals. "Generate Report" closes it with the filter; the
// back button closes it with none. The chosen sets never empty.

#include "widgets/amount_field.h"
#include "reports/services/sales_report_filter.h"

#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace app {

class Business;
class BusinessUser;
class ProceedButton;

class SalesReportFilterBottomSheet : public QWidget {
    Q_OBJECT
public:
    // Pushes the page and hands back the filter it closed with (none when
    // it was left another way).
    static void show(QWidget* context, std::optional<int64_t> customerUserId, std::optional<QString> customerName,
                     std::function<void(const std::optional<SalesReportFilter>&)> done);

    SalesReportFilterBottomSheet(std::shared_ptr<const Business> business, std::optional<int64_t> customerUserId,
                                 std::optional<QString> customerName, QWidget* parent = nullptr);

    static QList<OrderStatusFilter> visibleOrderStatuses(const Business* business);
    static QList<OrderSource> visibleOrderSources(const Business* business);

    const OrderedSet<OrderSource>& selectedOrderSources() const { return sources_; }
    const OrderedSet<OrderStatusFilter>& selectedOrderStatuses() const { return statuses_; }
    DateRangePreset chosenPreset() const { return preset_; }
    void toggleOrderSource(OrderSource source);
    void toggleOrderStatus(OrderStatusFilter status);
    void selectAllOrderSources();
    void selectAllOrderStatuses();
    void choosePreset(DateRangePreset preset);
    void selectCustomDateRange();
    ReportDateRange effectiveDateRange() const;
    SalesReportFilter buildFilter() const;
    void generateReport();
    void loadEmployees();

    QAbstractButton* presetChip(DateRangePreset preset) const;
    QAbstractButton* sourceChip(OrderSource source) const;
    QAbstractButton* statusChip(OrderStatusFilter status) const;
    QAbstractButton* sortChip(ReportSortBy sort) const;
    QAbstractButton* selectAllSourcesButton() const { return selectAllSources_; }
    QAbstractButton* selectAllStatusesButton() const { return selectAllStatuses_; }
    AmountField* minField() const { return min_; }
    AmountField* maxField() const { return max_; }
    ProceedButton* generateButton() const { return generate_; }

private:
    void initializeDefaults();
    void refreshChips();
    void refreshEmployees();
    QWidget* sectionHeader(const QString& title, const QString& subtitle, QRgb color, QAbstractButton* selectAll);
    QLabel* subHeading(const QString& text);

    std::optional<int64_t> customerUserId_;
    std::optional<QString> customerName_;
    std::shared_ptr<const Business> business_;
    OrderedSet<OrderSource> sources_;
    OrderedSet<OrderStatusFilter> statuses_;
    DateRangePreset preset_ = DateRangePreset::last30Days;
    ReportDateRange storedRange_;
    bool rangePicked_ = false;
    std::shared_ptr<const BusinessUser> staff_;
    QList<std::shared_ptr<const BusinessUser>> employees_;
    bool employeesLoading_ = false;
    QString employeesError_;
    int employeesGeneration_ = 0;
    ReportSortBy sort_ = ReportSortBy::date;

    QVBoxLayout* employeesBox_ = nullptr;
    QAbstractButton* selectAllSources_ = nullptr;
    QAbstractButton* selectAllStatuses_ = nullptr;
    QAbstractButton* customButton_ = nullptr;
    QLabel* customRangeText_ = nullptr;
    QLabel* effectiveLine_ = nullptr;
    AmountField* min_ = nullptr;
    AmountField* max_ = nullptr;
    ProceedButton* generate_ = nullptr;
};

}  // namespace app
