#pragma once
// A landlord's home: the property overview, this month's rent collection,
// the outstanding debt and the overdue tenants, all from one summary
// request. A refresh starts a new generation; an older answer is dropped.
// Needs the cloud: offline or in a local-network mode a placeholder shows.

#include "real_estate/models/real_estate_dashboard_figures.h"

#include <QWidget>

#include <optional>

namespace app {

class ApiResponse;

class RealEstateManagerDashboard : public QWidget {
    Q_OBJECT
public:
    explicit RealEstateManagerDashboard(bool showBackButton, QWidget* parent = nullptr);

    enum class State { idle, loading, failed, shown };
    State state() const { return state_; }
    const std::optional<RealEstateDashboardFigures>& figures() const { return figures_; }
    int refreshCounter() const { return refreshCounter_; }
    bool wideLayoutShown() const { return wide_; }
    bool showingNoConnection() const;

    void _initFutures();
    void _refreshData();
    QString _currencyCode() const;
    static QString _formatCurrency(double amount) { return RealEstateDashboardFigures::formatCurrency(amount); }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    QWidget* buildDashboard();
    void onAnswer(const ApiResponse& response);
    QWidget* blockContent(int block, QWidget* parent);
    QWidget* _propertyOverviewContent(QWidget* parent);
    QWidget* _rentCollectionContent(QWidget* parent);
    QWidget* _outstandingDebtContent(QWidget* parent);
    QWidget* _overdueTenantsContent(QWidget* parent);
    bool isWideScreen() const;

    bool showBack_;
    bool started_ = false;
    bool wide_ = false;
    int refreshCounter_ = 0;
    quint64 generation_ = 0;
    State state_ = State::idle;
    std::optional<RealEstateDashboardFigures> figures_;
    QWidget* body_ = nullptr;
};

}  // namespace app
