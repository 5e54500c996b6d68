#pragma once
// A manager moves money into or out of the business's own wallet: a deposit
// sends a mobile-money prompt to a phone for the amount; a withdrawal to a
// phone is priced by the back end first and sent only once its figures are
// confirmed. The phone can be kept as the default payment phone. Closes
// with true after a saved update. A move whose answer did not come stays
// with the wallet and its kind of move: the screen opened again shows it
// first with Check again, resends the same move under its key and asks
// before another.

#include "widgets/amount_field.h"
#include "country/list/country_list.h"
#include "wallet/models/wallet.h"
#include "wallet/wallet_client.h"
#include "wallet/wallet_rules.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;

namespace app {

class PaymentStatusPoller;
class ProceedButton;
class UnsettledPaymentNotice;

class BusinessWalletManagementView : public QWidget {
    Q_OBJECT
public:
    BusinessWalletManagementView(std::shared_ptr<const Wallet> wallet, WalletManagementMode mode, QWidget* parent = nullptr);

    WalletManagementMode mode() const { return mode_; }
    const Wallet& wallet() const { return *wallet_; }
    QLineEdit* amountField() const { return amount_; }
    QLineEdit* phoneField() const { return phone_; }
    QPlainTextEdit* reasonField() const { return reason_; }
    QCheckBox* setAsDefaultBox() const { return setDefault_; }
    const Country& selectedCountry() const { return country_; }
    void selectCountry(const Country& country);
    bool isBusy() const { return processing_ || fetchingFee_; }
    bool isRefreshing() const { return refreshing_; }
    QString balanceText() const;
    QString amountError() const;
    QString phoneError() const;
    const ActionKey& actionKey() const { return UnsettledPayments::keyOf(subject()); }
    // What this screen's moves pay for: the business wallet and the move.
    PaymentSubject subject() const;
    UnsettledPaymentNotice* notice() const { return notice_; }

    QString _getFullPhoneNumber() const;
    // The texts of the dialogs, as they are asked.
    QString depositConfirmationText(double amount) const;
    QString withdrawalConfirmationText(const WithdrawalFeePreview& preview) const;
    QString insufficientBalanceText(const WithdrawalFeePreview& preview) const;

    void _handleSubmit();
    void _processWalletUpdate(double amount);
    void _refreshWallet();

private:
    void _initializePhoneNumber();
    void _fetchWithdrawalFee(double amount);
    void _showWithdrawalConfirmationDialog(const WithdrawalFeePreview& preview);
    void _showInsufficientBalanceError(const WithdrawalFeePreview& preview);
    void finishUpdate();
    // A deposit whose answer names its mobile-money payment ends when the
    // shared poller reads it paid; one without ends at once.
    void settleDeposit(std::optional<int64_t> paymentId);
    void renderHeader();
    void renderBusy();
    QString dialogCode(const WithdrawalFeePreview& preview) const;

    std::shared_ptr<const Wallet> wallet_;
    WalletManagementMode mode_;
    QColor color_;
    QColor lightColor_;
    Country country_;
    bool processing_ = false;
    // The person chose to send another over the unconfirmed one: that one
    // ends only when this one is sent.
    std::shared_ptr<const void> sendNewHold_;
    bool refreshing_ = false;
    bool fetchingFee_ = false;
    bool confirming_ = false;
    UnsettledPaymentNotice* notice_ = nullptr;
    PaymentStatusPoller* poller_ = nullptr;
    QLabel* balance_ = nullptr;
    QLabel* negative_ = nullptr;
    QLabel* blocked_ = nullptr;
    QToolButton* refresh_ = nullptr;
    AmountField* amount_ = nullptr;
    QLabel* amountError_ = nullptr;
    QToolButton* countryButton_ = nullptr;
    QLineEdit* phone_ = nullptr;
    QLabel* phoneError_ = nullptr;
    QCheckBox* setDefault_ = nullptr;
    QPlainTextEdit* reason_ = nullptr;
    ProceedButton* submit_ = nullptr;
};

}  // namespace app
