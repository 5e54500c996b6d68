#pragma once
// The page of the check-in's payment: the person and fee cards, the method
// tiles, the phone and, for a guest, the customer account box; then the
// waiting, success (print or show the session code) and failure views, the
// confirmations, the annual-fee sheet and the leave guard.

#include "payments/ui/shared/payment_steps_page.h"

#include <nlohmann/json_fwd.hpp>

#include <memory>

class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class GamingSessionPaymentFlow;
struct GamingPaymentInputs;

class GamingSessionPaymentFlowPage : public PaymentStepsPage {
    Q_OBJECT
public:
    explicit GamingSessionPaymentFlowPage(const GamingPaymentInputs& inputs, QWidget* parent = nullptr);
    ~GamingSessionPaymentFlowPage() override;

    GamingSessionPaymentFlow* flow() const { return flow_; }
    QLineEdit* phoneField() const { return phone_; }
    QLineEdit* emailField() const { return email_; }
    bool isPrinting() const { return printing_; }
    // The download link of the customer app.
    static QString appLink();

protected:
    bool isWaitingForPayment() const override;
    void leave(const QVariant& result) override;

private:
    void rebuild();
    void bindToSurroundings();
    void askConfirmation(int method, const QString& exactAmount);
    void openCard(double amount, const QString& currency, const QString& path,
                  std::shared_ptr<const nlohmann::ordered_json> body);
    void showAnnualFeeSheet(std::shared_ptr<const nlohmann::ordered_json> details, bool mayGrantGrace);
    void openSubscriptionPayment(qint64 memberId, const QString& name, const std::optional<QString>& image);
    void printSessionQR();
    void showSessionQR();
    QWidget* formView();
    QWidget* personCard();
    QWidget* feeCard();
    QWidget* methodCard();
    QWidget* accountBox();
    QWidget* waitingView();
    QWidget* successView();
    QWidget* failedView();

    GamingSessionPaymentFlow* flow_;
    QLineEdit* phone_;
    QLineEdit* email_;
    bool printing_ = false;
};

// Registers "GamingSessionPaymentFlow" with the fee step's twelve inputs.
void registerGamingSessionPaymentPages();

}  // namespace app
