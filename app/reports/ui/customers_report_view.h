#pragma once
// The customers report screen: loading, error (with Retry), no data, or the
// report in tabs (overview with cards, insights, who owes and the balance
// doughnut; every customer with a search; the inactive ones; and, with
// customer wallets, the negative balances), with the PDF export bar under
// whatever shows while a report is held. Only the latest load's answer is
// used; one export runs at a time.

#include "reports/customers_report_service.h"

#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedLayout;
class QTabWidget;
class QVBoxLayout;

namespace app {

class CustomersReportView : public QWidget {
    Q_OBJECT
public:
    enum class Showing { loading, error, noData, report };

    explicit CustomersReportView(QWidget* parent = nullptr);

    void loadReport();
    void exportToPdf();
    // Opens the customer's details when the acting person may see them.
    void navigateToCustomerDetails(std::optional<int64_t> userId);

    // The customers a search shows: name, phone or stored e-mail, any case.
    static QList<CustomerRecord> filterCustomers(const QList<CustomerRecord>& all, const QString& query);

    Showing showing() const { return showing_; }
    const CustomersReportResult* report() const { return report_ ? &*report_ : nullptr; }
    bool supportsEntityWallets() const;
    QStringList tabTitles() const;
    QTabWidget* tabs() const { return tabs_; }
    QLineEdit* searchField() const { return search_; }
    QPushButton* exportButton() const { return exportButton_; }
    bool isExporting() const { return exporting_; }
    QString errorText() const { return error_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void show(Showing what);
    void buildTabs();
    QWidget* buildOverview();
    QWidget* buildAllCustomers();
    QWidget* buildCustomerList(const QList<CustomerRecord>& list, bool inactiveHighlight, bool negativeHighlight, QWidget* parent);
    QWidget* customerTile(const CustomerReportData& c, bool inactiveHighlight, bool negativeHighlight, QWidget* parent);
    void filterAll();
    QString currency() const;

    Showing showing_ = Showing::loading;
    std::optional<CustomersReportResult> report_;
    QString error_;
    int generation_ = 0;
    bool exporting_ = false;
    bool admitted_ = false;

    QStackedLayout* pages_ = nullptr;
    QWidget* loadingPage_ = nullptr;
    QWidget* errorPage_ = nullptr;
    QLabel* errorLabel_ = nullptr;
    QWidget* noDataPage_ = nullptr;
    QWidget* reportPage_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QLineEdit* search_ = nullptr;
    QLabel* countLine_ = nullptr;
    QVBoxLayout* allList_ = nullptr;
    QWidget* exportBar_ = nullptr;
    QPushButton* exportButton_ = nullptr;
};

// The doughnut of positive, zero and negative balances.
QWidget* makeCustomersBalanceDoughnut(int positive, int zero, int negative, QWidget* parent);

}  // namespace app
