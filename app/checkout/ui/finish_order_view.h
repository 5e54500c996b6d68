#pragma once
// The checkout screen: the cart's lines with their batch boxes, customers
// and split amounts, payment choice, discount, note and totals in a side
// panel (wide windows) or a bottom bar. Its state and rules are
// CheckoutState's; this screen shows them and answers its questions.

#include "services_and_utils/support/action_key.h"

#include <QMap>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <cstdint>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QHBoxLayout;

namespace app {

class CheckoutState;
class CheckoutItems;
class CheckoutCustomer;
class SaleReceiptPrinter;
class UnsettledPaymentNotice;
struct CartLine;

class FinishOrderView : public QWidget {
    Q_OBJECT
public:
    FinishOrderView(bool walkIn, bool isKiosk, QWidget* parent = nullptr);
    ~FinishOrderView() override;

    CheckoutState* state() const { return state_; }
    bool isWideLayout() const { return wide_; }

protected:
    // Sent by the page stack as the screen closes.
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuild();
    void rebuildCustomers();
    QWidget* paymentSection();
    QWidget* productsSection();
    QWidget* productItem(const CartLine& line);
    QWidget* batchBox(const CartLine& line);
    // A kiosk's customer never picks stock batches: they are chosen for the
    // line by the rule the till pre-selects; the line says only when that
    // could not be done.
    QWidget* kioskStockNote(const CartLine& line);
    void chooseBatchesForCustomer(const CartLine& line);
    QWidget* sidePanel();
    QWidget* bottomSection();
    QWidget* submitButton();
    // While a sale waits long for its answer: the offer to save it here.
    QWidget* slowAnswerNotice();
    QWidget* holdButton();
    QWidget* splitInfo();
    void refreshNotes();
    void showBatchSelection(const CartLine& line);
    void askRemove(const QString& cartKey, int64_t listingId);
    void holdReceipt();
    void wireHooks();
    void showKioskAdminPinDialog();

    bool walkIn_;
    bool kiosk_;
    bool bound_ = false;
    bool wide_ = true;
    bool editingAmount_ = false;
    CheckoutItems* cart_ = nullptr;
    CheckoutCustomer* customers_ = nullptr;
    CheckoutState* state_ = nullptr;
    SaleReceiptPrinter* printer_ = nullptr;
    UnsettledPaymentNotice* unsettled_ = nullptr;
    QVBoxLayout* customerBox_ = nullptr;
    QVBoxLayout* paymentBox_ = nullptr;
    QVBoxLayout* productsBox_ = nullptr;
    QVBoxLayout* panelBox_ = nullptr;
    QVBoxLayout* bottomBox_ = nullptr;
    QVBoxLayout* splitBox_ = nullptr;
    QWidget* panel_ = nullptr;
    QWidget* bottom_ = nullptr;
    QWidget* notesSection_ = nullptr;
    QWidget* saleInputs_ = nullptr;  // everything the sale's body is made of
    QLabel* notesHeading_ = nullptr;
    QLabel* notesHint_ = nullptr;
    QLabel* discountError_ = nullptr;
    QLineEdit* discount_ = nullptr;
    QPlainTextEdit* notes_ = nullptr;
    QMap<int64_t, QPointer<QLineEdit>> amountControllers_;
    // Kiosk: the choices under way ("listing:quantity") and what went wrong.
    QSet<QString> kioskChoosing_;
    QMap<QString, QString> kioskStockTrouble_;
};

}  // namespace app
