#pragma once
// The adjustments of a counted stock take, fifty a page and filtered by
// status: a reviewer approves, modifies or rejects each pending one,
// approves all at once, and applies the approved ones to the inventory.

#include "stock_take/stock_take_adjustment_model.h"
#include "stock_take/stock_take_model.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace app {

class StockTakeAdjustmentsTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;
    static constexpr int kLoadAhead = 200;

    StockTakeAdjustmentsTab(StockTake stockTake, std::function<void()> onChanged, QWidget* parent = nullptr);

    const QList<StockTakeAdjustment>& adjustments() const { return adjustments_; }
    QString filter() const { return filter_; }
    bool isLoading() const { return loading_; }
    bool isLoadingMore() const { return loadingMore_; }
    bool isProcessing() const { return processing_; }
    bool hasMore() const { return hasMore_; }
    int currentPage() const { return currentPage_; }
    QString errorText() const { return error_; }
    QScrollArea* list() const { return scroll_; }

    void setFilter(const QString& filter);
    // The details screen's fresh copy of the stock take (its status decides
    // the banner and the apply bar); the rows stay.
    void setStockTake(const StockTake& stockTake) {
        stockTake_ = stockTake;
        if (!loading_) rebuild();
    }
    void loadFirstPage();
    void loadMore();
    void approveAdjustment(const StockTakeAdjustment& a);
    void modifyAdjustment(const StockTakeAdjustment& a);
    void rejectAdjustment(const StockTakeAdjustment& a);
    void approveAll();
    void applyAdjustments();

private:
    bool canApprove() const;
    int countOf(const QString& status) const;
    void rebuild();
    QWidget* buildCard(const StockTakeAdjustment& a, bool canApprove, QWidget* parent);
    QWidget* buildEmpty(QWidget* parent);
    void onScroll(int value);
    void tellChanged();
    void sendReview(int64_t id, const QString& success, const QString& failure,
                    const std::function<void(StockTakeCallback<bool>)>& send);

    StockTake stockTake_;
    std::function<void()> onChanged_;
    QList<StockTakeAdjustment> adjustments_;
    bool loading_ = true;
    bool loadingMore_ = false;
    bool processing_ = false;
    bool hasMore_ = true;
    int currentPage_ = 1;
    QString filter_ = QStringLiteral("pending");
    QString error_;      // the first page failed
    QString moreError_;  // the last further page failed
    // Every adjustment by status ("pending", "approved" with the modified
    // ones, "rejected", "all"), read beside each first page so the chips, the
    // banner and the apply bar say what the stock take holds, not what the
    // filter loaded.
    QHash<QString, int> counts_;
    bool countsPending_ = false;
    bool listPending_ = false;
    int generation_ = 0;
    QSet<int64_t> inFlight_;  // adjustments waiting for their review answer
    QVBoxLayout* column_;
    QWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    int keepScroll_ = -1;
};

}  // namespace app
