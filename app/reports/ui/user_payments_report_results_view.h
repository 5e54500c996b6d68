#pragma once
// The payments report for one filter, of the whole business or of one
// customer: the period's totals (and the customer's wallet), the payments
// ten a page with "Load More", and two outputs, a PDF file and the receipt
// printer, both from a complete fetch of every payment behind a progress
// dialog that can be cancelled. A fetch that misses a page writes and
// prints nothing. Only the latest summary load's answers are used.

#include "reports/user_payments_fetch.h"
#include "reports/user_payments_report_filter.h"
#include "wallet/models/wallet.h"

#include <QDialog>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace app {

class APIPaginateRefreshChangeListener;
class PaginateLaravel;

// "Preparing PDF Export": the gathered count against the total, and Cancel.
class PaymentsFetchDialog : public QDialog {
    Q_OBJECT
public:
    PaymentsFetchDialog(const nlohmann::ordered_json& queryParams, QWidget* parent);
    UserPaymentsFetch* fetch() const { return fetch_; }
    QString progressText() const;
    QPushButton* cancelButton() const { return cancel_; }

Q_SIGNALS:
    void completed(const app::UserPaymentsFetch::Result& result);

private:
    void onProgress(int count, std::optional<int64_t> total);

    UserPaymentsFetch* fetch_;
    QProgressBar* bar_;
    QLabel* text_;
    QLabel* percent_;
    QPushButton* cancel_;
};

class UserPaymentsReportResultsView : public QWidget {
    Q_OBJECT
public:
    UserPaymentsReportResultsView(UserPaymentsReportFilter filter, std::optional<int64_t> userId = std::nullopt,
                                  std::optional<QString> userName = std::nullopt, QWidget* parent = nullptr);

    nlohmann::ordered_json queryParams() const;
    QString subtitle() const;
    void handleRefresh();
    void loadSummary();
    void exportToPdf();
    void printReport();

    bool isProcessing() const { return processing_; }
    bool isLoadingSummary() const { return loadingSummary_; }
    bool summaryFailed() const { return !summaryError_.isEmpty(); }
    double totalDeposits() const { return totalDeposits_; }
    double totalDeductions() const { return totalDeductions_; }
    double totalOrderPayments() const { return totalOrderPayments_; }
    int64_t totalCount() const { return totalCount_; }
    std::optional<double> walletBalance() const { return walletBalance_; }
    PaginateLaravel* list() const { return list_; }
    QWidget* summarySection() const { return summary_; }
    QPushButton* exportButton() const { return exportButton_; }
    QPushButton* printButton() const { return printButton_; }
    PaymentsFetchDialog* fetchDialog() const { return dialog_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildSummary();
    void setProcessing(bool on);
    // Runs the full fetch behind the dialog; `done` gets the result.
    void fetchEverything(std::function<void(const UserPaymentsFetch::Result&)> done);
    bool usesEntityWallets() const;

    UserPaymentsReportFilter filter_;
    std::optional<int64_t> userId_;
    std::optional<QString> userName_;
    bool started_ = false;
    bool admitted_ = false;
    bool processing_ = false;
    bool loadingSummary_ = true;
    bool walletsAtLoad_ = false;
    int summaryGeneration_ = 0;
    double totalDeposits_ = 0, totalDeductions_ = 0, totalOrderPayments_ = 0;
    int64_t totalCount_ = 0;
    std::optional<double> walletBalance_;
    QString summaryError_;

    APIPaginateRefreshChangeListener* refresh_ = nullptr;
    QVBoxLayout* summaryHost_ = nullptr;
    QWidget* summary_ = nullptr;
    PaginateLaravel* list_ = nullptr;
    QPushButton* exportButton_ = nullptr;
    QPushButton* printButton_ = nullptr;
    PaymentsFetchDialog* dialog_ = nullptr;
};

}  // namespace app
