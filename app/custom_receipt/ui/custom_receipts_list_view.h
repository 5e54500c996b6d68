#pragma once
// The business's custom receipt groups: a card each with its products, a
// menu to edit or delete it, and a button to add one. Always loads the list
// fresh from the back end.

#include "custom_receipt/models/custom_receipt.h"

#include <QList>
#include <QWidget>

class QStackedLayout;
class QVBoxLayout;

namespace app {

class CustomReceiptsListView : public QWidget {
    Q_OBJECT
public:
    explicit CustomReceiptsListView(QWidget* parent = nullptr);

    bool isLoading() const { return loading_; }
    // The groups read, in order; unreadableCount() those that could not be.
    QList<CustomReceipt> receipts() const;
    int unreadableCount() const;
    void loadCustomReceipts();
    void openEditor(const std::optional<CustomReceipt>& receipt);
    void deleteCustomReceipt(const CustomReceipt& receipt);

    // "3 products" and "A, B, C +2 more" as the card writes them.
    static QString countText(const CustomReceipt& receipt);
    static QString namesText(const CustomReceipt& receipt);

private:
    void showList();
    QWidget* buildReceiptCard(const CustomReceipt& receipt);

    bool loading_ = true;
    int generation_ = 0;
    CustomReceipt::Rows receipts_;
    QString error_;  // of the latest load; empty when it succeeded
    QWidget* body_;
    QVBoxLayout* bodyLayout_;
};

// Registers the list as "CustomReceiptsListView" (start-up calls it once).
void registerCustomReceiptPages();

}  // namespace app
