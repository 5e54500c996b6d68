#pragma once
// One tenancy: tenant, place, status, rent and dates, the balance and the
// invoices; terminates it after a confirmation.

#include "real_estate/tenancy_model.h"

#include <QWidget>

class QPushButton;
class QVBoxLayout;

namespace app {

class TenancyDetailView : public QWidget {
    Q_OBJECT
public:
    explicit TenancyDetailView(int64_t tenancyId, QWidget* parent = nullptr);
    void _fetchTenancy();
    void _terminateTenancy();
    const std::optional<TenancyModel>& tenancy() const { return tenancy_; }
    bool isLoading() const { return loading_; }
    bool isTerminating() const { return terminating_; }
    QPushButton* terminateButton() const { return terminate_; }

private:
    void rebuild();
    QWidget* _buildTenancyHeader(QWidget* parent);
    QWidget* _buildInvoicesSection(QWidget* parent);
    QWidget* _buildInvoiceCard(const TenancyInvoiceModel& invoice, QWidget* parent);

    int64_t id_;
    std::optional<TenancyModel> tenancy_;
    bool loading_ = true;
    bool terminating_ = false;
    std::optional<QString> error_;
    quint64 generation_ = 0;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    QPushButton* terminate_ = nullptr;
};

}  // namespace app
