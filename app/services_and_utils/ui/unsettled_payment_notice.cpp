#include "services_and_utils/ui/unsettled_payment_notice.h"

#include "services_and_utils/support/communication_services.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace app {

UnsettledPaymentNotice::UnsettledPaymentNotice(PaymentSubject subject, QWidget* parent)
    : QFrame(parent), subject_(std::move(subject)) {
    setObjectName(QStringLiteral("unsettledPaymentNotice"));
    setStyleSheet(QStringLiteral("#unsettledPaymentNotice { background: #FFF3E0; border: 1px solid #FFB74D; border-radius: 10px; }"));
    auto row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    auto column = new QVBoxLayout;
    column->setSpacing(2);
    auto title = new QLabel(QStringLiteral("Earlier payment not confirmed"), this);
    title->setObjectName(QStringLiteral("unsettledPaymentTitle"));
    title->setStyleSheet(QStringLiteral("color: #E65100; font-weight: 700;"));
    column->addWidget(title);
    text_ = new QLabel(this);
    text_->setObjectName(QStringLiteral("unsettledPaymentText"));
    text_->setWordWrap(true);
    text_->setStyleSheet(QStringLiteral("color: #5D4037;"));
    column->addWidget(text_);
    row->addLayout(column, 1);
    check_ = new QPushButton(QStringLiteral("Check again"), this);
    check_->setObjectName(QStringLiteral("unsettledPaymentCheck"));
    connect(check_, &QPushButton::clicked, this, &UnsettledPaymentNotice::checkAgain);
    row->addWidget(check_, 0, Qt::AlignVCenter);
    connect(&UnsettledPayments::instance(), &UnsettledPayments::changed, this, &UnsettledPaymentNotice::refresh);
    refresh();
}

void UnsettledPaymentNotice::setSubject(PaymentSubject subject) {
    subject_ = std::move(subject);
    refresh();
}

QString UnsettledPaymentNotice::text() const { return text_->text(); }

void UnsettledPaymentNotice::refresh() {
    const auto earlier = subject_.isValid() ? UnsettledPayments::instance().find(subject_) : std::nullopt;
    showing_ = earlier.has_value();
    if (earlier) {
        const QString sent = earlier->sentText();
        text_->setText((sent.isEmpty() ? QStringLiteral("The payment sent before") : QStringLiteral("The payment of ") + sent) +
                       QStringLiteral(" got no certain answer and may have been made. Check it again before sending another."));
    }
    check_->setEnabled(!checking_);
    setVisible(showing_);
}

void UnsettledPaymentNotice::checkAgain() {
    if (checking_ || !showing_) return;
    checking_ = true;
    refresh();
    QPointer<UnsettledPaymentNotice> self(this);
    UnsettledPayments::instance().checkAgain(this, subject_, [self](const UnsettledPayments::CheckAnswer& a) {
        if (!self) return;
        self->checking_ = false;
        using Check = UnsettledPayments::Check;
        const QString text = UnsettledPayments::checkText(a);
        if (a.result == Check::made) CommunicationServices::showSuccessToast(text);
        else if (a.result == Check::failed || a.result == Check::nothing) CommunicationServices::showInfoToast(text);
        else CommunicationServices::showWarningToast(text);
        self->refresh();
        Q_EMIT self->checked(a.result == Check::made);
    });
}

}  // namespace app
