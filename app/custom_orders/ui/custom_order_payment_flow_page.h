#pragma once
// The page of one payment against a custom order: one view per step of its
// CustomOrderPaymentFlow under the top bar, the cash and outside-payment
// questions, the card page and the leave guard while a prompt is awaited.
// Any way out after a payment went through tells the opener, so the
// order's lists never stay stale.

#include "country/list/country_list.h"
#include "payments/ui/shared/payment_steps_page.h"
#include "services_and_utils/ui/page_factory.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

namespace app {

class CustomOrderPaymentFlow;
class CustomOrderModel;

class CustomOrderPaymentFlowPage : public PaymentStepsPage {
    Q_OBJECT
public:
    CustomOrderPaymentFlowPage(const CustomOrderModel& order, PageAction onPaymentSuccess, QWidget* parent = nullptr);
    ~CustomOrderPaymentFlowPage() override;

    CustomOrderPaymentFlow* flow() const { return flow_; }
    const Country& country() const { return country_; }
    void setCountry(const Country& country);
    QLineEdit* amountField() const { return amount_; }
    QLineEdit* phoneField() const { return phone_; }

protected:
    bool isWaitingForPayment() const override;
    void leave(const QVariant& result) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void bindToSurroundings();
    void askConfirmation(int method, const QString& exactAmount);
    void openCard(double amount, const QString& currency, const QString& path,
                  std::shared_ptr<const nlohmann::ordered_json> body);
    QWidget* orderCard();
    QWidget* detailsView();
    QWidget* methodView();
    QWidget* phoneView();
    QWidget* waitingView();
    QWidget* successView();
    QWidget* failedView();
    QWidget* bottomBar(const QList<QWidget*>& buttons);

    CustomOrderPaymentFlow* flow_;
    PageAction onPaymentSuccess_;
    bool toldOpener_ = false;
    QLineEdit* amount_;
    QPlainTextEdit* notes_;
    QLineEdit* payerName_;
    QLineEdit* payerPhone_;
    QLineEdit* phone_;
    QPushButton* initiate_ = nullptr;
    Country country_;
};

// Registers "CustomOrderPaymentFlow" ("order", "onPaymentSuccess").
void registerCustomOrderPaymentPages();

}  // namespace app
