#pragma once
// The question asked before a payment goes out as a new one while the one
// sent before got no certain answer (it may have been made).

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

namespace app {

struct PaymentSubject;
struct UnsettledPayment;

// `toSend` names what the new payment sends ("UGX 25,000.00"); empty leaves
// it out. `done` gets true for "Send as a new payment"; Enter cancels.
void askEarlierPaymentNotConfirmed(QWidget* context, const QString& toSend, std::function<void(bool sendNew)> done);
// The question where the screen's own look at the earlier payment is the
// safe answer (`lookLabel`, "Check invoice"), and the default: what became
// of the subject's earlier payment, then `question`. `done` gets true for
// `sendLabel`.
void askEarlierPaymentOrLook(QWidget* context, const PaymentSubject& subject, const QString& question,
                             const QString& sendLabel, const QString& lookLabel, std::function<void(bool sendNew)> done);
// The same question for a change of money settings (a wallet's limits).
void askEarlierChangeNotConfirmed(QWidget* context, std::function<void(bool sendNew)> done);

// The person's answer to the question about an unsettled payment.
enum class EarlierPaymentAnswer { keep, checkAgain, sendNew };
// Says what was sent and when, and offers "Check again" before "Send as a
// new payment" (and "Cancel"). A preset answer of the dialog seam: "check",
// "new" (or true), anything else keeps the earlier one.
void askEarlierPayment(QWidget* context, const UnsettledPayment& earlier, const QString& toSend,
                       std::function<void(EarlierPaymentAnswer)> done);
// The question of a subject's unsettled payment with its check in one:
// "Check again" looks at the earlier payment (its status, or the same body
// under its key), says what it found and hands the check to `checked`
// (made: the earlier one went through, nothing new is sent); `answered`
// gets true only for "Send as a new payment". Nothing in the record (a key
// kept elsewhere): the plain question.
void settleEarlierPayment(QWidget* context, const PaymentSubject& subject, const QString& toSend,
                          std::function<void(bool sendNew)> answered,
                          std::function<void(bool earlierMade)> checked = {});

// A payment machine's question about its earlier payment, asked over its
// page and answered back to the machine while it lives.
template <class Page, class Machine>
void askOnEarlierPayment(Page* page, Machine* machine) {
    QObject::connect(machine, &Machine::earlierPaymentUnconfirmed, page, [page, machine](const QString& toSend) {
        QPointer<Machine> m(machine);
        settleEarlierPayment(
            page, machine->subject(), toSend,
            [m](bool sendNew) {
                if (m) m->earlierPaymentAnswered(sendNew);
            },
            [m](bool made) {
                if (m && made) m->earlierPaymentMade();
            });
    });
}

}  // namespace app
