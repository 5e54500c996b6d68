/*
 * Shows a strip about a payment that was sent earlier and has no certain answer, and lets the user
 * ask for that answer again. refresh() does the drawing: it asks for the current subject, looks it
 * up in UnsettledPayments and sets visibility, wording and colours. The constructor, setSubject(),
 * the record's changed signal and each finished check lead there. checkAgain() starts the query,
 * and checking_ keeps a second one from starting before the first has answered.
 */
#include "services_and_utils/ui/unsettled_payment_notice.h"

#include "services_and_utils/support/communication_services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace app {

UnsettledPaymentNotice::UnsettledPaymentNotice(std::function<PaymentSubject()> subject, QWidget* parent)
    : QFrame(parent), subject_(std::move(subject)) {
    // The style sheets in refresh() select by this name, so the border and tint apply to the
    // notice and not to the label or button inside it.
    setObjectName(QStringLiteral("unsettledPaymentNotice"));
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    label_ = new QLabel(this);
    label_->setObjectName(QStringLiteral("unsettledPaymentText"));
    label_->setWordWrap(true);
    row->addWidget(label_, 1);
    check_ = new QPushButton(QStringLiteral("Check again"), this);
    check_->setObjectName(QStringLiteral("unsettledCheckAgain"));
    row->addWidget(check_, 0, Qt::AlignVCenter);
    connect(check_, &QPushButton::clicked, this, &UnsettledPaymentNotice::checkAgain);
    connect(&UnsettledPayments::instance(), &UnsettledPayments::changed, this, &UnsettledPaymentNotice::refresh);
    refresh();
}

UnsettledPaymentNotice::UnsettledPaymentNotice(PaymentSubject subject, QWidget* parent)
    : UnsettledPaymentNotice(std::function<PaymentSubject()>([subject] { return subject; }), parent) {}

void UnsettledPaymentNotice::setSubject(PaymentSubject subject) {
    subject_ = [subject] { return subject; };
    refresh();
}

// The label keeps its last wording while the notice is hidden, so showing_ decides whether there
// is any text to report.
QString UnsettledPaymentNotice::text() const { return showing_ ? label_->text() : QString(); }

void UnsettledPaymentNotice::refresh() {
    const PaymentSubject s = subject();
    // An invalid subject is never looked up; it hides the notice just as a subject with no record
    // does.
    const auto earlier = s.isValid() ? UnsettledPayments::instance().find(s) : std::nullopt;
    showing_ = earlier.has_value();
    setVisible(showing_);
    if (!earlier) return;
    const QString sent = earlier->sentText();
    const QString what = sent.isEmpty() ? QStringLiteral("a payment") : sent;
    // Still on its way in this run: it has not ended without an answer.
    inFlight_ = UnsettledPayments::inFlight(*earlier);
    if (inFlight_)
        label_->setText(QStringLiteral("Payment under way: ") + what +
                        QStringLiteral(" was sent and its answer has not come yet."));
    else
        label_->setText(QStringLiteral("Earlier payment not confirmed: ") + what +
                        QStringLiteral(" got no certain answer and may have been made. Check it again before taking "
                                       "another payment."));
    setStyleSheet(inFlight_ ? QStringLiteral("#unsettledPaymentNotice { border: 1px solid #1E88E5; border-radius: 8px; "
                                             "background: rgba(30, 136, 229, 22); }")
                            : QStringLiteral("#unsettledPaymentNotice { border: 1px solid #EF6C00; border-radius: 8px; "
                                             "background: rgba(255, 152, 0, 28); }"));
    // The record can change while a check is running, and the refresh that follows must not enable
    // the button early.
    check_->setEnabled(!checking_);
}

void UnsettledPaymentNotice::checkAgain() {
    if (checking_ || !showing_) return;
    checking_ = true;
    check_->setEnabled(false);
    QPointer<UnsettledPaymentNotice> self(this);
    UnsettledPayments::instance().checkAgain(this, subject(), [self](const UnsettledPayments::CheckAnswer& a) {
        if (!self) return;
        // Cleared before refresh() below, which reads it to enable the button again.
        self->checking_ = false;
        const QString text = UnsettledPayments::checkText(a);
        using Check = UnsettledPayments::Check;
        if (a.result == Check::made) CommunicationServices::showSuccessToast(text);
        else if (a.result == Check::failed || a.result == Check::nothing) CommunicationServices::showInfoToast(text);
        else CommunicationServices::showWarningToast(text);
        self->refresh();
        // Emitted last, when the notice already shows the new state; nothing here touches the
        // notice after its listeners have run.
        if (a.result == Check::made) Q_EMIT self->earlierMade();
    });
}

}  // namespace app
