#pragma once
// The full page of a membership-fee or annual-subscription payment: one
// screen per step of its PaymentFlowMachine under the top bar, the cash,
// external-payment and leave questions, and the card page.

#include "business_user/services/payment_flow_machine.h"
#include "country/list/country_list.h"

#include "services_and_utils/ui/page_factory.h"

#include <QWidget>

class QVBoxLayout;

#include <functional>
#include <utility>

class QVariantAnimation;
class QLabel;

namespace app {

class PaymentFlowPage : public QWidget {
    Q_OBJECT
public:
    PaymentFlowMachine* machine() const { return machine_; }
    QWidget* stepView() const { return view_; }
    const Country& country() const { return country_; }
    void setCountry(const Country& country);
    void setAmountText(const QString& text) { amountText_ = text; }
    void setPhoneText(const QString& text) { phoneText_ = text; }
    // The platform's back action: asks first while a payment is awaited.
    void requestLeave();

protected:
    PaymentFlowPage(PaymentFlowMachine* machine, QString title, QWidget* parent);
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    QWidget* personCard();
    QWidget* loadingView(const QString& message);
    std::pair<QWidget*, QVBoxLayout*> stepPage(int spacing);
    std::pair<QWidget*, QVBoxLayout*> resultPage(const QString& colour, int spacing);
    void addBackButton(QVBoxLayout* column, QWidget* w);
    QWidget* feeView();
    QWidget* optionsView();
    void addAmountChoices(QVBoxLayout* column, QWidget* w, const QString& fullLabel);
    QWidget* amountView();
    QWidget* methodView();
    QWidget* phoneView();
    QWidget* waitingView();
    QWidget* successView();
    QWidget* failedView();
    QString amountToPayText() const;
    void askConfirmation(MemberPaymentMethod method, const QString& amountText);
    void openCardPage(double amount, const QString& currency, const QString& path,
                      std::shared_ptr<const nlohmann::ordered_json> body);
    void viewMemberProfile();
    void bindToSurroundings();

    PaymentFlowMachine* machine_;
    QString title_;
    QVBoxLayout* layout_;
    QWidget* bar_ = nullptr;
    QWidget* view_ = nullptr;
    class UnsettledPaymentNotice* notice_ = nullptr;
    QLabel* pulseIcon_ = nullptr;
    QVariantAnimation* pulse_;
    QString amountText_;
    QString phoneText_;
    Country country_;
};

}  // namespace app

// The card checkout's failure action travels in page arguments as this.
