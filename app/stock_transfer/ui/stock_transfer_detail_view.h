#pragma once
// One stock transfer in full: parties, creator and processor, date, product
// lines with their batches, rejection reason, photos and notes. The
// receiving business approves or rejects a pending transfer, the sender
// cancels a pending one and either side a draft; each action is confirmed,
// sends one request, and closes the screen with true on success.

#include "stock_transfer/models/stock_transfer.h"

#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace app {

class StockTransferDetailView : public QWidget {
    Q_OBJECT
public:
    // The summary a list read, else a bare id; the details are loaded anew.
    StockTransferDetailView(std::optional<StockTransfer> transfer, std::optional<int64_t> id = std::nullopt,
                            QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    // What to show beside Retry after the details failed to load; empty
    // when they were read.
    const QString& loadError() const { return loadError_; }
    bool isBusy() const { return busy_; }
    const std::optional<StockTransfer>& shown() const { return transfer_; }
    bool isIncoming() const;
    bool isPending() const;
    // What the screen offers now.
    bool offersCancel() const;
    bool offersApproveAndReject() const;
    QToolButton* cancelButton() const { return cancel_; }
    QPushButton* approveButton() const { return approve_; }
    QPushButton* rejectButton() const { return reject_; }

    void approve();
    void reject();
    void cancelTransfer();
    void copyNotes();

    // The question kind of the reason dialog; a preset answer is the reason.
    static constexpr const char* kReasonQuestion = "rejectReason";

private:
    void load(int64_t id);
    void rebuild();
    void setBusy(bool busy);
    QWidget* body();
    QWidget* bottomBar();
    // The failed load and its Retry; `compact` above the details it keeps.
    QWidget* loadFailure(bool compact);

    std::optional<StockTransfer> opened_;
    std::optional<StockTransfer> transfer_;
    std::optional<int64_t> loadingId_;
    QString loadError_;
    bool loading_ = true;
    bool busy_ = false;
    int64_t businessId_ = 0;
    QVBoxLayout* column_ = nullptr;
    QWidget* content_ = nullptr;
    QToolButton* cancel_ = nullptr;
    QPushButton* approve_ = nullptr;
    QPushButton* reject_ = nullptr;
};

}  // namespace app
