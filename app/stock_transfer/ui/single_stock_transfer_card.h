#pragma once
// One transfer in a list: direction, reference and the other party, the
// status chip, creator, product count and date, and who approved or rejected
// it. The whole card is the tap target.

#include "stock_transfer/models/stock_transfer.h"

#include <QWidget>

#include <functional>

namespace app {

class SingleStockTransferCard : public QWidget {
    Q_OBJECT
public:
    SingleStockTransferCard(StockTransfer transfer, int64_t businessId, std::function<void()> onTap,
                            QWidget* parent = nullptr);
    const StockTransfer& transfer() const { return transfer_; }
    bool isIncoming() const { return incoming_; }
    void tap();

    // The row shown in place of a list item that cannot be read.
    static QWidget* unreadableRow(QWidget* parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    StockTransfer transfer_;
    bool incoming_;
    std::function<void()> onTap_;
};

}  // namespace app
