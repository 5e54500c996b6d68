#pragma once
// The limits of a customer's wallet in a bottom sheet: blocked, the date by
// which a negative balance must be back to zero, and the minimum balance.
// Edits stay local until "Save", which sends only what differs from the
// wallet as loaded; closes with true once the back end has taken it.

#include "wallet/models/wallet.h"
#include "wallet/wallet_client.h"
#include "wallet/wallet_rules.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QLabel;
class QToolButton;

namespace app {

class ProceedButton;
class UnsettledPaymentNotice;

class WalletSettingsSheet : public QWidget {
    Q_OBJECT
public:
    explicit WalletSettingsSheet(std::shared_ptr<const Wallet> wallet, QWidget* parent = nullptr);

    const wallet_rules::Limits& limits() const { return limits_; }
    bool hasChanges() const;
    bool isSaving() const { return isSaving_; }
    QCheckBox* blockSwitch() const { return block_; }
    ProceedButton* saveButton() const { return save_; }
    QString deadlineText() const;
    QString minimumBalanceText() const;

    void _selectDeadline();
    void _clearDeadline();
    void _showMinimumBalanceDialog();
    void _saveSettings();

private:
    void refresh();
    PaymentSubject limitsSubject() const;
    void readBackEndState();

    std::shared_ptr<const Wallet> wallet_;
    wallet_rules::Limits limits_;
    bool isSaving_ = false;
    // The person chose to send another over the unconfirmed one: that one
    // ends only when this one is sent.
    std::shared_ptr<const void> sendNewHold_;
    QCheckBox* block_ = nullptr;
    QLabel* deadline_ = nullptr;
    QToolButton* clearDeadline_ = nullptr;
    QLabel* minimum_ = nullptr;
    ProceedButton* save_ = nullptr;
    UnsettledPaymentNotice* notice_ = nullptr;
};

}  // namespace app
