#pragma once
// The one bank-card checkout. A caller places it as the body of its own
// "Card Payment" page with the amount, currency, initiation path, its own
// request data and three callbacks; the flow shows the steps of its machine
// and never closes its own page.

#include "bank_cards/bank_card_payment_machine.h"
#include "bank_cards/widgets/card_input_form.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>


class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace app {

class BankCardPaymentFlow : public QWidget {
    Q_OBJECT
public:
    explicit BankCardPaymentFlow(BankCardPaymentMachine::Inputs inputs, QWidget* parent = nullptr);
    ~BankCardPaymentFlow() override;

    BankCardPaymentMachine* machine() const { return machine_; }
    BankCardPaymentStep step() const { return machine_->step(); }
    QPushButton* payButton() const { return pay_; }
    CardInputForm* cardForm() const { return form_; }
    QDialog* threeDsDialog() const { return dialog_; }
    QString snackText() const;
    QString timeRemainingText() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void rebuild();
    QWidget* buildLoading();
    QWidget* buildCardSelection();
    QWidget* buildNewCardEntry();
    void addLoadError(QVBoxLayout* column, QWidget* parent);
    QWidget* buildBusy(const QString& title, const QString& note, bool withTime);
    QWidget* buildSuccess();
    QWidget* buildFailure();
    QPushButton* buildPayButton(QWidget* parent);
    QPushButton* buildCancelButton(QWidget* parent);
    void showSnack(const QString& text);
    void showThreeDsDialog();

    BankCardPaymentMachine* machine_;
    QVBoxLayout* column_;
    QScrollArea* scroll_;
    QPointer<QWidget> body_;
    QPointer<QPushButton> pay_;
    QPointer<CardInputForm> form_;
    QPointer<QLabel> time_;
    QPointer<QDialog> dialog_;
    QLabel* snack_;
    QTimer* snackTimer_;
    bool started_ = false;
    // What the body was built for.
    int builtStep_ = -1;
    bool builtLoading_ = true;
    std::optional<int64_t> builtSelection_;
    bool builtSelectionSet_ = false;
};

}  // namespace app
