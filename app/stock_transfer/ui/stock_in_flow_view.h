#pragma once
// Receiving stock in three steps: the source (a supplier or a branch), the
// products with their quantities or batches, and a review with notes, sent
// as one "Save & Approve". Closes with true after the receipt is recorded;
// leaving the source step closes it with nothing.

#include "services_and_utils/support/action_key.h"
#include "stock_transfer/transfer_product_selection.h"

#include <QVariantMap>
#include <QWidget>

#include <memory>
#include <optional>

class QPlainTextEdit;
class QVBoxLayout;

namespace app {

class BusinessPrice;
class ProceedButton;

class StockInFlowView : public QWidget {
    Q_OBJECT
public:
    explicit StockInFlowView(std::shared_ptr<const BusinessPrice> listing = nullptr, QWidget* parent = nullptr);

    bool refused() const { return refused_; }
    const std::optional<QVariantMap>& source() const { return source_; }
    const QList<TransferProductSelection>& lines() const { return lines_; }
    bool isSubmitting() const { return submitting_; }
    QPlainTextEdit* notesField() const { return notes_; }
    ProceedButton* saveButton() const { return save_; }
    // The key the receipt now on review is sent with, kept across its resends.
    // The key of the receipt under way (empty before its first send).
    const QString& receiptKey() const { return receiptKey_.current(); }

    void _selectSource();
    void _selectProducts();
    void _submitStockIn();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showReview();
    bool fromSupplier() const;

    std::shared_ptr<const BusinessPrice> listing_;
    std::optional<QVariantMap> source_;
    QList<TransferProductSelection> lines_;
    bool submitting_ = false;
    bool sourceStep_ = false;
    bool started_ = false;
    bool refused_ = false;
    ActionKey receiptKey_ = ActionKey::creation();  // the record keeps its key by body
    QVBoxLayout* body_ = nullptr;
    QWidget* shown_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    ProceedButton* save_ = nullptr;
};

}  // namespace app
