#include "services_and_utils/ui/earlier_payment_question.h"

#include "services_and_utils/ui/dialog_service.h"

namespace app {

namespace {

void ask(QWidget* context, const QString& text, const QString& sendLabel, std::function<void(bool)> done) {
    DialogService::confirm(context, QStringLiteral("Earlier payment not confirmed"), text, sendLabel,
                           QStringLiteral("Cancel"), std::move(done));
}

}  // namespace

void askEarlierPaymentNotConfirmed(QWidget* context, const QString& toSend, std::function<void(bool sendNew)> done) {
    QString text = QStringLiteral("The payment sent before got no certain answer and may have been made.");
    text += toSend.isEmpty() ? QStringLiteral(" Send this one as a new payment?")
                             : QStringLiteral(" Send %1 as a new payment?").arg(toSend);
    ask(context, text, QStringLiteral("Send as a new payment"), std::move(done));
}

void askEarlierChangeNotConfirmed(QWidget* context, std::function<void(bool sendNew)> done) {
    ask(context,
        QStringLiteral("The change sent before got no certain answer and may have been saved. Send this one as a new change?"),
        QStringLiteral("Send as a new change"), std::move(done));
}

}  // namespace app
