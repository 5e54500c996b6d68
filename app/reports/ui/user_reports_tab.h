#pragma once
// The "reports" tab of a customer's page: this customer's sales report, this
// customer's payments report (through their filter pages) and the customer
// information sheet, written once per tap while an export runs. Each report
// it opens makes its own checks.

#include "business_user/business_user.h"

#include <QWidget>

#include <cstdint>
#include <memory>

class QAbstractButton;

namespace app {

class UserReportsTab : public QWidget {
    Q_OBJECT
public:
    UserReportsTab(int64_t userId, QString userName, std::shared_ptr<const BusinessUser> businessUser, QWidget* parent = nullptr);

    void openSalesReport();
    void openPaymentsReport();
    void exportUserInformation();

    bool isExporting() const { return exporting_; }
    QAbstractButton* card(const QString& name) const;  // "sales", "payments", "information"

private:
    void refreshCards();

    int64_t userId_;
    QString userName_;
    std::shared_ptr<const BusinessUser> businessUser_;
    bool exporting_ = false;
};

}  // namespace app
