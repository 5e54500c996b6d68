#pragma once
// One tenancy invoice with its payments; offers "Record Payment" while
// something remains to be paid, and reloads after a recorded payment.

#include "real_estate/tenancy_invoice_model.h"

#include <QWidget>

class QVBoxLayout;

namespace app {

class FloatingButtonColumn;

class InvoiceDetailView : public QWidget {
    Q_OBJECT
public:
    explicit InvoiceDetailView(int64_t invoiceId, QWidget* parent = nullptr);
    void _fetchInvoice();
    void _navigateToRecordPayment();
    const std::optional<TenancyInvoiceModel>& invoice() const { return invoice_; }
    bool isLoading() const { return loading_; }
    bool offersRecordPayment() const;

private:
    void rebuild();
    QWidget* _buildInvoiceHeader(QWidget* parent);
    QWidget* _buildPaymentsSection(QWidget* parent);
    QWidget* _buildPaymentCard(const InvoicePayment& payment, QWidget* parent);

    int64_t id_;
    std::optional<TenancyInvoiceModel> invoice_;
    bool loading_ = true;
    std::optional<QString> error_;
    quint64 generation_ = 0;
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    FloatingButtonColumn* fabs_;
};

}  // namespace app
