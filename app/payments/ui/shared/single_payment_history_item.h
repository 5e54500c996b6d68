#pragma once
// One row of a payment list: kind tile, title, the other side, method and
// time, the signed amount and the status chip. A tap opens the payment's page.

#include "payments/models/payment_display.h"
#include "payments/models/payment_model.h"

#include <QColor>
#include <QFrame>

namespace app {

// The colours of the payment screens' tones: base, faint fill, dark shade.
struct PaymentToneColors {
    QColor base, faint, dark;
    static PaymentToneColors of(PaymentDisplay::Tone tone);
};

class SinglePaymentHistoryItem : public QFrame {
    Q_OBJECT
public:
    explicit SinglePaymentHistoryItem(PaymentModel payment, QWidget* parent = nullptr,
                                      PaymentDisplay::AmountForm form = PaymentDisplay::AmountForm::ledger);
    const PaymentModel& payment() const { return payment_; }
    // The signed amount as shown.
    QString amountText() const;
    static QString formatAmount(const PaymentModel& p) { return PaymentDisplay::formatAmount(p); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PaymentModel payment_;
    PaymentDisplay::AmountForm form_;
};

}  // namespace app
