#pragma once
// What the batch picker of checkout holds and does without a window: the
// listing's usable batches page by page, the choice pre-filled first expiry
// first out, plus and minus per batch, and the result entries checkout keeps.
// An answer that a refresh made stale is dropped, a failed page is asked
// for again, and more pages follow from what the back end sent, not from
// how many of its batches were usable.

#include "inventory_batches/inventory_batch_model.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

namespace app {

class ApiResponse;

class BatchSelection : public QObject {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // A page of 16 or more records says more may follow, when the answer
    // carries no paging data of its own.
    static constexpr int kFullPage = 16;

    // `previous`: the listing's earlier result entries, or null.
    BatchSelection(int64_t listingId, int lineQuantity, const Json& previous, QObject* parent = nullptr);

    void fetch(bool refresh = false);
    // The batches saved on this computer with the listing, in place of the
    // back end's (the person chose to sell from what is saved here).
    void fetchSaved();
    bool showsSaved() const { return saved_; }
    // The last failure heard no answer at all (refused, cut off, timed out).
    bool failedUnheard() const { return noAnswer_; }
    void fetchMore();
    void autoFillFEFO();
    void plus(const InventoryBatchModel& batch);
    void minus(const InventoryBatchModel& batch);

    double totalSelected() const;
    bool isValid() const { return totalSelected() >= quantity_; }
    double selectedQuantity(int64_t batchId) const;
    bool isSelected(int64_t batchId) const { return selectedQuantity(batchId) > 0; }
    Json result() const;

    const QList<InventoryBatchModel>& batches() const { return batches_; }
    bool isLoading() const { return loading_; }
    bool hasError() const { return error_; }
    QString errorMessage() const { return errorMessage_; }
    bool hasMore() const { return hasMore_; }
    int page() const { return page_; }
    int lineQuantity() const { return quantity_; }

Q_SIGNALS:
    void changed();

private:
    struct Chosen {
        int64_t id;
        double quantity;
        Json details;  // batch_number, expiry_date, cost_price, supplier_name, notes
    };
    static Json detailsOf(const InventoryBatchModel& b);
    void onAnswer(quint64 generation, int page, bool refresh, const ApiResponse& r);

    int64_t listingId_;
    int quantity_;
    bool hadPrevious_;
    QList<Chosen> selection_;
    QList<InventoryBatchModel> batches_;
    bool loading_ = true;
    bool error_ = false;
    bool noAnswer_ = false;
    bool saved_ = false;
    QString errorMessage_;
    int page_ = 1;
    bool hasMore_ = true;
    quint64 generation_ = 0;
};

}  // namespace app
