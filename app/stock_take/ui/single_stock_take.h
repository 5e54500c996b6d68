#pragma once
// One stock take of the list: name and status, description, the workflow
// stepper, the figures and how long ago its last step was taken.

#include "stock_take/stock_take_model.h"

#include <QWidget>

#include <functional>

namespace app {

class SingleStockTake : public QWidget {
    Q_OBJECT
public:
    SingleStockTake(StockTake stockTake, std::function<void()> onTap, QWidget* parent = nullptr);
    const StockTake& stockTake() const { return stockTake_; }
    // The chosen date's label ("Approved", "Completed", "Started", "Created"), empty when none.
    static QString timeLabel(const StockTake& st, std::optional<QDateTime>* when = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    StockTake stockTake_;
    std::function<void()> onTap_;
};

}  // namespace app
