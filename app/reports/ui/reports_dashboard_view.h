#pragma once
// The page every business report starts from: a header and up to five
// report cards (sales, payments, stock, expenses, customers). A card opens
// its report, through the report's filter page where it has one; a filter
// that comes back after the hub has closed is dropped.

#include <QWidget>

class QAbstractButton;

namespace app {

class ReportsDashboardView : public QWidget {
    Q_OBJECT
public:
    explicit ReportsDashboardView(QWidget* parent = nullptr);

    // Sports and procurement businesses have no sales card.
    static bool hideSalesReport(const QString& mainTypeSlug);
    QAbstractButton* card(const QString& name) const;  // "sales", "payments", ...

    void openSalesReport();
    void openPaymentsReport();
    void openStockReport();
    void openExpensesReport();
    void openCustomersReport();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    bool admitted_ = false;
    QWidget* cards_ = nullptr;
};

}  // namespace app
