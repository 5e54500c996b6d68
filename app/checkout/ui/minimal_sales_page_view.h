#pragma once
// The barcode till: one entry for typed or scanned codes (products and
// customer cards), the cart as a list with its grand total, and a walk-in
// checkout. Used in place of the product grid when the business sells by
// barcode.

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QVBoxLayout;
class QHBoxLayout;

namespace app {

class BusinessPrice;
class CartRows;
struct CartLine;
class CashierActionButtons;
class SideSellButton;
class ProceedButton;

class MinimalSalesPageView : public QWidget {
    Q_OBJECT
public:
    MinimalSalesPageView(bool openedAsPage, bool kiosk, QWidget* parent = nullptr);
    ~MinimalSalesPageView() override;

    QLineEdit* barcodeField() const { return field_; }
    bool barcodeEntry() const { return barcodeEntry_; }
    void submitBarcode();
    void handleScan();
    void toggleBarcodeTextField();
    void searchProduct();
    void goPickCustomer();
    void proceedWithWalkinCustomer();
    QString grandTotalText() const;
    QList<QWidget*> cartItems() const;
    bool sellEnabled() const;
    CashierActionButtons* actionButtons() const { return actions_; }

protected:
    // Sent by the page stack as the screen closes.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void processBarcode(const QString& code);
    void handleProductNotFound(const QString& code);
    void processCustomerCard(const QString& text);
    void addFound(std::shared_ptr<const BusinessPrice> listing, bool askBundle);
    void playBeepIfEnabled();
    void requestBarcodeFocus();
    void refreshEntry();
    void refreshCart();
    void refreshCustomers();
    void applyWidth();
    void keepBarGutter();
    QWidget* buildCartItem(const CartLine& line);
    static void refreshCartItem(QWidget* card, const CartLine& line);
    QWidget* buildEmptyState();
    QWidget* buildFooter();

    bool openedAsPage_;
    bool kiosk_;
    bool barcodeEntry_ = true;
    CashierActionButtons* actions_ = nullptr;
    QWidget* customerChips_ = nullptr;
    QHBoxLayout* customerRow_ = nullptr;
    QWidget* typedRow_ = nullptr;
    QWidget* scanRow_ = nullptr;
    QLineEdit* field_ = nullptr;
    QVBoxLayout* cartColumn_ = nullptr;
    QWidget* cartHost_ = nullptr;
    QScrollBar* cartBar_ = nullptr;
    QWidget* sidePanel_ = nullptr;
    SideSellButton* sideSell_ = nullptr;
    QWidget* bottomBar_ = nullptr;
    ProceedButton* bottomSell_ = nullptr;
    QLabel* total_ = nullptr;
    QWidget* emptyState_ = nullptr;
    QWidget* footer_ = nullptr;
    std::unique_ptr<CartRows> rows_;
};

}  // namespace app
