#pragma once
// What the payment pages of a custom order and a check-in share: the top bar
// over every step but the two results, the leave guard (Esc, the platform's
// Back and the mouse's Back button ask first while a prompt is awaited), the
// step views swapped under the bar with the typed fields kept alive across
// them, and the card payment pushed over the page.

#include "services_and_utils/support/action_key.h"
#include "services_and_utils/unsettled_payments.h"

#include <nlohmann/json_fwd.hpp>

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QHBoxLayout;
class QVBoxLayout;

namespace app {

class UnsettledPaymentNotice;

class PaymentStepsPage : public QWidget {
    Q_OBJECT
public:
    ~PaymentStepsPage() override;

    // The platform's back request: asks first while a prompt is awaited.
    void requestLeave();

protected:
    explicit PaymentStepsPage(QWidget* parent = nullptr);

    // Whether the flow waits for the payer's phone.
    virtual bool isWaitingForPayment() const = 0;
    // Ends the flow and closes the page with `result`.
    virtual void leave(const QVariant& result) = 0;

    struct TopBar {
        QString title;
        QWidget* trailing = nullptr;
    };
    // The fields that outlive the step views, so what was typed stays.
    void keepAcrossSteps(QList<QWidget*> fields);
    // Replaces the step view with what `build` makes once the kept fields
    // are free again (named `stepName` when it has no name of its own); the
    // bar is made from `bar` the first time it shows, and its arrow leaves
    // at once, also while waiting.
    void showStep(const std::function<QWidget*()>& build, bool withBar, const QString& stepName,
                  const std::function<TopBar()>& bar);
    QWidget* topBar() const { return bar_; }
    // What the flow pays for: a payment of it sent before without a certain
    // answer shows above the steps first, with Check again. Called again
    // when the subject changes (the business read).
    UnsettledPaymentNotice* showUnsettled(const PaymentSubject& subject);
    UnsettledPaymentNotice* unsettledNotice() const { return notice_; }

    struct CardRoad {
        QString title, barStyle;
        double amount = 0;
        QString currency, path;
        std::shared_ptr<const nlohmann::ordered_json> body;
        // What the charge pays for: its key is that subject's in the record
        // of unsettled payments, so a charge left with its outcome unknown
        // is resent under it when the card is chosen again, and any other
        // method asks first.
        PaymentSubject subject;
        std::function<void()> succeeded, cancelled;
        std::function<void(const QString&)> failed;
    };
    // The card checkout over this page; each ending closes it first.
    void openCardPayment(CardRoad road);

    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* layout_;
    QWidget* bar_ = nullptr;
    QWidget* view_ = nullptr;
    UnsettledPaymentNotice* notice_ = nullptr;
    QList<QPointer<QWidget>> kept_;
};

namespace payment_steps {

// The hourglass and "Initiating payment..." while the request is out.
QWidget* initiatingView();
// A scrolling column over room for a fixed bottom bar: the page and the column.
std::pair<QWidget*, QVBoxLayout*> scrollingStep();
// `w` centred on a row of its own.
QHBoxLayout* centredRow(QWidget* w);

}  // namespace payment_steps

}  // namespace app
