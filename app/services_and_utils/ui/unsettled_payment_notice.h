#pragma once
// The first thing a screen shows when what it pays for has a payment sent
// before without a certain answer: what was sent and when, and "Check
// again" (its payment's status, or the same body under its key). A payment
// still on its way in this run shows as under way, and Check again waits
// for its answer. Hidden while nothing is unsettled; it follows the record
// as it changes.

#include "services_and_utils/unsettled_payments.h"

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace app {

class UnsettledPaymentNotice : public QFrame {
    Q_OBJECT
public:
    // `subject` is asked each time the notice looks (a cart may change).
    explicit UnsettledPaymentNotice(std::function<PaymentSubject()> subject, QWidget* parent = nullptr);
    // A fixed subject, set again when the screen learns more (the business).
    explicit UnsettledPaymentNotice(PaymentSubject subject, QWidget* parent = nullptr);

    PaymentSubject subject() const { return subject_ ? subject_() : PaymentSubject{}; }
    void setSubject(PaymentSubject subject);
    // Looks at the record again.
    void refresh();
    // Something unsettled is shown.
    bool showing() const { return showing_; }
    // What is shown is still on its way (sent in this run, its answer to come).
    bool inFlight() const { return showing_ && inFlight_; }
    QString text() const;
    QPushButton* checkButton() const { return check_; }
    // What the button does.
    void checkAgain();

Q_SIGNALS:
    // "Check again" found the earlier payment made (the record made, or paid).
    void earlierMade();

private:
    std::function<PaymentSubject()> subject_;
    QLabel* label_;
    QPushButton* check_;
    bool checking_ = false;
    bool showing_ = false;
    bool inFlight_ = false;
};

}  // namespace app
