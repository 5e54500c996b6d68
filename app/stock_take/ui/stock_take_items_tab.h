#pragma once
// The counts of one stock take that reached the back end, fifty a page:
// chips by the sign of the variance, a summary over the loaded pages, one
// card per count (built only as it scrolls into view) and a details panel.

#include "stock_take/stock_take_item_model.h"
#include "stock_take/stock_take_model.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QSplitter;
class QStackedLayout;
class QStandardItemModel;
class QVBoxLayout;

namespace app {

class LazyCellView;

class StockTakeItemsTab : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPageSize = 50;
    static constexpr int kLoadAhead = 200;

    explicit StockTakeItemsTab(StockTake stockTake, QWidget* parent = nullptr);

    const QList<StockTakeItem>& items() const { return items_; }
    QList<StockTakeItem> filteredItems() const;
    QString filter() const { return filter_; }
    bool isLoading() const { return loading_; }
    bool isLoadingMore() const { return loadingMore_; }
    bool hasMore() const { return hasMore_; }
    int currentPage() const { return currentPage_; }
    QString errorText() const { return error_; }
    LazyCellView* list() const { return list_; }
    QWidget* detailsPanel() const { return details_; }
    QString netVarianceText() const;

    void setFilter(const QString& filter);
    void loadItems();
    void loadMoreItems();
    void showItemDetails(int filteredRow);
    void closeDetails();

    static bool passes(const StockTakeItem& item, const QString& filter);

private:
    void onScroll(int pixels, int maximum);
    void refreshHeader();
    void resetRows();
    void showState();
    QWidget* buildCard(int row);
    void keepDetailsInBounds();

    StockTake stockTake_;
    QList<StockTakeItem> items_;
    QList<int> shown_;  // indexes into items_ of the filtered rows
    bool loading_ = true;
    bool loadingMore_ = false;
    bool hasMore_ = true;
    int currentPage_ = 1;
    QString filter_ = QStringLiteral("all");
    QString error_;
    QString moreError_;
    int generation_ = 0;

    QStackedLayout* states_;
    QWidget* spinner_;
    QWidget* empty_;
    QWidget* failed_;
    QLabel* failedText_;
    QWidget* content_;
    QList<QPushButton*> chips_;
    QLabel* totalValue_;
    QLabel* varianceValue_;
    QLabel* netValue_;
    QLabel* noMatch_;
    QStandardItemModel* rows_;
    LazyCellView* list_;
    QSplitter* split_;
    QWidget* details_ = nullptr;
};

}  // namespace app
