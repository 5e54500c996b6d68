#include "bank_cards/ui/bank_card_pages.h"

#include "bank_cards/ui/bank_card_payment_flow.h"
#include "services_and_utils/ui/page_factory.h"
#include "services_and_utils/support/page_names.h"

#include <nlohmann/json.hpp>

namespace app {

void registerBankCardPages() {
    // "amount", "currency", "path", "body" (JSON text), "onSuccess",
    // "onFailure", "onCancel", "subject" (PaymentSubject: what the charge
    // pays for, whose key it takes). Card calls always go to the back end, so
    // "cloudOnly" needs no reading.
    PageFactory::registerPage(pages::kBankCardPaymentFlow, [](const PageArgs& args) -> QWidget* {
        BankCardPaymentMachine::Inputs in;
        in.amount = args.value(QStringLiteral("amount")).toDouble();
        in.currency = args.value(QStringLiteral("currency")).toString();
        in.initiateEndpoint = args.value(QStringLiteral("path")).toString();
        auto body = nlohmann::ordered_json::parse(args.value(QStringLiteral("body")).toString().toStdString(), nullptr, false);
        if (body.is_discarded() || !body.is_object()) body = nlohmann::ordered_json::object();
        in.paymentData = std::make_shared<const nlohmann::ordered_json>(std::move(body));
        in.onSuccess = args.value(QStringLiteral("onSuccess")).value<PageAction>();
        in.onFailure = args.value(QStringLiteral("onFailure")).value<std::function<void(QString)>>();
        in.onCancel = args.value(QStringLiteral("onCancel")).value<PageAction>();
        if (args.contains(QStringLiteral("subject")))
            in.subject = args.value(QStringLiteral("subject")).value<PaymentSubject>();
        return new BankCardPaymentFlow(std::move(in));
    });
}

}  // namespace app
