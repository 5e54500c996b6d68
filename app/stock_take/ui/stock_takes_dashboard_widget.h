#pragma once
// The manager dashboard's stock-take card: up to five stock takes in progress
// and five pending approval, each opening its details; "View All" opens the
// list, where stock takes are created.

#include "dashboard/ui/shared/home_card.h"

#include "stock_take/stock_take_model.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace app {

class StockTakesDashboardWidget : public QWidget, public HomeCard {
    Q_OBJECT
public:
    explicit StockTakesDashboardWidget(QWidget* parent = nullptr);

    void loadData();
    void reloadWithHome() override { loadData(); }
    bool isLoading() const { return loading_; }
    const QList<StockTake>& inProgress() const { return inProgress_; }
    const QList<StockTake>& pendingApproval() const { return pending_; }
    // "loading", "error", "empty" or "full".
    QString look() const;

    static constexpr int kPerSection = 5;

private:
    void rebuild();
    QWidget* buildRow(const StockTake& st, QWidget* parent);
    QWidget* buildSection(const QString& title, unsigned square, unsigned text, unsigned fill,
                          const QList<StockTake>& list, QWidget* parent);
    void openList();

    QList<StockTake> inProgress_;
    QList<StockTake> pending_;
    bool loading_ = true;
    std::optional<QString> error_;
    int generation_ = 0;
    QWidget* body_ = nullptr;
    QVBoxLayout* column_;
};

}  // namespace app
