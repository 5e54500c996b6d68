#pragma once
// What a screen shows first when what it pays for has a money action with no
// certain answer yet: what was sent and when, that it may have been made,
// and Check again (its payment's status, or the same body under its key).
// Hidden while nothing is unsettled for the subject; it follows the record.

#include "services_and_utils/unsettled_payments.h"

#include <QFrame>

class QLabel;
class QPushButton;

namespace app {

class UnsettledPaymentNotice : public QFrame {
    Q_OBJECT
public:
    explicit UnsettledPaymentNotice(PaymentSubject subject, QWidget* parent = nullptr);

    const PaymentSubject& subject() const { return subject_; }
    // Another subject (a screen that learns later what it pays for).
    void setSubject(PaymentSubject subject);
    // Something unsettled is shown.
    bool showing() const { return showing_; }
    QString text() const;
    bool isChecking() const { return checking_; }
    // Runs Check again, as its button does.
    void checkAgain();

Q_SIGNALS:
    // A check again came back; `earlierMade`: it went through.
    void checked(bool earlierMade);

private:
    void refresh();

    PaymentSubject subject_;
    QLabel* text_ = nullptr;
    QPushButton* check_ = nullptr;
    bool showing_ = false;
    bool checking_ = false;
};

}  // namespace app
