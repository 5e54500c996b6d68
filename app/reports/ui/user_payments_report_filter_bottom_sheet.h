#pragma once
// The page on which the payments report is set up: the period (presets
// worked out at the press, or a picked range), and, for a business with
// customer wallets, the payment types (never none) and the sales person.
// It closes with the filter; its back arrow closes it with none. Nothing
// of an earlier opening is remembered.

#include "reports/user_payments_report_filter.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace app {

class Business;
class ProceedButton;

class UserPaymentsReportFilterBottomSheet : public QWidget {
    Q_OBJECT
public:
    // Pushes the page; `done` gets its filter, or none when it was left.
    static void show(QWidget* context, std::optional<QString> userName,
                     std::function<void(const std::optional<UserPaymentsReportFilter>&)> done);

    explicit UserPaymentsReportFilterBottomSheet(std::optional<QString> userName = std::nullopt, QWidget* parent = nullptr);

    bool supportsEntityWallets() const;
    DateRangePreset selectedPreset() const { return preset_; }
    const OrderedSet<PaymentTypeFilter>& selectedPaymentTypes() const { return types_; }
    std::shared_ptr<const BusinessUser> selectedEmployee() const { return employee_; }
    const QList<std::shared_ptr<const BusinessUser>>& employees() const { return employees_; }
    bool isLoadingEmployees() const { return loadingEmployees_; }
    const QString& employeesError() const { return employeesError_; }

    void choosePreset(DateRangePreset preset);
    void selectCustomDateRange();
    void setCustomDateRange(const ReportDateRange& range);  // a confirmed pick
    ReportDateRange effectiveDateRange() const;
    void togglePaymentType(PaymentTypeFilter type);
    void selectAllPaymentTypes();
    void chooseEmployee(std::shared_ptr<const BusinessUser> employee);  // none: all
    void loadEmployees();
    UserPaymentsReportFilter buildFilter() const;
    void generateReport();

    QAbstractButton* presetChip(DateRangePreset preset) const;
    QAbstractButton* typeChip(PaymentTypeFilter type) const;
    QAbstractButton* selectAllButton() const { return selectAll_; }
    QAbstractButton* employeeTile(int64_t membershipId) const;  // 0: "All Sales People"
    QAbstractButton* retryEmployeesButton() const;
    ProceedButton* generateButton() const { return generate_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    void buildEmployees();

    std::optional<QString> userName_;
    std::shared_ptr<const Business> business_;
    bool firstShown_ = false;
    DateRangePreset preset_ = DateRangePreset::last30Days;
    ReportDateRange customRange_;
    OrderedSet<PaymentTypeFilter> types_;
    std::shared_ptr<const BusinessUser> employee_;
    QList<std::shared_ptr<const BusinessUser>> employees_;
    bool loadingEmployees_ = false;
    QString employeesError_;
    int generation_ = 0;

    QVBoxLayout* body_ = nullptr;
    QWidget* content_ = nullptr;
    QPushButton* selectAll_ = nullptr;
    QWidget* employeesBox_ = nullptr;
    ProceedButton* generate_ = nullptr;
};

}  // namespace app
