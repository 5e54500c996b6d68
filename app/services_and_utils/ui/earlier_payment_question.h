#pragma once
// The question asked before a payment goes out as a new one while the one
// sent before got no certain answer (it may have been made).

#include <QString>

#include <functional>

class QWidget;

namespace app {

// `toSend` names what the new payment sends ("UGX 25,000.00"); empty leaves
// it out. `done` gets true for "Send as a new payment".
void askEarlierPaymentNotConfirmed(QWidget* context, const QString& toSend, std::function<void(bool sendNew)> done);
// The same question for a change of money settings (a wallet's limits).
void askEarlierChangeNotConfirmed(QWidget* context, std::function<void(bool sendNew)> done);

}  // namespace app
