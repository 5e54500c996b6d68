/*
 * Declares the kitchen page, whose public methods cover refreshing, scanning and opening the
 * orders, while the private ones carry a scan to its verdict and keep the widgets in step with the
 * connection.
 */
#pragma once
// The kitchen's home in a restaurant: today's order counts and the check of
// the order codes printed on receipts, with a full-screen verdict.

#include "dashboard/ui/kitchen_scan_result_page.h"

#include <QWidget>

class QPushButton;

namespace app {

class DashboardSection;
class HomePageFrame;
class RequestWatcher;
class ScanProgress;

class KitchenDashboard : public QWidget {
    Q_OBJECT
public:
    explicit KitchenDashboard(bool showBackButton, QWidget* parent = nullptr);
    ~KitchenDashboard() override;

    void refreshData();
    void handleScan();
    void processScannedCode(const QString& code);
    bool isScanning() const { return scanning_; }
    bool canViewOrders() const;
    void navigateToOrders();
    static QString greeting();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initFutures();
    void handleOrderQR(const QString& code);
    void updateVisibility();
    void setScanning(bool on);
    void openResult(KitchenScanResultType type, std::optional<QString> message, std::optional<OrderModel> order = {});

    bool showBack_;
    // Set by the first show, so that later shows do not load the figures again.
    bool started_ = false;
    // True from opening the scanner until a verdict opens or the scanner returns no code; change
    // it through setScanning.
    bool scanning_ = false;
    int refreshCounter_ = 0;
    HomePageFrame* frame_;
    QWidget* offlineBanner_ = nullptr;
    DashboardSection* orders_ = nullptr;
    RequestWatcher* figures_ = nullptr;
    QPushButton* scanButton_ = nullptr;
    // Owned by the page and deleted in the destructor.
    ScanProgress* progress_;
};

}  // namespace app
