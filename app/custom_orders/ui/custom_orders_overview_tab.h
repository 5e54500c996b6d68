#pragma once
// The module's business-wide figures: four summary cards and the status
// ring, or the empty panel; a failed read shows the error with Retry. A
// reload drops an answer to an earlier read.

#include "custom_orders/custom_orders_overview.h"

#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace app {

class DesktopRefreshIndicator;

class CustomOrdersOverviewTab : public QWidget {
    Q_OBJECT
public:
    explicit CustomOrdersOverviewTab(QWidget* parent = nullptr);

    enum class State { idle, loading, error, empty, chart };
    State state() const { return state_; }
    const std::optional<CustomOrdersOverview>& figures() const { return figures_; }
    // Starts the read once; later calls do nothing (the tab keeps its state).
    void ensureLoaded();
    void refresh(std::function<void()> finished = {});
    QWidget* chartView() const { return chart_; }
    // The ring's series (a QPieSeries); its slices are its children, in order.
    QObject* statusSeries() const { return series_; }

Q_SIGNALS:
    void stateChanged();

private:
    void show(State s);
    QWidget* buildFigures(const CustomOrdersOverview& o);
    QWidget* buildChart(const CustomOrdersOverview& o, QWidget* parent);

    QVBoxLayout* layout_;
    QWidget* body_ = nullptr;
    QWidget* chart_ = nullptr;
    QObject* series_ = nullptr;
    State state_ = State::idle;
    std::optional<CustomOrdersOverview> figures_;
    int generation_ = 0;
    bool started_ = false;
};

}  // namespace app
