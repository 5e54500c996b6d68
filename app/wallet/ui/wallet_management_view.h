#pragma once
// A member of staff puts money into a customer's wallet or takes it out,
// with an optional reason, after a confirmation that shows the amount sent.
// One "wallets/update" per confirmed action; closes with true once the back
// end has taken it. A move whose answer did not come stays with the wallet
// and its kind of move (the record of unsettled payments): the screen opened
// again shows it first with Check again, resends the same move under its key
// and asks before another.

#include "widgets/amount_field.h"
#include "wallet/models/wallet.h"
#include "wallet/wallet_client.h"
#include "wallet/wallet_rules.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace app {

class ProceedButton;
class UnsettledPaymentNotice;

class WalletManagementView : public QWidget {
    Q_OBJECT
public:
    WalletManagementView(std::shared_ptr<const Wallet> wallet, WalletManagementMode mode, QWidget* parent = nullptr);

    WalletManagementMode mode() const { return mode_; }
    const wallet_rules::ModeWording& wording() const { return wording_; }
    QLineEdit* amountField() const { return amount_; }
    QPlainTextEdit* reasonField() const { return reason_; }
    QString amountError() const;
    bool isProcessing() const { return isProcessing_; }
    const ActionKey& actionKey() const { return UnsettledPayments::keyOf(subject()); }
    // What this screen's moves pay for: the wallet and the mode's move.
    PaymentSubject subject() const;
    UnsettledPaymentNotice* notice() const { return notice_; }
    // The confirmation's text: the message, then "Amount: " with the currency
    // and two decimals, and the reason when one is typed.
    QString confirmationText(double amount) const;

    void _handleSubmit();
    void _processWalletUpdate(double amount);

private:
    QWidget* _buildHeaderCard();
    QWidget* _buildAmountSection();
    QWidget* _buildReasonSection();
    void setProcessing(bool on);

    std::shared_ptr<const Wallet> wallet_;
    WalletManagementMode mode_;
    wallet_rules::ModeWording wording_;
    QColor color_;
    QColor lightColor_;
    bool isProcessing_ = false;
    // The person chose to send another over the unconfirmed one: that one
    // ends only when this one is sent.
    std::shared_ptr<const void> sendNewHold_;
    bool confirming_ = false;
    UnsettledPaymentNotice* notice_ = nullptr;
    AmountField* amount_ = nullptr;
    QLabel* amountError_ = nullptr;
    QPlainTextEdit* reason_ = nullptr;
    ProceedButton* submit_ = nullptr;
};

}  // namespace app
