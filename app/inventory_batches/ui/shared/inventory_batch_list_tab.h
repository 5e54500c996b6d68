#pragma once
// The batches tab of the product details page: the listing's batches page
// by page, in the server's order, as cards with expiry and stock badges.
// A page that fails is asked for again from a retry row; the next page also
// loads while the cards do not fill the view.

#include "widgets/listing_context.h"
#include "inventory_batches/inventory_batch_model.h"

#include <QList>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace app {

class InventoryBatchListTab : public QWidget {
    Q_OBJECT
public:
    explicit InventoryBatchListTab(SharedBusinessPrice listing, QWidget* parent = nullptr);
    void fetchBatches(bool refresh = false);
    // The next page, when there is one and nothing is loading.
    void fetchMoreBatches();

    const QList<InventoryBatchModel>& batches() const { return batches_; }
    int page() const { return page_; }
    bool hasMore() const { return hasMore_; }
    bool isLoading() const { return loading_; }
    bool hasError() const { return error_; }
    QString errorText() const { return errorText_; }
    QScrollArea* scrollArea() const { return scroll_; }
    static QWidget* buildBatchCard(const InventoryBatchModel& batch, const QString& unit, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showState();
    void appendCards(const QList<InventoryBatchModel>& batches);
    void updateTrailing();
    void checkFill();
    SharedBusinessPrice listing_;
    QList<InventoryBatchModel> batches_;
    int page_ = 1;
    bool hasMore_ = true;
    bool loading_ = true;
    bool error_ = false;
    bool started_ = false;
    QString errorText_;
    int generation_ = 0;
    QStackedWidget* states_;
    QScrollArea* scroll_;
    QWidget* cards_;
    QVBoxLayout* cardsLayout_;
    QWidget* trailing_ = nullptr;
    QLabel* errorLabel_ = nullptr;
};

}  // namespace app
